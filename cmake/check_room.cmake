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
      string(REGEX REPLACE "/${ROOM}$" "" source_dir ${ROOM_DIR})
      file(RELATIVE_PATH shown ${source_dir} ${file})
      string(REPLACE ";" ", " allowed "${REACHES}")
      string(APPEND faults "\n  src/${shown}: ${line} (room ${ROOM} may include only ${allowed})")
    endif()
  endforeach()
endforeach()
if(faults)
  message(FATAL_ERROR "A room includes a header of a room above it:${faults}")
endif()
file(WRITE ${STAMP} "")
