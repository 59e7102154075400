# A .deb of the game whose dependencies come from the libraries it links.
set(CPACK_PACKAGE_NAME pomuru)
set(CPACK_PACKAGE_VENDOR "POMURU PROJECT")
set(CPACK_PACKAGE_CONTACT "POMURU PROJECT <pomuru@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Psychic examination action game: deflect and erase the bouncing balls")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The Japanese glyphs: the linker cannot see a font.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic")
set(CPACK_STRIP_FILES ON)
include(CPack)
