# Doppler computation and the context routines around it.
sintrova_test(doppler_test SOURCES unit/doppler_test.cpp LIBS core resident)
sintrova_test(context_test SOURCES unit/context_test.cpp LIBS resident core)

# The Doppler self-check in the emulator: the same cases on the coprocessor
# and the software path, compared line by line with the host build.
sintrova_library(selfcheck_prog TRANSIENT dos/selfcheck.cpp dos/selfcheck_run.cpp)
add_library(fpu_probe_transient OBJECT dos/fpu_probe.S)
set_target_properties(fpu_probe_transient PROPERTIES COMPILE_OPTIONS "-m16")
add_com(SELFCHK LIBS core_doppler resident_fpvec selfcheck_prog fpu_probe runtime platform)
sintrova_test(selfcheck_test SOURCES emu/selfcheck_test.cpp dos/selfcheck_run.cpp
    LIBS bench_host resident PROGRAMS SELFCHK)

# x87 instructions in the DOS build only in the coprocessor routines; the
# check itself must reject an image with a stray one.
add_test(NAME check_x87 COMMAND ${CMAKE_SOURCE_DIR}/checks/check_x87.sh ${CMAKE_BINARY_DIR}/dos
    fpu_probe_load fpu_probe_dump)
add_library(x87_stray OBJECT dos/x87_stray.S)
set_target_properties(x87_stray PROPERTIES COMPILE_OPTIONS "-m16")
set(X87_STRAY_ELF ${CMAKE_BINARY_DIR}/tests/X87BAD.elf)
add_custom_command(OUTPUT ${X87_STRAY_ELF}
    COMMAND ld -m elf_i386 -Ttext=0x100 -e stray -o ${X87_STRAY_ELF} $<TARGET_OBJECTS:x87_stray>
    DEPENDS $<TARGET_OBJECTS:x87_stray> COMMAND_EXPAND_LISTS VERBATIM)
add_custom_target(x87_stray_elf ALL DEPENDS ${X87_STRAY_ELF})
add_dependencies(x87_stray_elf x87_stray)
add_test(NAME check_x87_rejects_stray COMMAND ${CMAKE_SOURCE_DIR}/checks/check_x87.sh ${X87_STRAY_ELF})
set_tests_properties(check_x87_rejects_stray PROPERTIES PASS_REGULAR_EXPRESSION "x87 fldz in stray")
