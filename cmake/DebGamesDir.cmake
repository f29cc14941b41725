# Run by CPack on the staged tree before it builds the .deb: the app moves to usr/games (Debian's
# place for games) and usr/bin/padshelf becomes a relative link to it.
foreach(stage ${CPACK_TEMPORARY_INSTALL_DIRECTORY} ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/${CPACK_PACKAGING_INSTALL_PREFIX})
  if(EXISTS "${stage}/usr/bin/padshelf" AND NOT IS_SYMLINK "${stage}/usr/bin/padshelf")
    file(MAKE_DIRECTORY "${stage}/usr/games")
    file(RENAME "${stage}/usr/bin/padshelf" "${stage}/usr/games/padshelf")
    file(CREATE_LINK ../games/padshelf "${stage}/usr/bin/padshelf" SYMBOLIC)
  endif()
endforeach()
