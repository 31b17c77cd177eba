cmake_minimum_required(VERSION 3.25)
# Fails when a file of ROOM includes a header of a room that ROOM does not stand on.
# Arguments: ROOM, REACHES (the rooms it may include) and KNOWN (every room), each separated
# by commas, ROOM_DIR, FILES (the room's files, separated by commas), STAMP.
#
# The room an include names is its first folder, or its first two ("platform/graphics") when
# those name a room.
string(REPLACE "," ";" REACHES "${REACHES}")
string(REPLACE "," ";" KNOWN "${KNOWN}")
string(REPLACE "," ";" files "${FILES}")
# src/, the folder the includes are rooted at: ROOM_DIR less the room's own folders.
string(REGEX REPLACE "/${ROOM}$" "" src_dir "${ROOM_DIR}")
set(faults "")
foreach(file IN LISTS files)
  file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^/\"]+/")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[^\"]*\"([^/\"]+)/.*$" "\\1" included ${line})
    if(line MATCHES "^[^\"]*\"([^/\"]+/[^/\"]+)/")
      if(CMAKE_MATCH_1 IN_LIST KNOWN)
        set(included ${CMAKE_MATCH_1})
      endif()
    endif()
    if(included IN_LIST KNOWN AND NOT included IN_LIST REACHES)
      # The file as an include names it ("platform/graphics/text.cpp") and the include's line
      # number, counted from the line ends before it.
      file(RELATIVE_PATH shown ${src_dir} ${file})
      string(REPLACE ";" ", " allowed "${REACHES}")
      file(READ ${file} text)
      string(FIND "${text}" "${line}" at)
      string(SUBSTRING "${text}" 0 ${at} before)
      string(REGEX MATCHALL "\n" line_ends "${before}")
      list(LENGTH line_ends line_number)
      math(EXPR line_number "${line_number} + 1")
      string(APPEND faults
        "\n  src/${shown}:${line_number}: ${line} (room ${ROOM} may include only ${allowed})")
    endif()
  endforeach()
endforeach()
if(faults)
  message(FATAL_ERROR "A room includes a header of a room it does not stand on:${faults}")
endif()
file(WRITE ${STAMP} "")
