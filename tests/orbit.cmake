# The orbit core: element sets, the model against its verification set,
# time and look angles, range rates over the catalogue's passes.
execute_process(COMMAND ${SGP4_PYTHON} -c "import os, sgp4; print(os.path.dirname(sgp4.__file__))"
    OUTPUT_VARIABLE SGP4_VERIFICATION_DIR OUTPUT_STRIP_TRAILING_WHITESPACE)
sintrova_test(sgp4_verify_test SOURCES unit/sgp4_verify_test.cpp LIBS orbit)
target_compile_definitions(sgp4_verify_test PRIVATE SGP4_VERIFICATION_DIR="${SGP4_VERIFICATION_DIR}")
sintrova_test(tle_test SOURCES unit/tle_test.cpp LIBS orbit)
sintrova_test(orbit_passes_test SOURCES unit/orbit_passes_test.cpp LIBS orbit)
target_compile_definitions(orbit_passes_test PRIVATE PASS_DIR="${CMAKE_BINARY_DIR}/passes"
    PASS_CATALOGUE="${CMAKE_SOURCE_DIR}/tools/orbits/passes.txt")
add_dependencies(orbit_passes_test pass_tables)

# The DOS build in DOSBox: ORBITCHK.COM propagates, looks and searches with
# the coprocessor; the emulator test compares its bits with the host build.
# Its own code passes doubles to the core, so it is compiled as the core is.
sintrova_library(orbitchk_prog X87 TRANSIENT dos/orbitchk.cpp)
set_target_properties(orbitchk_prog PROPERTIES EXCLUDE_FROM_ALL TRUE)
add_com(ORBITCHK LIBS orbitchk_prog orbit fmath bench_platform runtime platform)
sintrova_test(orbit_dos_test SOURCES emu/orbit_dos_test.cpp LIBS bench_host orbit PROGRAMS ORBITCHK)
target_compile_definitions(orbit_dos_test PRIVATE SGP4_VERIFICATION_DIR="${SGP4_VERIFICATION_DIR}")
# The driver's x87 check would catch the orbit core were it ever linked in.
add_test(NAME check_x87_sees_orbit_core COMMAND ${CMAKE_SOURCE_DIR}/checks/check_x87.sh
    ${CMAKE_BINARY_DIR}/dos/ORBITCHK.elf)
set_tests_properties(check_x87_sees_orbit_core PROPERTIES PASS_REGULAR_EXPRESSION "x87 [a-z0-9]+ in sgp4_at")
