# Tests of the graphics part of the emulated PC.
tarvik_add_test(graphics_test LABEL unit
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/graphics_state_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/graphics_colors_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/graphics_primitives_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/graphics_fill_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/graphics_text_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/graphics_images_test.cpp
  LIBS tarvik_platform)
