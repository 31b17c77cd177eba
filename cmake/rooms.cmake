# The rooms of src/: one library each, linked one way.
#
# TARVIK_ROOMS lists every room, lowest first (set before the first room is declared).
#
# tarvik_room(NAME [STATIC] [DEPENDS room...] [SOURCES file...])
# declares the library tarvik_NAME from src/NAME/ and links the rooms it stands on (STATIC: a
# static library whose sources are added afterwards with target_sources). A room may
# name only rooms declared before it, so the links cannot form a circle. A room without sources
# yet is an interface library, so that the rooms above can already name it.
#
# The build checks every header and source file under src/NAME/: an include of another room
# ("orbit/propagation.h") must name the room itself or one it stands on, directly or through
# the rooms below. The check runs again whenever a file of the room changes.

function(tarvik_room room)
  cmake_parse_arguments(R "STATIC" "" "DEPENDS;SOURCES" ${ARGN})
  set(reachable ${room})
  get_property(declared GLOBAL PROPERTY TARVIK_ROOMS_DECLARED)
  foreach(dep IN LISTS R_DEPENDS)
    if(NOT dep IN_LIST declared)
      message(FATAL_ERROR "room ${room} stands on ${dep}, which is not declared before it")
    endif()
    get_property(dep_reachable GLOBAL PROPERTY TARVIK_ROOM_REACHES_${dep})
    list(APPEND reachable ${dep_reachable})
  endforeach()
  list(REMOVE_DUPLICATES reachable)
  set_property(GLOBAL PROPERTY TARVIK_ROOM_REACHES_${room} ${reachable})
  set_property(GLOBAL APPEND PROPERTY TARVIK_ROOMS_DECLARED ${room})

  set(target tarvik_${room})
  list(TRANSFORM R_DEPENDS PREPEND tarvik_ OUTPUT_VARIABLE dep_targets)
  if(R_SOURCES OR R_STATIC)
    add_library(${target} STATIC ${R_SOURCES})
    target_link_libraries(${target} PUBLIC ${dep_targets} tarvik_warnings)
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  else()
    add_library(${target} INTERFACE)
    target_link_libraries(${target} INTERFACE ${dep_targets})
  endif()

  set(room_dir ${PROJECT_SOURCE_DIR}/src/${room})
  file(GLOB_RECURSE room_files CONFIGURE_DEPENDS ${room_dir}/*.h ${room_dir}/*.cpp)
  set(stamp ${CMAKE_BINARY_DIR}/room_checks/${room}.stamp)
  # Lists travel to the script with "," for ";", which a command line would split.
  string(REPLACE ";" "," reaches_arg "${reachable}")
  string(REPLACE ";" "," known_arg "${TARVIK_ROOMS}")
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DROOM=${room} -DREACHES=${reaches_arg} -DKNOWN=${known_arg}
      -DROOM_DIR=${room_dir} -DSTAMP=${stamp} -P ${PROJECT_SOURCE_DIR}/cmake/check_room.cmake
    DEPENDS ${room_files} ${PROJECT_SOURCE_DIR}/cmake/check_room.cmake
    COMMENT "Checking the includes of room ${room}"
    VERBATIM)
  add_custom_target(${target}_includes ALL DEPENDS ${stamp})
  add_dependencies(${target} ${target}_includes)
endfunction()
