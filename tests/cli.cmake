# Command line: the installer's options and help text, and the configuring
# instance against a fake resident copy in the simulated PC's memory.
sintrova_test(options1_test SOURCES unit/options1_test.cpp LIBS cli)
sintrova_test(help_test SOURCES unit/help_test.cpp LIBS cli)
sintrova_test(options2_test SOURCES unit/options2_test.cpp LIBS cli)

# The parsers of the DOS build, run in DOSBox through a small probe program.
sintrova_library(cli_probe TRANSIENT dos/cli_probe.cpp)
add_com(CLIPROBE LIBS cli_probe core_state core_basefreq cli cli_args serial runtime platform)
sintrova_test(cli_emu_test SOURCES emu/cli_emu_test.cpp LIBS bench_host cli PROGRAMS CLIPROBE)

# SINCMD's words and run on the simulated PC.
sintrova_test(sincmd_test SOURCES unit/sincmd_test.cpp LIBS sincmd_core)

# The hotkeys' key map and decision.
sintrova_test(keys_test SOURCES unit/keys_test.cpp LIBS keys)
