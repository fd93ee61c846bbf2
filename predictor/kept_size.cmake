# After the link: the memory PELLUMAR keeps resident (program segment
# prefix, code, model and element set, tables, stack), from the map, against
# its target, and with a rotor port (the optional part kept too) against
# ROTOR_TARGET. Fails the build when either is above; writes the figures to
# OUT.
#   cmake -DMAP=PELLUMAR.map -DOUT=PELLUMAR.report -DTARGET=12000 -DROTOR_TARGET=N -P kept_size.cmake
file(STRINGS "${MAP}" line REGEX "__resident_end = ")
string(REGEX MATCH "0x[0-9a-f]+" hex "${line}")
if(NOT hex)
    message(FATAL_ERROR "${MAP}: no __resident_end")
endif()
math(EXPR kept "((${hex} + 15) / 16) * 16")
math(EXPR paras "${kept} / 16")
if(kept GREATER TARGET)
    message(FATAL_ERROR "PELLUMAR keeps ${kept} bytes resident, more than ${TARGET}")
endif()
# With a rotor port the optional part (the rotor output) is kept as well.
file(STRINGS "${MAP}" oline REGEX "__optional_end = ")
string(REGEX MATCH "0x[0-9a-f]+" ohex "${oline}")
set(with_rotor "")
if(ohex)
    math(EXPR okept "((${ohex} + 15) / 16) * 16")
    math(EXPR oparas "${okept} / 16")
    if(ROTOR_TARGET AND okept GREATER ROTOR_TARGET)
        message(FATAL_ERROR "PELLUMAR keeps ${okept} bytes resident with a rotor port, more than ${ROTOR_TARGET}")
    endif()
    set(with_rotor "; with the rotor output ${okept} bytes (${oparas} paragraphs), target ${ROTOR_TARGET}")
endif()
file(WRITE "${OUT}" "kept ${kept} bytes (${paras} paragraphs), target ${TARGET}${with_rotor}\n")
