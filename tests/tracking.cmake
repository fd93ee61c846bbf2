# Tracking core and serial link: the INT 14h layer, the transceiver
# commands, the status display, the work cycle, the link start-up, and the
# station test that drives whole passes on the simulated PC.
add_library(fake_serial STATIC ${CMAKE_CURRENT_SOURCE_DIR}/support/fake_serial.cpp)
target_include_directories(fake_serial PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(fake_serial PUBLIC platform_host GTest::gtest)

# The resident framework (main, the link start-up, the hooks' decisions),
# which brings the core, the option parsers and the serial layer with it.
set(TRACKING_LIBS resident)

sintrova_test(serial_test SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/unit/serial_test.cpp LIBS ${TRACKING_LIBS} fake_serial)
sintrova_test(trx_test SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/unit/trx_test.cpp LIBS ${TRACKING_LIBS} fake_serial)
sintrova_test(display_test SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/unit/display_test.cpp LIBS core)
sintrova_test(setupcom_test SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/unit/setupcom_test.cpp LIBS ${TRACKING_LIBS} fake_serial)
sintrova_test(work_test SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/unit/work_test.cpp LIBS ${TRACKING_LIBS} fake_serial)
# The work pass once more under the undefined-behaviour sanitizer, which
# aborts on a signed overflow (the core's sanitized work pass takes the
# place of its own).
sintrova_test(work_ub_test SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/unit/work_ub_test.cpp
    LIBS core_work_ubsan ${TRACKING_LIBS} fake_serial)
target_compile_options(work_ub_test PRIVATE -fsanitize=undefined -fno-sanitize-recover=undefined)
target_link_options(work_ub_test PRIVATE -fsanitize=undefined)
sintrova_test(station_test SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/unit/station_test.cpp LIBS ${TRACKING_LIBS} fake_serial)
sintrova_test(fast_test SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/unit/fast_test.cpp LIBS cli ${TRACKING_LIBS} fake_serial)
# Both bands over a line that cannot carry every update, or that stalls.
sintrova_test(busy_line_test SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/unit/busy_line_test.cpp LIBS ${TRACKING_LIBS} fake_serial)
# A band with an IF from the installation option to the rig.
sintrova_test(if_test SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/unit/if_test.cpp LIBS cli ${TRACKING_LIBS} fake_serial)

# The display's and the frequency command's digit routines: the DOS build's
# assembly in the emulator against the host build's loops, over a table.
sintrova_library(digitchk_prog TRANSIENT dos/digitchk.cpp dos/digits_run.cpp)
add_com(DIGITCHK LIBS digitchk_prog runtime platform)
sintrova_test(digits_dos_test SOURCES emu/digits_dos_test.cpp dos/digits_run.cpp LIBS bench_host core
    PROGRAMS DIGITCHK)
