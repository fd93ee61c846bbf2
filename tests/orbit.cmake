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
