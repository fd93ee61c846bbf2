// The driver state: everything the resident driver knows, in one record.
// Field widths are part of the design (the service interrupt, a configuring
// instance and the bench all reach fields by offset), so keep them exact.
#pragma once
#include <stdint.h>
#include "platform/farmem.h"
#include "serial/com_params.h"


enum : uint8_t { BAND1 = 0, BAND2 = 1 };

struct drvstate {
    uint8_t upd_command;      // pending command code, 0 = none
    uint8_t range_rate[8];    // IEEE double, range rate / c, as used last
    uint8_t rr_in[8];         // IEEE double, as last delivered
    uint8_t rr_flag;          // 1 while the service interrupt writes rr_in
    int16_t bflag;            // 0 band 1, 1 band 2, 2 both, 3 neither
    uint16_t uflag;           // continuous updating
    uint16_t d_bnd;           // band shown on the status display
    uint16_t invflag;         // tuning step moves the other band the other way
    uint16_t itflag;          // band 1 a transmit frequency (/it)
    int16_t vfo[2];           // 0 VFO A, 1 VFO B, else none
    int16_t mode[2];          // operating-mode number
    uint32_t base_freq[2];    // Hz, tuning steps included
    uint32_t freq[2];         // Hz, Doppler corrected
    uint32_t old_freq[2];     // copy of freq when set directly
    uint32_t IF[2];           // intermediate frequency, Hz, 0 = none
    int32_t IF_offset[2];     // subtracted from every tracking frequency
    int32_t offset[2];        // sum of tuning steps since last clear
    int32_t doppler[2];       // shift applied, Hz (always whole)
    int32_t lastdoppler[2];   // previous raw shift, 0 = none
    uint16_t interval;        // ticks between update cycles
    com_params com;
    uint16_t attr;            // attribute in the high byte
    char bnd_flag_ch[5];      // "MS&-"
    uint16_t dflag;           // status display on
    uint16_t osflag;          // update on request
    uint32_t tcount;          // ticks since counting began
    uint16_t icount;          // ticks since the last cycle ended
    uint16_t isTSRflag;       // service interrupt has been called
    uint16_t requestflag;     // a pass is owed to the idle hook
    uint16_t busyflag;        // a pass is running
    uint8_t numcoflag;        // coprocessor present

    // Doppler estimator, per band
    int16_t dop_delta[2];
    int16_t dop_ticks[2];
    int16_t dop_mark[2];
    uint32_t tick_mark[2];
    uint32_t rr_mark;         // tcount when a computation last found a new range rate
    int16_t dop_diff[2];
    int16_t dop_hz;

    // Work cycle
    uint16_t upd_phase;
    uint16_t forceflag;
    uint16_t base1flag;
    uint16_t base2flag;
    uint16_t bothflag;
    int16_t step;

    char bf_str[12];          // base-frequency text from the service interrupt
    uint8_t bf_len;           // bytes of bf_str the last text filled

    // Resident framework
    FarAddr oldvec1C;
    FarAddr oldvec28;
    FarAddr screen;           // text video memory
    FarAddr inDOSflag;
    FarAddr critERRflag;
    uint16_t ss_register;
    uint16_t sp_register;
    uint16_t mystack;

    // Transceiver link: what the serial extension has not yet taken of the
    // last band update (at most its two blocks), to go out before anything
    // new.
    uint16_t tx_len;
    char tx_rest[22];
    uint32_t sent_hz[2];      // frequency last sent to each band, 0 = none

    // Fast tracking: one band every ft ticks, the bands taking turns, in
    // place of the update cycle while updating is continuous.
    uint16_t ft;              // ticks between two band sends, 0 = off
    uint16_t ft_band;         // the band whose turn is next (both updated)
    uint32_t ft_last;         // tcount at the last band send
    uint32_t ft_shown;        // tcount at the last refresh of the display
    uint32_t rr_tick;         // tcount at the last delivery (service interrupt)
    uint32_t rr_used_tick;    // rr_tick of the range rate in range_rate
    // Per band: the raw shift of the last delivery it saw, that delivery's
    // tick, and the slope between its last two deliveries.
    uint32_t fd_tick[2];
    int16_t fd_shift[2];
    int16_t fd_dshift[2];
    int16_t fd_dt[2];         // ticks, 0 = no slope yet
    uint8_t fd_have[2];       // deliveries seen: 0, 1, or 2 (a slope)

    // Band updates dropped while the line was busy, to go out, with the
    // band's newest frequency, once it is free: bit b for band b, bit b + 4
    // when it is to be sent its base frequency.
    uint8_t tx_owed;
    // The band that goes first when both are owed: the one not sent last,
    // so that on a line that frees more slowly than updates fall due the
    // bands take turns.
    uint8_t tx_turn;

    // Work cycle: a base frequency for band 2 taken by the command of this
    // pass, whose recompute phase 0 of the same pass makes (phase 0 sets
    // old_freq as the recompute would have).
    uint8_t recompute_left;
};

extern drvstate st;
