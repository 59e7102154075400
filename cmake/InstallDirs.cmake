# Where an install puts the game: the directories of GNUInstallDirs
# (CMAKE_INSTALL_BINDIR, CMAKE_INSTALL_DATADIR, CMAKE_INSTALL_MANDIR,
# CMAKE_INSTALL_DOCDIR …), except that Debian keeps games apart from other
# programs, in games/ beside bin/ (/usr/games, /usr/local/games). The game's
# own data, its default cues, stays in share/pomuru/.
#
#   POMURU_INSTALL_BINDIR        the game's directory, relative to the prefix
#   POMURU_INSTALL_DATADIR       the game's data directory, relative to the prefix
#   POMURU_INSTALL_LIBEXECDIR    where its cue player goes, relative to the prefix
#   POMURU_INSTALL_FULL_BINDIR   the same three as absolute paths
#   POMURU_INSTALL_FULL_DATADIR
#   POMURU_INSTALL_FULL_LIBEXECDIR
#   POMURU_DATADIR_FROM_BINDIR   the data directory seen from the game's
#                                directory, e.g. ../share/pomuru: the same
#                                under any prefix the install is moved to
#   POMURU_LIBEXECDIR_FROM_BINDIR  the cue player's directory, likewise
#   POMURU_DOCDIR_FROM_BINDIR    CMAKE_INSTALL_DOCDIR (the copyright file's
#                                directory), likewise
include(GNUInstallDirs)

option(POMURU_GAMES_LAYOUT "Install the game into games/ (/usr/games), as Debian does for games; OFF: into CMAKE_INSTALL_BINDIR" ON)
if(POMURU_GAMES_LAYOUT)
  set(POMURU_INSTALL_BINDIR games)
else()
  set(POMURU_INSTALL_BINDIR ${CMAKE_INSTALL_BINDIR})
endif()
set(POMURU_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/pomuru)
set(POMURU_INSTALL_LIBEXECDIR ${CMAKE_INSTALL_LIBEXECDIR}/pomuru)

foreach(dir BINDIR DATADIR LIBEXECDIR)
  if(IS_ABSOLUTE "${POMURU_INSTALL_${dir}}")
    set(POMURU_INSTALL_FULL_${dir} "${POMURU_INSTALL_${dir}}")
  else()
    set(POMURU_INSTALL_FULL_${dir} "${CMAKE_INSTALL_PREFIX}/${POMURU_INSTALL_${dir}}")
  endif()
endforeach()
file(RELATIVE_PATH POMURU_DATADIR_FROM_BINDIR "${POMURU_INSTALL_FULL_BINDIR}" "${POMURU_INSTALL_FULL_DATADIR}")
file(RELATIVE_PATH POMURU_LIBEXECDIR_FROM_BINDIR "${POMURU_INSTALL_FULL_BINDIR}" "${POMURU_INSTALL_FULL_LIBEXECDIR}")
file(RELATIVE_PATH POMURU_DOCDIR_FROM_BINDIR "${POMURU_INSTALL_FULL_BINDIR}" "${CMAKE_INSTALL_FULL_DOCDIR}")
