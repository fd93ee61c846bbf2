# The operator's hotkeys, a module of the orbit predictor: the portable key
# map and decision (keys), with host tests, and their DOS hook (keys_dos:
# the keyboard intercept, the posting from the timer tick and the idle
# interrupt, the installer). Included from the top level, paths spelled
# out.
set(KD ${CMAKE_SOURCE_DIR}/predictor/platform/dos)
sintrova_library(keys
    RESIDENT ${CMAKE_SOURCE_DIR}/predictor/keys.cpp
    TRANSIENT ${CMAKE_SOURCE_DIR}/predictor/keys_option.cpp
    HOST_LIBS runtime platform_host)
set_source_files_properties(${KD}/keys_hook.S PROPERTIES COMPILE_OPTIONS "-m16")
sintrova_library(keys_dos
    RESIDENT ${KD}/keys_hook.S ${KD}/keys_intercept.cpp
    TRANSIENT ${KD}/keys_install.cpp)
set_target_properties(keys_dos PROPERTIES EXCLUDE_FROM_ALL TRUE)
