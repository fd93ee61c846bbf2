// Offsets of the driver-state fields that the interrupt entry stubs reach
// directly (isr64.S, hooks.S). Assembly cannot ask the compiler for them, so
// they are written here once and checked against the record itself in
// state_layout.cpp: a change of core/state.h that moves one of them breaks
// the build instead of the driver.
#pragma once

#define ST_UPD_COMMAND 0
#define ST_RR_IN 9
#define ST_RR_FLAG 17
#define ST_TCOUNT 124
#define ST_ISTSRFLAG 130
#define ST_REQUESTFLAG 132
#define ST_BUSYFLAG 134
#define ST_BF_STR 182
#define ST_BF_STR_SIZE 12
#define ST_BF_LEN 194
#define ST_OLDVEC1C 196
#define ST_OLDVEC28 200
#define ST_SS_REGISTER 216
#define ST_SP_REGISTER 218
#define ST_MYSTACK 220
#define ST_RR_TICK 268
