# The orbit predictor: its command line, clock, delivery window and
# interpolation on the host; PELLUMAR.COM in DOSBox.
sintrova_test(predictor_unit_test SOURCES unit/predictor_test.cpp LIBS predictor_host)
target_compile_definitions(predictor_unit_test PRIVATE SOURCE_DIR="${CMAKE_SOURCE_DIR}")
sintrova_test(predictor_emu_test SOURCES emu/predictor_test.cpp LIBS bench_host orbit
    PROGRAMS PELLUMAR SINTROVA SEREXT PROBE SETCLOCK)
# The predictor's rotor work on the host.
sintrova_test(predictor_rotor_test SOURCES unit/predictor_rotor_test.cpp LIBS predictor_rotor_host bench_host fake_serial)
target_compile_definitions(predictor_rotor_test PRIVATE SOURCE_DIR="${CMAKE_SOURCE_DIR}")
