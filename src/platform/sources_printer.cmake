# The printer: its paper, the ESC/P mechanism that prints on it, and PNG files.
target_sources(tarvik_platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/escp_interpreter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/paper_page.cpp
  ${CMAKE_CURRENT_LIST_DIR}/png_file.cpp
)
