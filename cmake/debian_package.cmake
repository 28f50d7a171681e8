# The Debian package: `cpack -G DEB` in a build folder makes labels_VERSION_ARCH.deb from
# what `cmake --install` puts under /usr. Its runtime dependencies (libc, ncurses, the C++
# library, cairo, fontconfig, pugixml) are found by dpkg-shlibdeps from the programs
# themselves; labpdf's font is named here, and the gLabels templates and a viewer suggested.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME labels)
set(CPACK_PACKAGE_VENDOR "the label suite")
set(CPACK_PACKAGE_CONTACT "label suite maintainers <labels@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "mailing lists and address labels on the text terminal")
set(CPACK_PACKAGE_DESCRIPTION
    "An operator keeps name-and-address lists, types records on a form screen, prints address\n"
    "labels two across on continuous label stock (ESC/P), prints a paged mailing-list report\n"
    "with city and zip summaries, sorts a list by zip and creates new lists, all from one\n"
    "menu on an 80x25 terminal.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "man-db, glabels-data, xdg-utils")
include(CPack)
