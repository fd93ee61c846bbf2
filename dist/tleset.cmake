# The package's example element-set file: the sets of the given files
# (name lines and numbered lines, their comments left out) after a header,
# in DOS text. Run with cmake -P:
#   -DOUT=target -DSETS="a.tle;b.tle"
set(text "# Example element sets for PELLUMAR (two-line format). Replace them with\n# current ones from your source of element sets before a pass.\n")
foreach(f ${SETS})
    file(STRINGS "${f}" lines)
    foreach(l ${lines})
        if(NOT l MATCHES "^#")
            string(APPEND text "${l}\n")
        endif()
    endforeach()
endforeach()
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE "${OUT}" "${text}")
