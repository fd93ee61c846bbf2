# The soak: its judgement of a run on made-up logs, and a short soak on the
# station bench (eight simulated minutes, about 20 s of wall time; `make
# soak` runs six hours).
sintrova_test(soak_check_test SOURCES unit/soak_check_test.cpp LIBS soak_check)
add_test(NAME soak_short COMMAND soak --minutes 8 --round 2 --off 0.25)
set_tests_properties(soak_short PROPERTIES TIMEOUT 300)
# The same with the transmit ring full: a 1200 bit/s line, a cycle every
# 20 ticks and the timer 8 times faster carry about a third of the updates.
# The rest must be dropped whole, never cut (three simulated minutes, about
# 25 s).
add_test(NAME soak_short_full_ring COMMAND soak --minutes 3 --round 1.5 --off 0 --speedup 8 --sp 1200 --ui 0 --ba 2)
set_tests_properties(soak_short_full_ring PROPERTIES TIMEOUT 300)
