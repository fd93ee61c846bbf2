# The station bench: the transceiver simulator's parser and line, the DOSBox
# harness, and the driver's end-to-end scenarios in DOSBox.
sintrova_test(trxsim_test SOURCES unit/trxsim_test.cpp LIBS bench_host)
