# The pass tables, the files made from them, the host replay of a pass and
# the one-second tracker; and the demo's DOSBox run checked against the host.
sintrova_test(passmodel_test SOURCES unit/passmodel_test.cpp LIBS passmodel hostpass)
target_compile_definitions(passmodel_test PRIVATE SGP4_PYTHON="${SGP4_PYTHON}"
    SGP4PASS_TOOL="${CMAKE_SOURCE_DIR}/tools/sgp4pass.py")
# The SGP4 pass model against an independent scan of the propagator's
# positions (python3-sgp4).
add_test(NAME sgp4pass_test COMMAND ${SGP4_PYTHON} ${CMAKE_CURRENT_SOURCE_DIR}/unit/sgp4pass_test.py)
# The demo pass, shortened, in DOSBox against the host run (four DOSBox
# runs of a few seconds each), and the station with the orbit predictor
# around the closest approach (under a minute).
sintrova_test(demo_test SOURCES emu/demo_test.cpp LIBS demo_run
    PROGRAMS SINTROVA SEREXT PARTNER PROBE PELLUMAR SETCLOCK)
