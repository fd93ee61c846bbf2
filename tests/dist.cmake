# The package of `make dist` (build/dist/), as dist/CMakeLists.txt makes it.
add_test(NAME dist_package
    COMMAND sh ${CMAKE_SOURCE_DIR}/tests/dist/check_package.sh ${CMAKE_BINARY_DIR}/dist ${CMAKE_BINARY_DIR}/dos
        ${CMAKE_SOURCE_DIR})
