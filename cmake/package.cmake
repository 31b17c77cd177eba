# make deb: a Debian package made by CPack from the install rules, installing under /usr. The
# Debian documents (copyright, changelog) go in only with TARVIK_DEBIAN, which `make deb` sets.
if(TARVIK_DEBIAN)
  set(_changelog ${CMAKE_BINARY_DIR}/changelog.gz)
  add_custom_command(OUTPUT ${_changelog}
    COMMAND gzip -9nc ${PROJECT_SOURCE_DIR}/packaging/changelog > ${_changelog}
    DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog
    VERBATIM)
  set(_man_pages "")
  foreach(_page tarvik.1 tarvik-fetch-elements.1)
    add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${_page}.gz
      COMMAND gzip -9nc ${PROJECT_SOURCE_DIR}/docs/${_page} > ${CMAKE_BINARY_DIR}/${_page}.gz
      DEPENDS ${PROJECT_SOURCE_DIR}/docs/${_page}
      VERBATIM)
    list(APPEND _man_pages ${CMAKE_BINARY_DIR}/${_page}.gz)
  endforeach()
  add_custom_target(debian_documents ALL DEPENDS ${_changelog} ${_man_pages})
  install(FILES packaging/copyright ${_changelog} DESTINATION share/doc/tarvik)
  install(FILES ${_man_pages} DESTINATION share/man/man1)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarvik)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_OUTPUT_FILE_PREFIX ${PROJECT_SOURCE_DIR})
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CONTACT "Tarvik developers <tarvik@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "real-time satellite tracker on a 16-colour world map")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Tarvik follows up to 16 satellites at once from one ground station on a
 640x480 world map, with a zoomed map, a globe view, pass predictions, time
 stepping, a scan mode and printing to an emulated Epson FX printer. It also
 lists positions and passes on the command line. A sample set of elements,
 a station and two coastline sets come with it (tarvik --init).")
# The libraries the program links come from dpkg-shlibdeps; the window's SDL2 is opened at run
# time (dpkg-shlibdeps cannot see it; SDL_GetTicks64 came with 2.0.18), and the element script
# needs curl.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-2.0-0 (>= 2.0.18), curl")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
