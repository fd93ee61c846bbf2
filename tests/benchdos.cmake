# The bench's DOS programs in DOSBox, with a host listener standing in for
# the transceiver and a catcher standing in for the driver's service
# interrupt.
sintrova_library(catch64_prog
    RESIDENT dos/catch64.cpp
    TRANSIENT dos/catch64_main.cpp)
set_target_properties(catch64_prog PROPERTIES EXCLUDE_FROM_ALL TRUE)
add_com(CATCH64 LIBS catch64_prog bench_catch bench_platform runtime platform)

sintrova_test(benchdos_test SOURCES emu/benchdos_test.cpp LIBS bench_host
    PROGRAMS SEREXT SXLOG PARTNER PROBE CATCH64)
target_compile_definitions(benchdos_test PRIVATE SINTROVA_NM="${CMAKE_NM}")
