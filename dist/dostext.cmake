# A text of the package in DOS form: @NAME@ fields filled in, CR LF line
# ends. Run with cmake -P:
#   -DIN=source -DOUT=target [-DREPORT=SINTROVA.report] [-DSEREXT_MAP=SEREXT.map]
#       [-DPELLUMAR_REPORT=PELLUMAR.report]
# SINTROVA_KEPT comes from the driver's resident report, SEREXT_KEPT from
# the end of the extension's resident part in its link map, PELLUMAR_KEPT
# and PELLUMAR_ROTOR_KEPT (with a rotor port) from the predictor's size
# check; the marks of make bench's figures go. A field left unfilled fails
# (tests/dist/check_package.sh checks the characters and the columns).
file(READ "${IN}" text)

if(REPORT)
    file(STRINGS "${REPORT}" kept REGEX "^ *kept resident")
    if(NOT kept MATCHES "([0-9]+) bytes, ([0-9]+) paragraphs")
        message(FATAL_ERROR "${REPORT}: no kept size")
    endif()
    set(SINTROVA_KEPT "${CMAKE_MATCH_1} bytes (${CMAKE_MATCH_2} paragraphs)")
endif()
if(SEREXT_MAP)
    file(STRINGS "${SEREXT_MAP}" end REGEX "__resident_end = ")
    if(NOT end MATCHES "0x([0-9a-f]+)")
        message(FATAL_ERROR "${SEREXT_MAP}: no __resident_end")
    endif()
    math(EXPR bytes "0x${CMAKE_MATCH_1}")
    math(EXPR paras "(${bytes} + 15) / 16")
    math(EXPR bytes "${paras} * 16")
    set(SEREXT_KEPT "${bytes} bytes (${paras} paragraphs)")
endif()

if(PELLUMAR_REPORT)
    file(STRINGS "${PELLUMAR_REPORT}" kept REGEX "^kept ")
    if(NOT kept MATCHES "kept ([0-9]+) bytes \\(([0-9]+) paragraphs\\)")
        message(FATAL_ERROR "${PELLUMAR_REPORT}: no kept size")
    endif()
    set(PELLUMAR_KEPT "${CMAKE_MATCH_1} bytes (${CMAKE_MATCH_2} paragraphs)")
    if(NOT kept MATCHES "with the rotor output ([0-9]+) bytes \\(([0-9]+) paragraphs\\)")
        message(FATAL_ERROR "${PELLUMAR_REPORT}: no kept size with the rotor output")
    endif()
    set(PELLUMAR_ROTOR_KEPT "${CMAKE_MATCH_1} bytes (${CMAKE_MATCH_2} paragraphs)")
endif()

# The marks between which make bench writes its figures are the sources'
# own, not the package's.
string(REGEX REPLACE "<!-- [^\n]* -->\n" "" text "${text}")

foreach(field SINTROVA_KEPT SEREXT_KEPT PELLUMAR_KEPT PELLUMAR_ROTOR_KEPT)
    if(DEFINED ${field})
        string(REPLACE "@${field}@" "${${field}}" text "${text}")
    endif()
endforeach()
if(text MATCHES "@[A-Z_]+@")
    message(FATAL_ERROR "${IN}: ${CMAKE_MATCH_0} not filled in")
endif()
string(REPLACE "\r" "" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE "${OUT}" "${text}")
