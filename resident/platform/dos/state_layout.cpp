// Compile-time check of the field offsets the entry stubs hard-code.
#include <stddef.h>
#include "core/state.h"
#include "resident/platform/dos/state_layout.h"

// Compares the real offset of each listed drvstate field with its handwritten ST_ constant while
// compiling, and adds nothing to the program. A mismatch stops the build with the field's name in
// the message.
#define SAME(field, value) static_assert(offsetof(drvstate, field) == (value), #field " moved: update state_layout.h")
SAME(upd_command, ST_UPD_COMMAND);
SAME(rr_in, ST_RR_IN);
SAME(rr_flag, ST_RR_FLAG);
SAME(tcount, ST_TCOUNT);
SAME(isTSRflag, ST_ISTSRFLAG);
SAME(requestflag, ST_REQUESTFLAG);
SAME(busyflag, ST_BUSYFLAG);
SAME(bf_str, ST_BF_STR);
SAME(bf_len, ST_BF_LEN);
SAME(oldvec1C, ST_OLDVEC1C);
SAME(oldvec28, ST_OLDVEC28);
SAME(ss_register, ST_SS_REGISTER);
SAME(sp_register, ST_SP_REGISTER);
SAME(mystack, ST_MYSTACK);
SAME(rr_tick, ST_RR_TICK);
static_assert(sizeof(drvstate::bf_str) == ST_BF_STR_SIZE, "bf_str changed size");
// Offsets can all still match when a field widens into padding, so the widths are checked as well.
static_assert(sizeof(drvstate::rr_in) == 8 && sizeof(drvstate::isTSRflag) == 2 &&
              sizeof(drvstate::upd_command) == 1 && sizeof(drvstate::rr_flag) == 1 &&
              sizeof(drvstate::bf_len) == 1,
              "a field the stubs store changed width");
