# Framebuffer, drawing operations, stroked fonts, screenshots.
target_sources(tarvik_platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/framebuffer.cpp
)
