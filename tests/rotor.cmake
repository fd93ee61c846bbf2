# The rotor: command texts and answers, the pass planner and the follower
# (host), against the bench's rotor model; the rotor simulator from literal
# protocol strings; Hamlib's GS-232B and Easycomm II backends on a pty
# against the simulator.
sintrova_test(rotor_test SOURCES unit/rotor_codec_test.cpp unit/rotor_plan_test.cpp LIBS rotor bench_host)
sintrova_test(rotsim_test SOURCES unit/rotsim_test.cpp LIBS bench_host)
sintrova_test(rotor_hamlib_test SOURCES emu/rotor_hamlib_test.cpp LIBS rotor bench_host)
# The rotor output over the catalogue's passes: no malformed line, no full
# turn with the flip (the figures of docs/rotor.md).
add_test(NAME rotor_figures COMMAND rotorfig --check)
# The rotor's line through the serial layer, on the fake extension.
sintrova_test(rotor_link_test SOURCES unit/rotor_link_test.cpp LIBS rotor_link bench_host fake_serial)
# The rotor options of the predictor's command line.
sintrova_test(rotor_options_test SOURCES unit/rotor_options_test.cpp LIBS rotor_options)
# The rotor output's DOS build on the station bench beside the driver.
sintrova_test(rotor_emu_test SOURCES emu/rotor_emu_test.cpp LIBS rotorpass bench_host
    PROGRAMS SINTROVA SEREXT PARTNER PROBE ROTPASS)
# PELLUMAR.COM pointing the antennas beside the driver, in DOSBox.
sintrova_test(rotor_pellumar_test SOURCES emu/rotor_pellumar_test.cpp LIBS rotorpass bench_host
    PROGRAMS PELLUMAR SEREXT SINTROVA PROBE SETCLOCK)
target_compile_definitions(rotor_pellumar_test PRIVATE SINTROVA_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
# The range rates with a rotor as without one, the rotor silent or unplugged.
sintrova_test(rotor_deliveries_test SOURCES emu/rotor_deliveries_test.cpp LIBS bench_host
    PROGRAMS PELLUMAR SEREXT PROBE SETCLOCK CATCH64)
target_compile_definitions(rotor_deliveries_test PRIVATE SINTROVA_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
# The rotor's messages at installation.
sintrova_test(rotor_refusals_test SOURCES emu/rotor_refusals_test.cpp LIBS bench_host
    PROGRAMS PELLUMAR SEREXT SINTROVA PROBE SETCLOCK)
target_compile_definitions(rotor_refusals_test PRIVATE SINTROVA_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
