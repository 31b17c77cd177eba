# Tests of the machine part of the emulated PC.
tarvik_add_test(machine_test LABEL unit
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/clock_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/console_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/files_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/headless_keys_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/key_script_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/picture_scaler_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sdl_key_map_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/terminal_text_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/text_mode_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/units_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/window_scale_test.cpp
  LIBS tarvik_platform)
find_package(SDL2 REQUIRED)
target_link_libraries(machine_test PRIVATE SDL2::SDL2)

# The real window under Xvfb, driven by xdotool through window_driver.sh.
add_executable(window_probe ${CMAKE_CURRENT_LIST_DIR}/window_probe.cpp)
target_link_libraries(window_probe PRIVATE tarvik_platform tarvik_warnings)
tarvik_add_test(window_test LABEL window
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/window_test.cpp
  LIBS tarvik_platform)
target_compile_definitions(window_test PRIVATE WINDOW_PROBE_BINARY="$<TARGET_FILE:window_probe>")
add_dependencies(window_test window_probe)
