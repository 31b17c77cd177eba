# Console, keyboard, clock, files, window, headless device and key scripts.
target_sources(tarvik_platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/files.cpp
)
