# The printer port, the emulated printer and its paper.
find_program(TARVIK_PBMTOEPSON pbmtoepson)
if(NOT TARVIK_PBMTOEPSON)
  set(TARVIK_PBMTOEPSON "")
endif()
tarvik_add_test(printer_test LABEL unit
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/escp_interpreter_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/escp_pbmtoepson_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/paper_page_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/printed_dump_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/printed_pages_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/printer_port_test.cpp
  LIBS tarvik_platform)
target_compile_definitions(printer_test PRIVATE PBMTOEPSON_BINARY="${TARVIK_PBMTOEPSON}")
