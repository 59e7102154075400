# A .deb of the game as Debian's policy wants it (lintian-clean): the game in
# /usr/games, its manual page, a machine-readable copyright file and a
# changelog, dependencies from the libraries it links. Only the game is
# packaged; pomuru-sim and pomuru-bench are developers' tools.
#
# Whoever publishes the package names themselves in POMURU_PACKAGE_MAINTAINER
# (and the game's web page in POMURU_HOMEPAGE_URL); the defaults are reserved
# example addresses that stand in until then.
set(POMURU_PACKAGE_MAINTAINER "The POMURU PROJECT developers <maintainers@pomuru.example>"
  CACHE STRING "Maintainer of the .deb, as \"Name <address>\"")

set(CPACK_PACKAGE_NAME pomuru)
set(CPACK_PACKAGE_VENDOR "The POMURU PROJECT developers")
set(CPACK_PACKAGE_CONTACT "${POMURU_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "psychic examination action game: deflect and erase the bouncing balls")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${POMURU_HOMEPAGE_URL}")
# A native package: the game's own build makes it, so the game's changelog
# is the package's, /usr/share/doc/pomuru/changelog.gz.
set(CPACK_DEBIAN_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The Japanese glyphs and the English menus' face: the linker cannot see a font.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic, fonts-dejavu-core")
set(CPACK_STRIP_FILES ON)
# The extended description; CPack puts the summary before it and indents it.
set(CPACK_PACKAGE_DESCRIPTION "The graduation examination of a school for psychic powers, a small desktop
game that speaks Japanese or English, as the desktop's language or the
player's choice says. One or two bouncing balls, the Pomuru (ポムル), fly
above the examinee: keep them off by deflecting them once the
P.K. gauge is full, and erase them once the DEL gauge is full to pass the
level.

Seven levels add a second ball, a sinking ceiling and a poison bug that
must be squashed with a low ball; passing the last one earns the
graduation certificate. Played with the mouse or the keyboard.")
# Directories 0755 and files 0644 whatever the builder's umask.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The manual page, compressed as Debian installs manual pages.
set(packaging_out ${PROJECT_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${packaging_out})
find_program(GZIP_EXECUTABLE gzip REQUIRED)
add_custom_command(OUTPUT ${packaging_out}/pomuru.6.gz
  COMMAND ${GZIP_EXECUTABLE} -9n -c ${PROJECT_SOURCE_DIR}/docs/pomuru.6 > ${packaging_out}/pomuru.6.gz
  DEPENDS ${PROJECT_SOURCE_DIR}/docs/pomuru.6
  COMMENT "Compressing the manual page")

# The copyright file in the machine-readable format, its license text taken
# from LICENSE, and the changelog.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE license)
string(REGEX REPLACE "^.*\n\n(Permission)" "\\1" license "${license}")
string(STRIP "${license}" license)
string(REPLACE "\n\n" "\n.\n" license "${license}")
string(REPLACE "\n" "\n " POMURU_LICENSE_TEXT " ${license}")
configure_file(${PROJECT_SOURCE_DIR}/packaging/copyright.in ${packaging_out}/copyright @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${packaging_out}/changelog @ONLY)
add_custom_command(OUTPUT ${packaging_out}/changelog.gz
  COMMAND ${GZIP_EXECUTABLE} -9n -c ${packaging_out}/changelog > ${packaging_out}/changelog.gz
  DEPENDS ${packaging_out}/changelog
  COMMENT "Compressing the changelog")
add_custom_target(pomuru_package_files ALL
  DEPENDS ${packaging_out}/pomuru.6.gz ${packaging_out}/changelog.gz)

install(FILES ${packaging_out}/pomuru.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${packaging_out}/copyright ${packaging_out}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
include(CPack)
