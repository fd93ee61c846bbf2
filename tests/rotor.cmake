# The rotor: command texts and answers, the pass planner and the follower
# (host), against the bench's rotor model.
sintrova_test(rotor_test SOURCES unit/rotor_codec_test.cpp unit/rotor_plan_test.cpp LIBS rotor bench_host)
