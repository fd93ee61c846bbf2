# The resident framework: hook decisions, the service interrupt, main.
sintrova_test(schedule_test SOURCES unit/schedule_test.cpp LIBS resident)
sintrova_test(service_test SOURCES unit/service_test.cpp LIBS resident bench_host PROGRAMS SINTROVA)
sintrova_test(main_test SOURCES unit/main_test.cpp LIBS resident)

# SINTROVA.COM in DOSBox, with a stand-in that carries only the partner's
# signature.
sintrova_library(fakeptnr_prog TRANSIENT dos/fakeptnr.cpp)
set_target_properties(fakeptnr_prog PROPERTIES EXCLUDE_FROM_ALL TRUE)
add_com(FAKEPTNR LIBS fakeptnr_prog runtime platform)
sintrova_test(smoke_test SOURCES emu/smoke_test.cpp LIBS bench_host
    PROGRAMS SINTROVA FAKEPTNR PROBE)

# The hooks in DOSBox with the station around the driver: registers of the
# interrupted program across timer and idle passes (REGWATCH.COM).
add_library(regwatch_prog_transient OBJECT dos/regwatch.cpp ${CMAKE_SOURCE_DIR}/tests/dos/regwatch.S)
target_include_directories(regwatch_prog_transient PRIVATE ${CMAKE_SOURCE_DIR})
set_target_properties(regwatch_prog_transient PROPERTIES
    COMPILE_OPTIONS "${DOS_CXX_FLAGS}" CXX_STANDARD 20 CXX_EXTENSIONS ON)
set_source_files_properties(${CMAKE_SOURCE_DIR}/tests/dos/regwatch.S PROPERTIES COMPILE_OPTIONS "-m16")
add_com(REGWATCH LIBS regwatch_prog runtime platform)
sintrova_test(resident_emu_test SOURCES emu/resident_emu_test.cpp LIBS bench_host
    PROGRAMS SINTROVA REGWATCH SEREXT PARTNER PROBE)

# The service interrupt's range-rate delivery under nesting, a pass's copy
# racing a delivery, and a caller's buffer at the end of its segment
# (SVCRACE.COM: the driver's handler and Doppler computation, linked in).
sintrova_library(svcrace_prog TRANSIENT dos/svcrace.cpp)
set_target_properties(svcrace_prog PROPERTIES EXCLUDE_FROM_ALL TRUE)
add_com(SVCRACE LIBS core_doppler resident_fpvec svcrace_prog resident_isr64 runtime platform)
sintrova_test(service_race_test SOURCES emu/service_race_test.cpp LIBS bench_host
    PROGRAMS SVCRACE PARTNER PROBE)
