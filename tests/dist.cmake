# The package of `make dist` (build/dist/), as dist/CMakeLists.txt makes it.
add_test(NAME dist_package
    COMMAND sh ${CMAKE_SOURCE_DIR}/tests/dist/check_package.sh ${CMAKE_BINARY_DIR}/dist ${CMAKE_BINARY_DIR}/dos
        ${CMAKE_SOURCE_DIR})

# Its STATION.BAT on the bench in DOSBox.
sintrova_test(dist_emu_test SOURCES emu/dist_test.cpp LIBS bench_host PROGRAMS SETCLOCK PROBE)
target_compile_definitions(dist_emu_test PRIVATE SINTROVA_DIST_DIR="${CMAKE_BINARY_DIR}/dist")
add_dependencies(dist_emu_test dist)
