# The text of the headers that lay out what a device file holds, as two SHA-256 hashes (see
# pcsim/core/record_layout.h). Comments and the amount of white space do not count, so only
# a change to the code itself changes a layout id.
#   cmake -DOUTPUT=hashes.h -DNVRAM="a.h|b.h" -DSTATE="a.h|b.h|c.h" -P layout_hashes.cmake
function(text_hash variable list)
    string(REPLACE "|" ";" paths "${list}")
    list(SORT paths)
    set(text "")
    foreach(path IN LISTS paths)
        file(READ "${path}" content)
        string(REGEX REPLACE "//[^\n]*" "" content "${content}")
        string(REGEX REPLACE "[ \t\r\n]+" " " content "${content}")
        string(APPEND text "${content}\n")
    endforeach()
    string(SHA256 hash "${text}")
    set(${variable} "${hash}" PARENT_SCOPE)
endfunction()

text_hash(nvram "${NVRAM}")
text_hash(state "${STATE}")
set(out "// Generated at build time from the record headers: do not edit.\n#pragma once\n\n")
string(APPEND out "constexpr char kNvramLayoutText[] = \"${nvram}\";\n")
string(APPEND out "constexpr char kStateLayoutText[] = \"${state}\";\n")
# Written only when it changes, so an edit elsewhere rebuilds nothing.
if(EXISTS "${OUTPUT}")
    file(READ "${OUTPUT}" old)
    if(old STREQUAL out)
        return()
    endif()
endif()
file(WRITE "${OUTPUT}" "${out}")
