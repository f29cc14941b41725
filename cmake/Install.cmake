# Installing padshelf as a Linux application (GNUInstallDirs: `cmake --install build [--prefix P]`, or
# `make install DESTDIR=...`) and packing the installed tree as a .deb (`cpack -G DEB` in the build
# folder). The binaries install from their own folders; this file installs the rest.
include(GNUInstallDirs)

set(PADSHELF_APP_ID io.github.padshelf.Padshelf)
# The date of the release PROJECT_VERSION names; data/debian/changelog.in gives it too.
set(PADSHELF_RELEASE_DATE 2027-01-04)
set(PADSHELF_MAINTAINER "The padshelf maintainers <maintainers@users.noreply.c-seed-5a926ee8.example>")
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The installed binary looks for its assets at this path from its own folder (desktop/App.cpp).
file(RELATIVE_PATH PADSHELF_INSTALLED_ASSETS "${CMAKE_INSTALL_FULL_BINDIR}"
     "${CMAKE_INSTALL_FULL_DATADIR}/padshelf")

install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/padshelf)
install(FILES ${PROJECT_SOURCE_DIR}/data/${PADSHELF_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${PROJECT_SOURCE_DIR}/data/${PADSHELF_APP_ID}.metainfo.xml.in
               ${PROJECT_BINARY_DIR}/data/${PADSHELF_APP_ID}.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/data/${PADSHELF_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# PNG icons from tools/make_art.py; the scalable one is drawn by hand.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${PROJECT_SOURCE_DIR}/data/${PADSHELF_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# Manual pages and the Debian changelog are installed compressed, as Debian's policy asks (gzip -9n:
# no name or time stamp, so the same input gives the same file).
find_program(PADSHELF_GZIP gzip)
configure_file(${PROJECT_SOURCE_DIR}/data/debian/changelog.in ${PROJECT_BINARY_DIR}/data/changelog @ONLY)
set(compressed)
foreach(source man/padshelf.1 man/padshelf-check.1 data/changelog)
  get_filename_component(name ${source} NAME)
  if(source STREQUAL "data/changelog")
    set(input ${PROJECT_BINARY_DIR}/${source})
  else()
    set(input ${PROJECT_SOURCE_DIR}/${source})
  endif()
  if(PADSHELF_GZIP)
    set(output ${PROJECT_BINARY_DIR}/data/gz/${name}.gz)
    add_custom_command(OUTPUT ${output}
                       COMMAND ${CMAKE_COMMAND} -E copy ${input} ${PROJECT_BINARY_DIR}/data/gz/${name}
                       COMMAND ${PADSHELF_GZIP} -9nf ${PROJECT_BINARY_DIR}/data/gz/${name}
                       DEPENDS ${input} VERBATIM)
    list(APPEND compressed ${output})
  else()
    set(output ${input})
  endif()
  if(name MATCHES "\\.1$")
    install(FILES ${output} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  else()
    install(FILES ${output} DESTINATION ${CMAKE_INSTALL_DOCDIR})
  endif()
endforeach()
add_custom_target(padshelf_install_files ALL DEPENDS ${compressed})
install(FILES ${PROJECT_SOURCE_DIR}/data/debian/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The .deb: what it depends on comes from dpkg-shlibdeps over the installed binaries; SDL_mixer is
# opened at run time (desktop/Audio.cpp), so it is only recommended, as are the fonts and xdg-open.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME padshelf)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${PADSHELF_MAINTAINER}")
set(CPACK_PACKAGE_VENDOR "The padshelf maintainers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "catalogue of gamepad games, VR apps and emulators")
set(CPACK_PACKAGE_DESCRIPTION
    "padshelf shows a catalogue of games that play well with a gamepad, of VR apps
and of emulators, with video tutorials. The catalogue arrives as a
remote-configuration document, is kept for offline starts, and is browsed by
category, sorted, shuffled, filtered and searched with a gamepad alone.
.
The package also holds padshelf-check, which checks a catalogue document
before it is published.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${PADSHELF_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://github.com/padshelf/padshelf")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libcurl is opened at run time on the first download (platform/CurlLibrary.cpp), so shlibdeps cannot
# see it: it is named here.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libcurl4 (>= 7.80)")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libsdl2-mixer-2.0-0, fonts-noto-core, fonts-noto-cjk, xdg-utils")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# Debian keeps games in /usr/games: the package moves the app there and leaves /usr/bin/padshelf as a
# link to it (the app finds /usr/share/padshelf from either folder).
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/DebGamesDir.cmake)
include(CPack)
