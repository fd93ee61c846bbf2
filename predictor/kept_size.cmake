# After the link: the memory PELLUMAR keeps resident (program segment
# prefix, code, model and element set, tables, stack), from the map, against
# its target. Fails the build when it is above; writes the figure to OUT.
#   cmake -DMAP=PELLUMAR.map -DOUT=PELLUMAR.report -DTARGET=12000 -P kept_size.cmake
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
file(WRITE "${OUT}" "kept ${kept} bytes (${paras} paragraphs), target ${TARGET}\n")
