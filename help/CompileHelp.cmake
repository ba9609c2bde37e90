# Compiles the help project with chmcmd and moves the result to OUTPUT.
# chmcmd reports a missing contents file or a broken link on its output but still exits 0, and
# writes the compiled file into the current folder; so this script runs it in WORK_DIR, reads
# what it printed, and fails the build on any "Error" or "Warning" line or a missing result.
#
# cmake -DCHMCMD=<chmcmd> -DPROJECT_FILE=<.hhp> -DWORK_DIR=<folder> -DOUTPUT=<.chm> -P CompileHelp.cmake

foreach(var CHMCMD PROJECT_FILE WORK_DIR OUTPUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "CompileHelp.cmake: ${var} is not set")
  endif()
endforeach()

get_filename_component(source_dir "${PROJECT_FILE}" DIRECTORY)
file(STRINGS "${PROJECT_FILE}" project_lines)

function(project_option key result)
  set(value "")
  foreach(line IN LISTS project_lines)
    if(line MATCHES "^${key}=(.*)$")
      string(STRIP "${CMAKE_MATCH_1}" value)
    endif()
  endforeach()
  if(value STREQUAL "")
    message(FATAL_ERROR "${PROJECT_FILE}: no '${key}=' line")
  endif()
  set(${result} "${value}" PARENT_SCOPE)
endfunction()

project_option("Compiled file" compiled_name)
project_option("Contents file" contents_name)

# chmcmd does not look at the pages that the contents name: check them here.
file(READ "${source_dir}/${contents_name}" contents)
string(REGEX MATCHALL "name=\"Local\"[ \t]+value=\"[^\"]*\"" locals "${contents}")
if(NOT locals)
  message(FATAL_ERROR "${contents_name}: no topics")
endif()
foreach(local IN LISTS locals)
  string(REGEX REPLACE ".*value=\"([^\"#]*).*" "\\1" page "${local}")
  if(NOT EXISTS "${source_dir}/${page}")
    message(FATAL_ERROR "${contents_name}: the topic page '${page}' does not exist")
  endif()
endforeach()

file(REMOVE "${OUTPUT}")
file(MAKE_DIRECTORY "${WORK_DIR}")
set(compiled "${WORK_DIR}/${compiled_name}")
file(REMOVE "${compiled}")

execute_process(
  COMMAND "${CHMCMD}" "${PROJECT_FILE}"
  WORKING_DIRECTORY "${WORK_DIR}"
  RESULT_VARIABLE status
  OUTPUT_VARIABLE out
  ERROR_VARIABLE out)

string(REGEX MATCH "(^|\n)[ \t]*(Error|Warning)[^\n]*" complaint "${out}")
if(NOT status EQUAL 0 OR complaint OR NOT EXISTS "${compiled}")
  file(REMOVE "${compiled}")
  message(FATAL_ERROR "chmcmd failed to compile ${PROJECT_FILE} (exit status ${status}):\n${out}")
endif()

get_filename_component(output_dir "${OUTPUT}" DIRECTORY)
file(MAKE_DIRECTORY "${output_dir}")
file(RENAME "${compiled}" "${OUTPUT}")
