# The rooms of src/: one library each, linked one way.
#
# TARVIK_ROOMS lists every room, lowest first (set before the first room is declared).
#
# tarvik_room(NAME [STATIC] [DEPENDS room...] [SOURCES file...])
# declares the library tarvik_NAME from src/NAME/ (a room inside another room's folder, like
# platform/graphics, is the library tarvik_platform_graphics) and links the rooms it stands on (STATIC: a
# static library whose sources are added afterwards with target_sources). A room may
# name only rooms declared before it, so the links cannot form a circle. A room without sources
# yet is an interface library, so that the rooms above can already name it.
#
# The build checks every header and source file under src/NAME/ (the folders of rooms inside it
# left to their own rooms): an include of another room ("orbit/propagation.h",
# "platform/graphics/graphics.h") must name the room itself or one it stands on, directly or
# through the rooms below. The check runs again whenever a file of the room changes.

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

  string(REPLACE "/" "_" target tarvik_${room})
  set(dep_targets "")
  foreach(dep IN LISTS R_DEPENDS)
    string(REPLACE "/" "_" dep_target tarvik_${dep})
    list(APPEND dep_targets ${dep_target})
  endforeach()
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
  foreach(other IN LISTS TARVIK_ROOMS)
    if(other MATCHES "^${room}/")
      list(FILTER room_files EXCLUDE REGEX "^${PROJECT_SOURCE_DIR}/src/${other}/")
    endif()
  endforeach()
  string(REPLACE "/" "_" stamp_name ${room})
  set(stamp ${CMAKE_BINARY_DIR}/room_checks/${stamp_name}.stamp)
  # Lists travel to the script with "," for ";", which a command line would split.
  string(REPLACE ";" "," reaches_arg "${reachable}")
  string(REPLACE ";" "," known_arg "${TARVIK_ROOMS}")
  string(REPLACE ";" "," files_arg "${room_files}")
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DROOM=${room} -DREACHES=${reaches_arg} -DKNOWN=${known_arg}
      -DROOM_DIR=${room_dir} -DFILES=${files_arg} -DSTAMP=${stamp} -P ${PROJECT_SOURCE_DIR}/cmake/check_room.cmake
    DEPENDS ${room_files} ${PROJECT_SOURCE_DIR}/cmake/check_room.cmake
    COMMENT "Checking the includes of room ${room}"
    VERBATIM)
  add_custom_target(${target}_includes ALL DEPENDS ${stamp})
  add_dependencies(${target} ${target}_includes)
endfunction()
