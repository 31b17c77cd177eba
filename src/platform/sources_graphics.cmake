# Framebuffer, drawing operations, stroked fonts, screenshots.
target_sources(tarvik_platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/framebuffer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/graphics_state.cpp
  ${CMAKE_CURRENT_LIST_DIR}/raster.cpp
  ${CMAKE_CURRENT_LIST_DIR}/drawing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fill.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/images.cpp
  ${CMAKE_CURRENT_LIST_DIR}/screenshot.cpp
)

# The stroked fonts are compiled in from Debian's hershey-fonts-data; nothing is read at run time.
set(TARVIK_HERSHEY_DIR /usr/share/hershey-fonts CACHE PATH "Directory of the Hershey .jhf fonts")
set(_hershey_fonts
  HERSHEY_GOTHIC=${TARVIK_HERSHEY_DIR}/gothgbt.jhf
  HERSHEY_SANS_SERIF=${TARVIK_HERSHEY_DIR}/futuram.jhf
  HERSHEY_TRIPLEX=${TARVIK_HERSHEY_DIR}/rowmant.jhf
  HERSHEY_SMALL=${TARVIK_HERSHEY_DIR}/futural.jhf
)
set(_hershey_files)
foreach(_font ${_hershey_fonts})
  string(REGEX REPLACE "^[^=]*=" "" _file ${_font})
  if(NOT EXISTS ${_file})
    message(FATAL_ERROR "${_file} is missing: run scripts/install-deps (package hershey-fonts-data)")
  endif()
  list(APPEND _hershey_files ${_file})
endforeach()

add_executable(hershey_table_gen ${CMAKE_CURRENT_LIST_DIR}/fontgen/hershey_table_gen.cpp)
target_include_directories(hershey_table_gen PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(hershey_table_gen PRIVATE tarvik_warnings)

set(_hershey_tables ${CMAKE_CURRENT_BINARY_DIR}/hershey_tables.cpp)
add_custom_command(
  OUTPUT ${_hershey_tables}
  COMMAND hershey_table_gen ${_hershey_tables} ${_hershey_fonts}
  DEPENDS hershey_table_gen ${_hershey_files}
  COMMENT "Compiling the Hershey stroke tables"
  VERBATIM)
target_sources(tarvik_platform PRIVATE ${_hershey_tables})

find_package(PNG REQUIRED)
target_link_libraries(tarvik_platform PRIVATE PNG::PNG)
