# The station bench: the transceiver simulator's parser and line, the DOSBox
# harness, and the driver's end-to-end scenarios in DOSBox.
sintrova_test(trxsim_test SOURCES unit/trxsim_test.cpp LIBS bench_host)

# Bench self-test program: a few bytes out of COM1 through the plain BIOS.
sintrova_library(txline_prog TRANSIENT dos/txline.cpp)
add_com(TXLINE LIBS txline_prog runtime platform)
sintrova_test(harness_test SOURCES emu/harness_test.cpp LIBS bench_host PROGRAMS HELLO TXLINE)

# The driver end to end. The bench tools and the driver are built for it
# (the bench tools are not part of `all`).
sintrova_test(station_emu_test SOURCES emu/station_test.cpp LIBS bench_host
    PROGRAMS SINTROVA SEREXT SXLOG PARTNER PROBE)

# The start-up's pauses and link test under other timer modes and line speeds.
sintrova_test(line_timing_test SOURCES emu/line_timing_test.cpp LIBS bench_host
    PROGRAMS SINTROVA SEREXT PARTNER PROBE)

# A FIFO-less receiver on COM2 beside the tracking driver loses nothing.
sintrova_test(fifoless_test SOURCES emu/fifoless_test.cpp LIBS passcost_run
    PROGRAMS SINTROVA SEREXT PARTNER PROBE RXCOUNT)

# The rig stops reading and goes on: both bands get frequencies again.
sintrova_test(stalled_line_test SOURCES emu/stalled_line_test.cpp LIBS soak_check bench_host
    PROGRAMS SINTROVA SEREXT PARTNER PROBE)

# SINCMD against the resident driver.
sintrova_test(sincmd_emu_test SOURCES emu/sincmd_test.cpp LIBS bench_host
    PROGRAMS SINCMD SINTROVA SEREXT PARTNER PROBE)

# The hotkeys pressed into DOSBox's window (Xvfb, xdotool), one scenario at
# a time: under a full parallel run, a DOSBox beside another scenario's X
# server has found no display.
sintrova_test(keys_emu_test SOURCES emu/keys_test.cpp LIBS bench_host PROPERTIES RESOURCE_LOCK xvfb
    PROGRAMS KEYHOOK KEYLOG SPY64 SINTROVA SEREXT PARTNER PROBE PELLUMAR SETCLOCK)
target_compile_definitions(keys_emu_test PRIVATE SINTROVA_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
