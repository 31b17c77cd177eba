# The printer port and its destinations, the emulated printer with its paper and the ESC/P
# mechanism that prints on it, and PNG files.
target_sources(tarvik_platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/emulated_printer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/escp_interpreter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/paper_page.cpp
  ${CMAKE_CURRENT_LIST_DIR}/png_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/printed_pages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/printer_output.cpp
  ${CMAKE_CURRENT_LIST_DIR}/printer_port.cpp
)
