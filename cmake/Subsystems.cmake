# The app's subsystems: one static library per folder (padshelf_<folder>), each on the engine and the
# platform interfaces. Components of different subsystems call each other through their headers, so
# the libraries may depend on one another in a cycle; CMake repeats them on the link line as needed.
set(PADSHELF_SUBSYSTEMS shell config content catalogue videos more_games list_visibility ads localisation sharing)

set(present_subsystems)
foreach(folder ${PADSHELF_SUBSYSTEMS})
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  if(sources)
    add_library(padshelf_${folder} STATIC ${sources})
    target_include_directories(padshelf_${folder} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(padshelf_${folder} PUBLIC engine platform PRIVATE nlohmann_json::nlohmann_json ICU::uc ICU::i18n)
    list(APPEND present_subsystems padshelf_${folder})
  endif()
endforeach()
foreach(lib ${present_subsystems})
  foreach(other ${present_subsystems})
    if(NOT lib STREQUAL other)
      target_link_libraries(${lib} PUBLIC ${other})
    endif()
  endforeach()
endforeach()

add_library(app_subsystems INTERFACE)
target_link_libraries(app_subsystems INTERFACE ${present_subsystems} engine platform)
