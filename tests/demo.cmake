# The pass model, the host replay of a pass, and the demo's DOSBox run
# checked against it.
sintrova_test(passmodel_test SOURCES unit/passmodel_test.cpp LIBS passmodel)
