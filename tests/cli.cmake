# Command line: the installer's options and help text, and the configuring
# instance against a fake resident copy in the simulated PC's memory.
sintrova_test(options1_test SOURCES unit/options1_test.cpp LIBS cli)
sintrova_test(help_test SOURCES unit/help_test.cpp LIBS cli)
sintrova_test(options2_test SOURCES unit/options2_test.cpp LIBS cli)
