# Compiles one help file: copies its project and the files it lists into a folder of its own in the build tree,
# runs chmcmd there and copies the result to OUTPUT.
# cmake -DCHMCMD=... -DHHP=... -DSHARED=... -DIMAGES=... -DSTAGE=... -DOUTPUT=... [-DNO_HTML_SCAN=ON] -P BuildChm.cmake
# Without NO_HTML_SCAN chmcmd also checks the links of the pages, and a link to a missing file fails the build.
include("${CMAKE_CURRENT_LIST_DIR}/HelpProject.cmake")

foreach(_var CHMCMD HHP SHARED IMAGES STAGE OUTPUT)
    if(NOT DEFINED ${_var})
        message(FATAL_ERROR "BuildChm.cmake: ${_var} is not set")
    endif()
endforeach()

get_filename_component(_language_dir "${HHP}" DIRECTORY)
get_filename_component(_project "${HHP}" NAME)
file(REMOVE_RECURSE "${STAGE}")
file(MAKE_DIRECTORY "${STAGE}")
file(COPY "${HHP}" DESTINATION "${STAGE}")
if(EXISTS "${SHARED}/topics.h")
    file(COPY "${SHARED}/topics.h" DESTINATION "${STAGE}")
endif()

kalvento_hhp_files("${HHP}" _files)
foreach(_file IN LISTS _files)
    kalvento_help_source("${_file}" "${_language_dir}" "${SHARED}" "${IMAGES}" _source)
    if(NOT EXISTS "${_source}")
        message(FATAL_ERROR "${_project} lists ${_file}, which is not at ${_source}")
    endif()
    get_filename_component(_sub "${_file}" DIRECTORY)
    file(COPY "${_source}" DESTINATION "${STAGE}/${_sub}")
endforeach()

file(STRINGS "${HHP}" _compiled REGEX "^Compiled file=")
string(REGEX REPLACE "^Compiled file=" "" _compiled "${_compiled}")
string(STRIP "${_compiled}" _compiled)

set(_options)
if(NO_HTML_SCAN)
    set(_options --no-html-scan)
endif()
execute_process(COMMAND "${CHMCMD}" ${_options} "${_project}"
    WORKING_DIRECTORY "${STAGE}"
    RESULT_VARIABLE _result OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
# chmcmd ends with 0 also after errors: its words tell.
set(_said "${_out}\n${_err}")
if(NOT _result EQUAL 0 OR _said MATCHES "[Ee]rror|[Ww]arning|corrupt|Can't|not found" OR NOT EXISTS "${STAGE}/${_compiled}")
    message(FATAL_ERROR "chmcmd failed on ${_project}:\n${_said}")
endif()
file(COPY_FILE "${STAGE}/${_compiled}" "${OUTPUT}")
