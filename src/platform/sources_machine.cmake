# Console, keyboard, clock, files, window, headless device and key scripts.
find_package(SDL2 REQUIRED)
target_sources(tarvik_platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/clock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/console.cpp
  ${CMAKE_CURRENT_LIST_DIR}/console_screen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/files.cpp
  ${CMAKE_CURRENT_LIST_DIR}/headless_keys.cpp
  ${CMAKE_CURRENT_LIST_DIR}/key_feed.cpp
  ${CMAKE_CURRENT_LIST_DIR}/key_script.cpp
  ${CMAKE_CURRENT_LIST_DIR}/keyboard.cpp
  ${CMAKE_CURRENT_LIST_DIR}/machine.cpp
  ${CMAKE_CURRENT_LIST_DIR}/picture_scaler.cpp
  ${CMAKE_CURRENT_LIST_DIR}/program_folders.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sdl_beep.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sdl_key_map.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sdl_library.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sdl_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text_mode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/terminal_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text_screen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/virtual_clock.cpp
)
# SDL2's headers only: the library is opened at run time when a window opens (sdl_library.h).
target_include_directories(tarvik_platform SYSTEM PRIVATE
  $<TARGET_PROPERTY:SDL2::SDL2,INTERFACE_INCLUDE_DIRECTORIES>)
target_link_libraries(tarvik_platform PRIVATE ${CMAKE_DL_LIBS})
# A program run from its build tree finds the sample set in the source tree.
set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/program_folders.cpp APPEND PROPERTY
  COMPILE_DEFINITIONS TARVIK_SOURCE_DATA_DIR="${PROJECT_SOURCE_DIR}/data")

# The code page 437 console glyphs are compiled in from Debian's console-data fonts.
find_package(ZLIB REQUIRED)
set(TARVIK_CONSOLE_FONT_DIR /usr/share/consolefonts CACHE PATH "Directory of the console .psf.gz fonts")
set(_console_fonts
  ${TARVIK_CONSOLE_FONT_DIR}/default8x16.psf.gz
  ${TARVIK_CONSOLE_FONT_DIR}/cp865-8x14.psf.gz
  ${TARVIK_CONSOLE_FONT_DIR}/cp850-8x14.psf.gz
)
foreach(_file ${_console_fonts})
  if(NOT EXISTS ${_file})
    message(FATAL_ERROR "${_file} is missing: run scripts/install-deps (package console-data)")
  endif()
endforeach()

add_executable(cp437_font_gen ${CMAKE_CURRENT_LIST_DIR}/cp437gen/cp437_font_gen.cpp)
target_link_libraries(cp437_font_gen PRIVATE ZLIB::ZLIB tarvik_warnings)

set(_cp437_tables ${CMAKE_CURRENT_BINARY_DIR}/cp437_font_tables.cpp)
add_custom_command(
  OUTPUT ${_cp437_tables}
  COMMAND cp437_font_gen ${_cp437_tables} ${_console_fonts}
  DEPENDS cp437_font_gen ${_console_fonts}
  COMMENT "Compiling the code page 437 console glyphs"
  VERBATIM)
target_sources(tarvik_platform PRIVATE ${_cp437_tables})
