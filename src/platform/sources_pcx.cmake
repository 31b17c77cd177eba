# The PCX picture kit.
target_sources(tarvik_platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/pcx.cpp
)
