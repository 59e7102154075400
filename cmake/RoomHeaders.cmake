# The game is a house of rooms, each a library. From the bottom up: the log
# categories (app/logging), the desktop (app/platform), the controls and the
# look (app/widgets), the windows (app/windows) and the start-up (app/) on
# top. At the side, reached by the rooms that use them: the rules (exam/),
# the pictures (assets/), the player's settings and language (app/settings,
# for the windows and the start-up) and the sound (sound/, for the game
# itself). A room may include the headers of its own room and of the rooms
# below it, and the build holds it to that: no library is given the project
# root as an include directory. Each shows whoever builds or links it an
# include directory in the build tree with a link to every header it lists,
# under the name the code includes it by ("app/widgets/game_look.h"), and
# nothing else; a header of a room it does not link is not found at all.
# The tests and the bench sit on top of everything and keep the root.
#
# Links, not copies: moc's output includes a header by its own path, the
# rest of the code by its link, and a compiler takes the two for one file
# only when they are one (#pragma once).

# Gives `target` its own headers, as above; call it once the target lists
# all of its sources. Every header must lie in the source tree.
function(pomuru_room_headers target)
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  set(root "${CMAKE_BINARY_DIR}/rooms/${target}")
  file(REMOVE_RECURSE "${root}")
  file(MAKE_DIRECTORY "${root}")
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "\\.h$")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${source_dir}" NORMALIZE OUTPUT_VARIABLE header)
    cmake_path(IS_PREFIX PROJECT_SOURCE_DIR "${header}" NORMALIZE in_tree)
    if(NOT in_tree)
      message(FATAL_ERROR "${target}: header ${header} is not in the source tree")
    endif()
    cmake_path(RELATIVE_PATH header BASE_DIRECTORY "${PROJECT_SOURCE_DIR}" OUTPUT_VARIABLE name)
    cmake_path(GET name PARENT_PATH name_dir)
    file(MAKE_DIRECTORY "${root}/${name_dir}")
    file(CREATE_LINK "${header}" "${root}/${name}" SYMBOLIC)
  endforeach()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE "${root}")
  else()
    target_include_directories(${target} PUBLIC "${root}")
  endif()
endfunction()
