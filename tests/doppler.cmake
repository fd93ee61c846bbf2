# Doppler computation and the context routines around it.
sintrova_test(doppler_test SOURCES unit/doppler_test.cpp LIBS core resident)
sintrova_test(context_test SOURCES unit/context_test.cpp LIBS resident core)
