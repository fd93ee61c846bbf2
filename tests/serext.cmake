# The serial-BIOS extension: its command line and UART detection on the
# host against models of the chips, and the shipped build in DOSBox (ports
# found and refused, the driver at every speed of its table).
sintrova_test(serext_unit_test SOURCES unit/serext_test.cpp LIBS serext_host)
sintrova_test(serext_emu_test SOURCES emu/serext_test.cpp LIBS bench_host
    PROGRAMS SINTROVA SEREXT PARTNER PROBE)
