# Console, keyboard, clock, files, window, headless device and key scripts.
find_package(SDL2 REQUIRED)
target_sources(tarvik_platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/clock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/console.cpp
  ${CMAKE_CURRENT_LIST_DIR}/files.cpp
  ${CMAKE_CURRENT_LIST_DIR}/headless_keys.cpp
  ${CMAKE_CURRENT_LIST_DIR}/key_feed.cpp
  ${CMAKE_CURRENT_LIST_DIR}/key_script.cpp
  ${CMAKE_CURRENT_LIST_DIR}/keyboard.cpp
  ${CMAKE_CURRENT_LIST_DIR}/machine.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sdl_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text_screen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/virtual_clock.cpp
)
target_link_libraries(tarvik_platform PRIVATE SDL2::SDL2)
