# Installs the build tree under DESTDIR=WORK/root and runs the installed padshelf from `/` (cmake -P).
set(root ${WORK}/root)
set(prefix ${root}/usr/local)
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${root} ${CMAKE_COMMAND} --install ${BUILD_DIR}
                        --prefix /usr/local
                OUTPUT_QUIET RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "install: cmake --install failed (${status}): ${errors}")
endif()

foreach(file bin/padshelf bin/padshelf-check share/padshelf/scenes/main.json share/padshelf/sample/config.json
             share/applications/${APP_ID}.desktop share/metainfo/${APP_ID}.metainfo.xml
             share/icons/hicolor/48x48/apps/${APP_ID}.png share/icons/hicolor/256x256/apps/${APP_ID}.png
             share/icons/hicolor/scalable/apps/${APP_ID}.svg share/doc/padshelf/copyright)
  if(NOT EXISTS ${prefix}/${file})
    message(FATAL_ERROR "install: ${file} is missing from the installed tree ${prefix}")
  endif()
endforeach()
foreach(page padshelf padshelf-check)
  file(GLOB found ${prefix}/share/man/man1/${page}.1*)
  if(NOT found)
    message(FATAL_ERROR "install: the manual page ${page}.1 is missing from ${prefix}/share/man/man1")
  endif()
endforeach()

# The validators, where the machine has them (scripts/setup.sh installs both).
if(DESKTOP_FILE_VALIDATE)
  execute_process(COMMAND ${DESKTOP_FILE_VALIDATE} ${prefix}/share/applications/${APP_ID}.desktop
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0 OR out)
    message(FATAL_ERROR "install: desktop-file-validate: ${out}")
  endif()
endif()
if(APPSTREAMCLI)
  execute_process(COMMAND ${APPSTREAMCLI} validate --no-net --no-color ${prefix}/share/metainfo/${APP_ID}.metainfo.xml
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "install: appstreamcli validate: ${out}")
  endif()
endif()

# From `/`, with nothing of the checkout in its environment, the binary takes the installed assets and
# shows the bundled catalogue.
set(run ${CMAKE_COMMAND} -E env --unset=PADSHELF_ASSETS XDG_CACHE_HOME=${WORK}/cache)
execute_process(COMMAND ${run} ${prefix}/bin/padshelf --version WORKING_DIRECTORY /
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0 OR NOT out MATCHES "assets: ${prefix}/share/padshelf\n")
  message(FATAL_ERROR "install: the installed binary does not take its installed assets:\n${out}")
endif()
file(WRITE ${WORK}/menu.script [[
until shown /Canvas/pantallaPolitica 20
press /Canvas/pantallaPolitica/PolicyAccept
until shown /Canvas/pantallaMenu 10
press /Canvas/pantallaMenu/MenuCatalogue
wait 2
expect count AppGame 45
]])
execute_process(COMMAND ${run} ${prefix}/bin/padshelf --headless --online --data-dir ${WORK}/data
                        --script ${WORK}/menu.script
                WORKING_DIRECTORY / RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "install: the installed binary, started from /, did not show the catalogue (${status}):\n${out}")
endif()
file(REMOVE_RECURSE ${WORK})
