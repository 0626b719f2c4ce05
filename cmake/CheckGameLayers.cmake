# cmake -DGAME_DIR=<dir> -P CheckGameLayers.cmake
#
# Reads the "#include "game/<folder>/..." lines of every source under GAME_DIR (the game/ folder)
# and fails when
#   - folders include each other in a circle (directly or through others), or
#   - a folder of the layer order below includes one that stands above it or beside it.
# Folders not in the order (new ones) are held to the first rule only until they get a place.
#
# The order, lowest first: each folder may include only folders before it.
cmake_minimum_required(VERSION 3.20)

set(layer_order framework data publisher promo ads battle ui shop setup)

string(REPLACE ";" " < " order_text "${layer_order}")

if(NOT GAME_DIR OR NOT IS_DIRECTORY "${GAME_DIR}")
  message(FATAL_ERROR "CheckGameLayers: GAME_DIR is not a folder: '${GAME_DIR}'")
endif()

file(GLOB children RELATIVE "${GAME_DIR}" "${GAME_DIR}/*")
set(folders "")
foreach(child ${children})
  if(IS_DIRECTORY "${GAME_DIR}/${child}")
    list(APPEND folders ${child})
  endif()
endforeach()

set(problems "")
foreach(from ${folders})
  set(edges_${from} "")
  file(GLOB_RECURSE sources "${GAME_DIR}/${from}/*.h" "${GAME_DIR}/${from}/*.cpp")
  list(SORT sources)
  foreach(source ${sources})
    file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]+\"game/[^/\"]+/")
    foreach(line ${lines})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+\"game/([^/\"]+)/.*$" "\\1" to "${line}")
      if(to STREQUAL from)
        continue()
      endif()
      list(APPEND edges_${from} ${to})
      list(FIND layer_order ${from} from_rank)
      list(FIND layer_order ${to} to_rank)
      if(from_rank GREATER -1 AND to_rank GREATER -1 AND NOT to_rank LESS from_rank)
        file(RELATIVE_PATH where "${GAME_DIR}" "${source}")
        list(APPEND problems "game/${where} includes game/${to}/ against the layer order (${order_text})")
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES edges_${from})
endforeach()

# A folder is on a circle when it can reach itself along the include edges.
foreach(start ${folders})
  set(reached "")
  set(frontier ${edges_${start}})
  while(frontier)
    list(POP_FRONT frontier next)
    if(next IN_LIST reached)
      continue()
    endif()
    list(APPEND reached ${next})
    if(DEFINED edges_${next})
      list(APPEND frontier ${edges_${next}})
    endif()
  endwhile()
  if(start IN_LIST reached)
    set(back "")
    foreach(to ${edges_${start}})
      list(APPEND back "${start} -> ${to}")
    endforeach()
    string(REPLACE ";" ", " back "${back}")
    list(APPEND problems "include cycle through game/${start} (its includes: ${back})")
  endif()
endforeach()

if(problems)
  string(REPLACE ";" "\n  " text "${problems}")
  message(FATAL_ERROR "game/ folders break their layering:\n  ${text}")
endif()
list(LENGTH folders n)
message(STATUS "game/ layering holds over ${n} folders")
