# The commit that `padshelf --version` names, read once at configure time: `git describe` in a git
# checkout, else PADSHELF_COMMIT as given (-DPADSHELF_COMMIT=... for a source tarball), else "unknown".
set(PADSHELF_COMMIT "" CACHE STRING "The commit --version names when the sources are not a git checkout")
set(PADSHELF_COMMIT_NAME "${PADSHELF_COMMIT}")
if(NOT PADSHELF_COMMIT_NAME AND EXISTS "${PROJECT_SOURCE_DIR}/.git")
  find_package(Git QUIET)
  if(Git_FOUND)
    # Without --dirty: that would read the whole work tree at every configure.
    execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${PROJECT_SOURCE_DIR}" describe --tags --always --abbrev=12
                    OUTPUT_VARIABLE PADSHELF_COMMIT_NAME OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET
                    RESULT_VARIABLE describe_status)
    if(NOT describe_status EQUAL 0)
      set(PADSHELF_COMMIT_NAME "")
    endif()
  endif()
endif()
if(NOT PADSHELF_COMMIT_NAME)
  set(PADSHELF_COMMIT_NAME unknown)
endif()
message(STATUS "padshelf ${PROJECT_VERSION}, commit ${PADSHELF_COMMIT_NAME}")
