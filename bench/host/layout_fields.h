// Every field of the driver state that the bench reads or writes in a
// resident copy, as (name, member designator). Both builds expand the
// same list, so the DOS offsets can be compared with the host's.
#pragma once

#define DRVSTATE_FIELDS(X) \
    X(upd_command, upd_command) \
    X(range_rate, range_rate) \
    X(rr_in, rr_in) \
    X(rr_flag, rr_flag) \
    X(bflag, bflag) \
    X(uflag, uflag) \
    X(d_bnd, d_bnd) \
    X(invflag, invflag) \
    X(itflag, itflag) \
    X(vfo, vfo) \
    X(mode, mode) \
    X(base_freq, base_freq) \
    X(freq, freq) \
    X(old_freq, old_freq) \
    X(IF, IF) \
    X(IF_offset, IF_offset) \
    X(offset, offset) \
    X(doppler, doppler) \
    X(lastdoppler, lastdoppler) \
    X(interval, interval) \
    X(com, com) \
    X(com_port, com.port) \
    X(com_speed, com.speed) \
    X(com_parity, com.parity) \
    X(com_databits, com.databits) \
    X(com_stopbits, com.stopbits) \
    X(attr, attr) \
    X(bnd_flag_ch, bnd_flag_ch) \
    X(dflag, dflag) \
    X(osflag, osflag) \
    X(tcount, tcount) \
    X(icount, icount) \
    X(isTSRflag, isTSRflag) \
    X(requestflag, requestflag) \
    X(busyflag, busyflag) \
    X(numcoflag, numcoflag) \
    X(dop_delta, dop_delta) \
    X(dop_ticks, dop_ticks) \
    X(dop_mark, dop_mark) \
    X(tick_mark, tick_mark) \
    X(rr_mark, rr_mark) \
    X(dop_diff, dop_diff) \
    X(dop_hz, dop_hz) \
    X(upd_phase, upd_phase) \
    X(forceflag, forceflag) \
    X(base1flag, base1flag) \
    X(base2flag, base2flag) \
    X(bothflag, bothflag) \
    X(step, step) \
    X(bf_str, bf_str) \
    X(bf_len, bf_len) \
    X(oldvec1C, oldvec1C) \
    X(oldvec28, oldvec28) \
    X(screen, screen) \
    X(inDOSflag, inDOSflag) \
    X(critERRflag, critERRflag) \
    X(ss_register, ss_register) \
    X(sp_register, sp_register) \
    X(mystack, mystack) \
    X(tx_len, tx_len) \
    X(tx_rest, tx_rest)
