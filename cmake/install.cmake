# What `make install` (cmake --install) puts under the prefix. The program finds its sample set
# in ../share/tarvik from the folder that holds it, so bin/ and share/ keep these names.
option(TARVIK_DEBIAN "Install as the Debian package has it (cmake/package.cmake)" OFF)
set(TARVIK_SAMPLE_SET
  data/tarv.dat data/tarv_lst.dat data/nest.dat data/kep.log data/MWDB3.ALL data/MWDB5.CCI)
set(TARVIK_INSTALL_FOLDERS bin share/tarvik share/man/man1 share/applications
  share/icons/hicolor/scalable/apps share/doc/tarvik)

# Folders that the install makes are written down (in the build tree, beside
# install_manifest.txt), so that uninstalling removes them again and no folder that was there.
install(CODE "set(_tarvik_record \"${CMAKE_BINARY_DIR}/install_folders_made.txt\")
set(_tarvik_folders \"${TARVIK_INSTALL_FOLDERS}\")")
install(CODE [[
  set(_root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
  set(_made "")
  if(EXISTS "${_tarvik_record}")
    file(STRINGS "${_tarvik_record}" _made)
  endif()
  foreach(_folder IN LISTS _tarvik_folders)
    while(NOT _folder STREQUAL "" AND NOT _folder STREQUAL ".")
      if(NOT EXISTS "${_root}/${_folder}")
        list(APPEND _made "${_root}/${_folder}")
      endif()
      get_filename_component(_folder "${_folder}" DIRECTORY)
    endwhile()
  endforeach()
  list(REMOVE_DUPLICATES _made)
  list(JOIN _made "\n" _text)
  file(WRITE "${_tarvik_record}" "${_text}\n")
]])

install(TARGETS tarvik RUNTIME DESTINATION bin)
install(PROGRAMS scripts/fetch-elements DESTINATION bin RENAME tarvik-fetch-elements)
install(FILES ${TARVIK_SAMPLE_SET} DESTINATION share/tarvik)
if(NOT TARVIK_DEBIAN)
  install(FILES docs/tarvik.1 docs/tarvik-fetch-elements.1 DESTINATION share/man/man1)
endif()
install(FILES packaging/tarvik.desktop DESTINATION share/applications)
install(FILES packaging/tarvik.svg DESTINATION share/icons/hicolor/scalable/apps)
install(FILES data/README-coastlines.md data/COASTLINES-LICENSE.txt DESTINATION share/doc/tarvik)

# cmake --build BUILD --target uninstall: removes what the last install from BUILD wrote.
add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DTARVIK_BUILD_DIR=${CMAKE_BINARY_DIR}
    -P ${PROJECT_SOURCE_DIR}/cmake/uninstall.cmake
  COMMENT "Removing what the last install wrote"
  VERBATIM)
