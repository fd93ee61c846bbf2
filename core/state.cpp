#include "core/state.h"

// Initial values: the settings in force when no option changes them.
drvstate st = {
    .upd_command = 0, .range_rate = {}, .rr_in = {}, .rr_flag = 0,
    .bflag = 1, .uflag = 1, .d_bnd = BAND2, .invflag = 0, .itflag = 0,
    .vfo = {0, 0}, .mode = {4, 4},
    .base_freq = {144000000u, 435000000u},
    .freq = {144000000u, 435000000u},
    .old_freq = {144000000u, 435000000u},
    .IF = {0, 0}, .IF_offset = {0, 0}, .offset = {0, 0},
    .doppler = {0, 0}, .lastdoppler = {0, 0}, .interval = 400,
    .com = {1, 4800, 'N', 8, 2}, .attr = 0x4E00, .bnd_flag_ch = "MS&-",
    .dflag = 0, .osflag = 0, .tcount = 0, .icount = 0, .isTSRflag = 0,
    .requestflag = 0, .busyflag = 0, .numcoflag = 0,
    .dop_delta = {0, 0}, .dop_ticks = {36, 36}, .dop_mark = {0, 0},
    .tick_mark = {0, 0}, .rr_mark = 0, .dop_diff = {0, 0}, .dop_hz = 0,
    .upd_phase = 0, .forceflag = 0, .base1flag = 0, .base2flag = 0,
    .bothflag = 0, .step = 0, .bf_str = {}, .bf_len = 0,
    .oldvec1C = {}, .oldvec28 = {}, .screen = {}, .inDOSflag = {},
    .critERRflag = {}, .ss_register = 0, .sp_register = 0, .mystack = 0,
    .tx_len = 0, .tx_rest = {}, .sent_hz = {0, 0},
    .ft = 0, .ft_band = 0, .ft_last = 0, .ft_shown = 0, .rr_tick = 0,
    .rr_used_tick = 0, .fd_tick = {0, 0}, .fd_shift = {0, 0},
    .fd_dshift = {0, 0}, .fd_dt = {0, 0}, .fd_have = {0, 0},
    .tx_owed = 0, .tx_turn = 0, .recompute_left = 0,
};
