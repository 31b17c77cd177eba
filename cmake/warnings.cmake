# One set of warnings for every target of the project.
add_library(tarvik_warnings INTERFACE)
target_compile_options(tarvik_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion -Wold-style-cast
  -Wdouble-promotion -Wimplicit-fallthrough)
if(TARVIK_WERROR)
  target_compile_options(tarvik_warnings INTERFACE -Werror)
endif()
if(TARVIK_SANITIZE)
  target_compile_options(tarvik_warnings INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(tarvik_warnings INTERFACE -fsanitize=address,undefined)
endif()
# GCC 12 warns of overflows in std::string's operator+ where optimisation across files inlines
# it into the tests: a known false alarm of that compiler, which only the Release build's link
# shows.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(tarvik_warnings INTERFACE -Wno-stringop-overflow -Wno-stringop-overread)
  target_link_options(tarvik_warnings INTERFACE -Wno-stringop-overflow -Wno-stringop-overread)
endif()
