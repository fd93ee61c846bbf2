# The soak: its judgement of a run on made-up logs, and a short soak on the
# station bench (eight simulated minutes, about 20 s of wall time; `make
# soak` runs six hours).
sintrova_test(soak_check_test SOURCES unit/soak_check_test.cpp LIBS soak_check)
add_test(NAME soak_short COMMAND soak --minutes 8 --round 2 --off 0.25)
set_tests_properties(soak_short PROPERTIES TIMEOUT 300)
