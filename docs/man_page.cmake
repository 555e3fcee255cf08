# Writes the man page from the manual's markdown: the title line, then the text, through
# go-md2man.
#   cmake -DINPUT=climanova.md -DOUTPUT=climanova.1 -DVERSION=1.0 -DGO_MD2MAN=/usr/bin/go-md2man
#         -P man_page.cmake
file(READ ${INPUT} text)
set(source ${OUTPUT}.md)
file(WRITE ${source} "% CLIMANOVA 1 \"\" \"climanova ${VERSION}\" \"User Commands\"\n\n${text}")
execute_process(COMMAND ${GO_MD2MAN} -in ${source} -out ${OUTPUT} RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "go-md2man could not write ${OUTPUT}")
endif()
file(REMOVE ${source})
