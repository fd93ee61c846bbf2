# Writes the offsets of the driver's state and of its service entry, as the
# driver of this build has them, for SINCMD: cmake -DELF=... -DOUT=... -P.
execute_process(COMMAND nm ${ELF} OUTPUT_VARIABLE syms RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "nm ${ELF} failed")
endif()
foreach(name st isr64)
    if(NOT syms MATCHES "([0-9a-fA-F]+) [A-Za-z] ${name}\n")
        message(FATAL_ERROR "${name} not in ${ELF}")
    endif()
    set(${name}_at ${CMAKE_MATCH_1})
endforeach()
file(WRITE ${OUT}.tmp
"// Written by the build from SINTROVA's symbol table.
#include \"sincmd/driver.h\"
const uint16_t drv_state_at = 0x${st_at};
const uint16_t drv_service_at = 0x${isr64_at};
")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
