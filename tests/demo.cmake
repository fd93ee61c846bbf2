# The pass model, the host replay of a pass, and the demo's DOSBox run
# checked against it.
sintrova_test(passmodel_test SOURCES unit/passmodel_test.cpp LIBS passmodel hostpass)
# The demo pass, shortened, in DOSBox against the host run (three DOSBox
# runs of a few seconds each).
sintrova_test(demo_test SOURCES emu/demo_test.cpp LIBS demo_run)
add_dependencies(demo_test SINTROVA_com SEREXT_com PARTNER_com PROBE_com)
