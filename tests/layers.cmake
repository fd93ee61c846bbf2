# No header of a platform folder declares what a layer above it defines
# (the definitions read from the build's objects once everything is built).
add_test(NAME check_layers
    COMMAND python3 ${CMAKE_SOURCE_DIR}/checks/check_layers.py ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR})
add_test(NAME check_layers_rejects_upward
    COMMAND python3 ${CMAKE_SOURCE_DIR}/checks/check_layers.py ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}
        ${CMAKE_CURRENT_SOURCE_DIR}/support/layer_fault)
set_tests_properties(check_layers_rejects_upward PROPERTIES
    PASS_REGULAR_EXPRESSION "platform/fault.h names swap_fpvec, defined above it in resident/fpvec.cpp")
