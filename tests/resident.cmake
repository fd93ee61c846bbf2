# The resident framework: hook decisions, the service interrupt, main.
sintrova_test(schedule_test SOURCES unit/schedule_test.cpp LIBS resident)
sintrova_test(service_test SOURCES unit/service_test.cpp LIBS resident bench_host)
add_dependencies(service_test SINTROVA_com)
sintrova_test(main_test SOURCES unit/main_test.cpp LIBS resident)

# SINTROVA.COM in DOSBox, with a stand-in that carries only the partner's
# signature.
sintrova_library(fakeptnr_prog TRANSIENT dos/fakeptnr.cpp)
set_target_properties(fakeptnr_prog PROPERTIES EXCLUDE_FROM_ALL TRUE)
add_com(FAKEPTNR LIBS fakeptnr_prog runtime platform)
sintrova_test(smoke_test SOURCES emu/smoke_test.cpp LIBS bench_host)
add_dependencies(smoke_test SINTROVA_com FAKEPTNR_com)
