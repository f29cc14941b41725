# The layer rule as a build step: a folder's sources may include only the folders its target declares.
#
# Included from the top-level CMakeLists, it defines padshelf_layer_check(<target> <folder> <allowed>...):
# before <target> compiles, every .h and .cpp of <folder> is scanned for `#include "<other>/...` and the
# build stops when <other> is a folder of the project that is neither <folder> nor allowed.
# Run with `cmake -P` it is that scan (arguments ROOT, FOLDER, ALLOWED as a comma list, STAMP).

if(CMAKE_SCRIPT_MODE_FILE)
  cmake_minimum_required(VERSION 3.25)
  string(REPLACE "," ";" allowed "${ALLOWED}")
  file(GLOB_RECURSE files ${ROOT}/${FOLDER}/*.h ${ROOT}/${FOLDER}/*.cpp)
  set(faults)
  foreach(file ${files})
    if(file MATCHES "/${FOLDER}/testing/")
      continue()
    endif()
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]+\"[A-Za-z0-9_]+/")
    foreach(line ${lines})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+\"([A-Za-z0-9_]+)/.*" "\\1" other "${line}")
      if(NOT other STREQUAL FOLDER AND IS_DIRECTORY ${ROOT}/${other} AND NOT other IN_LIST allowed)
        file(RELATIVE_PATH where ${ROOT} ${file})
        list(APPEND faults "  ${where} includes ${other}/")
      endif()
    endforeach()
  endforeach()
  if(faults)
    list(JOIN faults "\n" text)
    string(REPLACE "," ", " shown "${ALLOWED}")
    message(FATAL_ERROR "layers: ${FOLDER}/ may include only ${shown}:\n${text}\n"
                        "Reach the upper folder by registered name or through an interface in a lower one, "
                        "or declare the dependency in cmake/Subsystems.cmake if it points down.")
  endif()
  file(TOUCH ${STAMP})
  return()
endif()

function(padshelf_layer_check target folder)
  list(JOIN ARGN "," allowed)
  set(stamp ${CMAKE_BINARY_DIR}/layers/${folder}.checked)
  # Ninja makes an output's folder itself; the Makefile generators do not.
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/layers)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.h ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR} -DFOLDER=${folder} -DALLOWED=${allowed}
            -DSTAMP=${stamp} -P ${PROJECT_SOURCE_DIR}/cmake/LayerCheck.cmake
    DEPENDS ${files} ${PROJECT_SOURCE_DIR}/cmake/LayerCheck.cmake
    COMMENT "Checking the includes of ${folder}/"
    VERBATIM)
  add_custom_target(${target}_layers DEPENDS ${stamp})
  add_dependencies(${target} ${target}_layers)
endfunction()
