# The resident framework: hook decisions, the service interrupt, main.
sintrova_test(schedule_test SOURCES unit/schedule_test.cpp LIBS resident)
sintrova_test(main_test SOURCES unit/main_test.cpp LIBS resident)
