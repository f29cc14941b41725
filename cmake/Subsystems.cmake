# The app's subsystems: one static library per folder (padshelf_<folder>), on the engine and the platform
# service headers. Each folder declares the subsystems its sources include (USES) and what else it
# links (LIBS: packages, or platform_util for the platform's link and JSON helpers), and links only
# those. The folders form layers: a folder may use only folders declared above it, so the declarations
# cannot form a cycle, and the build stops when a source includes a folder that its line does not name
# (cmake/LayerCheck.cmake).
#
# To add a subsystem: create the folder with its sources, add its line below the folders it uses,
#   padshelf_subsystem(<folder> USES <lower folders>... LIBS <packages>...)
# and register its types in desktop/Registration.cpp. A line whose folder has no sources yet defines
# nothing and is skipped by the folders that use it.

set(PADSHELF_SUBSYSTEMS)

function(padshelf_subsystem folder)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "USES;LIBS")
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  if(NOT sources)
    return()
  endif()
  set(lib padshelf_${folder})
  add_library(${lib} STATIC ${sources})
  target_link_libraries(${lib} PUBLIC engine platform PRIVATE ${arg_LIBS})
  foreach(used ${arg_USES})
    file(GLOB used_sources ${PROJECT_SOURCE_DIR}/${used}/*.cpp)
    if(TARGET padshelf_${used})
      target_link_libraries(${lib} PUBLIC padshelf_${used})
    elseif(used_sources)
      message(FATAL_ERROR "cmake/Subsystems.cmake: ${folder} uses ${used}, which is declared below it; "
                          "move the line of ${used} above the line of ${folder}")
    endif()
  endforeach()
  padshelf_layer_check(${lib} ${folder} engine platform ${arg_USES})
  set(PADSHELF_SUBSYSTEMS ${PADSHELF_SUBSYSTEMS} ${folder} PARENT_SCOPE)
endfunction()

padshelf_subsystem(config LIBS platform_util)
padshelf_subsystem(shell USES config)
padshelf_subsystem(content USES config shell LIBS platform_util)
padshelf_subsystem(ads USES config shell)
padshelf_subsystem(localisation USES shell)
padshelf_subsystem(sharing USES config shell localisation)
padshelf_subsystem(lists USES config shell ads localisation LIBS ICU::uc ICU::i18n)
padshelf_subsystem(catalogue USES shell content lists)
padshelf_subsystem(videos USES config shell content lists)
padshelf_subsystem(more_games USES config shell lists LIBS platform_util)
padshelf_subsystem(list_visibility USES lists)
padshelf_subsystem(discover USES config shell content localisation lists catalogue LIBS ICU::uc ICU::i18n)

# A folder of app sources without a line above would be left out of the app silently: stop instead.
file(GLOB app_sources RELATIVE ${PROJECT_SOURCE_DIR} CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/*/*.cpp)
foreach(source ${app_sources})
  string(REGEX REPLACE "/.*" "" folder "${source}")
  if(NOT folder MATCHES "^(engine|platform|desktop|tests|bench|tools|build.*)$" AND NOT folder IN_LIST PADSHELF_SUBSYSTEMS)
    message(FATAL_ERROR "cmake/Subsystems.cmake: ${folder}/ has sources but no line; add "
                        "padshelf_subsystem(${folder} USES <the folders it includes>) below those folders")
  endif()
endforeach()

# Every subsystem, for the front end and the tests.
add_library(app_subsystems INTERFACE)
list(TRANSFORM PADSHELF_SUBSYSTEMS PREPEND padshelf_ OUTPUT_VARIABLE subsystem_libs)
target_link_libraries(app_subsystems INTERFACE ${subsystem_libs})
