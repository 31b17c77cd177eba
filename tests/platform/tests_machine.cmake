# Tests of the machine part of the emulated PC.
tarvik_add_test(machine_test LABEL unit
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/clock_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/command_line_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/console_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/files_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/headless_keys_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/key_script_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sdl_key_map_test.cpp
  LIBS tarvik_platform)
find_package(SDL2 REQUIRED)
target_link_libraries(machine_test PRIVATE SDL2::SDL2)
