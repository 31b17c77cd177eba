# The PCX picture kit.
tarvik_add_test(pcx_test LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/pcx_test.cpp
  LIBS tarvik_platform)
