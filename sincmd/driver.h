// The resident driver as SINCMD reaches it: found through its service
// interrupt's vector and signature, commands posted through that
// interrupt, and its state read (and its command slot watched) through the
// segment the interrupt returns.
#pragma once
#include <stdint.h>
#include "core/state.h"
#include "platform/farmem.h"

// Where the driver of this package keeps its state and its service entry,
// as offsets in its segment (written by the build from SINTROVA's symbol
// table). Another build of the driver has them elsewhere: SINCMD then
// posts commands but reads nothing back.
extern const uint16_t drv_state_at;
extern const uint16_t drv_service_at;

enum : uint8_t {
    DRV_ABSENT,      // no service handler, or not the driver's signature
    DRV_SILENT,      // function 21h did not answer
    DRV_OTHER,       // answers, but its state lies elsewhere
    DRV_READABLE,
};

// Looks for the driver; with DRV_OTHER or DRV_READABLE its segment is
// known.
uint8_t drv_find();

// A field of the resident state, by its offset in the record.
FarAddr drv_field(uint16_t offset);
#define DRV_FIELD(f) drv_field((uint16_t)__builtin_offsetof(drvstate, f))
// Band b's element of a per-band 32-bit field.
#define DRV_BAND32(f, b) far_add(DRV_FIELD(f), (uint16_t)(4 * (b)))

// Posts a command code (INT 64h, AH = code). The code 21h is also the
// interrupt's segment query, which the interrupt answers instead of
// posting: it goes straight into the driver's command slot, as the
// driver's own configuring start posts it. False when it cannot go there
// (the driver's state is not where this build expects it).
bool drv_post(uint8_t code);
// Posts a base-frequency text with its terminator (function 19h).
void drv_post_text(const char* text);
