# The DOS build: the same g++ with -m16, objects collected per subsystem,
# linked by ld with a script into a raw .COM at offset 100h.
#
# sintrova_library(<name> RESIDENT <srcs...> TRANSIENT <srcs...> [HOST <srcs...>])
#   host:  static library <name> of the RESIDENT, TRANSIENT and HOST sources
#   dos:   object libraries <name>_resident and <name>_transient; every
#          section of a TRANSIENT source is named .transient* (cmake/part.sh),
#          which the linker script keeps above the stack, as it does the
#          functions a resident source marks TRANSIENT (platform/part.h).
#   OPTIONAL <srcs...>: object library <name>_optional, its sections named
#          .optional*, placed right after the resident part: a program keeps
#          it resident only when it is asked for (keep_resident_optional),
#          else it goes back to DOS.
#   X87:   the DOS objects are compiled with the coprocessor (DOS_X87_CXX_FLAGS),
#          for code that computes in floating point (the orbit core); the
#          driver and everything it links stay -msoft-float.
# add_com(<NAME> LIBS <names...>)
#   links the DOS objects of the named libraries into <NAME>.COM (and
#   <NAME>.elf, whose symbol table gives the offsets of the fields); the
#   target <NAME>_com keeps the list in its property COM_LIBS, for the
#   checks that read the objects again.

set(DOS_CXX_FLAGS
    -m16 -march=i386 -Os -fomit-frame-pointer -malign-data=abi -ffreestanding -fno-exceptions -fno-rtti -fno-pic
    -fno-stack-protector -msoft-float -fno-asynchronous-unwind-tables
    -fno-unwind-tables -fno-threadsafe-statics -fno-tree-loop-distribute-patterns
    -ffunction-sections -fdata-sections -fstack-usage -fno-common
    -mpreferred-stack-boundary=2 -mregparm=3
    -Wall -Wextra)
# The same without -msoft-float: compiled code uses the 387 for doubles.
set(DOS_X87_CXX_FLAGS ${DOS_CXX_FLAGS})
list(REMOVE_ITEM DOS_X87_CXX_FLAGS -msoft-float)
set(DOS_LD_SCRIPT ${CMAKE_SOURCE_DIR}/platform/dos/com.ld)
set(DOS_PART_SH ${CMAKE_SOURCE_DIR}/cmake/part.sh)

function(sintrova_library name)
    cmake_parse_arguments(L "X87" "" "RESIDENT;OPTIONAL;TRANSIENT;HOST;HOST_LIBS" ${ARGN})
    set(flags ${DOS_CXX_FLAGS})
    if(L_X87)
        set(flags ${DOS_X87_CXX_FLAGS})
    endif()
    add_library(${name} STATIC ${L_RESIDENT} ${L_OPTIONAL} ${L_TRANSIENT} ${L_HOST})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${L_HOST_LIBS})
    foreach(part resident optional transient)
        string(TOUPPER ${part} PART)
        if(L_${PART})
            add_library(${name}_${part} OBJECT ${L_${PART}})
            target_include_directories(${name}_${part} PRIVATE ${CMAKE_SOURCE_DIR})
            # Host flags (sanitizers, coverage) must not reach the DOS objects.
            set_target_properties(${name}_${part} PROPERTIES
                COMPILE_OPTIONS "${flags}" CXX_STANDARD 20 CXX_EXTENSIONS ON)
            # The mark matters where some of a file stays: a TRANSIENT
            # source is transient as a whole.
            if(part STREQUAL "transient")
                target_compile_definitions(${name}_${part} PRIVATE SINTROVA_PARTS=0)
            else()
                target_compile_definitions(${name}_${part} PRIVATE SINTROVA_PARTS=1)
            endif()
        endif()
    endforeach()
endfunction()

function(add_com name)
    cmake_parse_arguments(C "" "" "LIBS" ${ARGN})
    set(objs "")
    set(objlibs "")
    foreach(lib ${C_LIBS})
        foreach(part resident optional transient)
            if(TARGET ${lib}_${part})
                list(APPEND objs $<TARGET_OBJECTS:${lib}_${part}>)
                list(APPEND objlibs ${lib}_${part})
                get_property(prefixed TARGET ${lib}_${part} PROPERTY RULE_LAUNCH_COMPILE SET)
                if(NOT part STREQUAL "resident" AND NOT prefixed)
                    # The part's prefix on every section of its objects; the
                    # definition makes a build tree compiled without it
                    # compile them again.
                    set_property(TARGET ${lib}_${part} PROPERTY
                        RULE_LAUNCH_COMPILE "${DOS_PART_SH} .${part}")
                    target_compile_definitions(${lib}_${part} PRIVATE SINTROVA_PART=${part})
                endif()
            endif()
        endforeach()
    endforeach()
    set(elf ${CMAKE_BINARY_DIR}/dos/${name}.elf)
    set(com ${CMAKE_BINARY_DIR}/dos/${name}.COM)
    add_custom_command(
        OUTPUT ${com} ${elf}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/dos
        COMMAND ld -m elf_i386 --gc-sections --no-warn-rwx-segments -T ${DOS_LD_SCRIPT} -Map ${CMAKE_BINARY_DIR}/dos/${name}.map -o ${elf} "${objs}"
        COMMAND objcopy -O binary ${elf} ${com}
        DEPENDS ${DOS_LD_SCRIPT} ${objs}
        COMMAND_EXPAND_LISTS
        VERBATIM)
    add_custom_target(${name}_com ALL DEPENDS ${com})
    set_property(TARGET ${name}_com PROPERTY COM_LIBS ${C_LIBS})
    # The link names object files; make must also build their libraries first.
    add_dependencies(${name}_com ${objlibs})
endfunction()
