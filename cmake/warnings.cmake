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
