# The Debian package: `cpack -G DEB` in a build folder makes labels_VERSION_ARCH.deb from
# what `cmake --install` puts under /usr. Debian links every program dynamically, so the
# package comes from a build with LABELS_STATIC_PROGRAMS=OFF (the preset "package"); cpack
# refuses a build with static programs. Its runtime dependencies (libc, terminfo, the C++
# library, cairo, fontconfig, pugixml and the rest) are found by dpkg-shlibdeps from the
# programs themselves; labpdf's font is named here, and the gLabels templates and a viewer
# suggested.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME labels)
set(CPACK_PACKAGE_VENDOR "the label suite")
set(CPACK_PACKAGE_CONTACT "${LABELS_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${LABELS_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${LABELS_HOMEPAGE}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "mailing lists and address labels on the text terminal")
set(CPACK_PACKAGE_DESCRIPTION
    "An operator keeps name-and-address lists, types records on a form screen,\n"
    "prints address labels (two across on continuous label stock, ESC/P, or one\n"
    "per cell on sheet labels: Avery and the gLabels templates) and a paged\n"
    "mailing-list report with city and zip summaries, sorts a list by zip and\n"
    "creates new lists, all from one menu on an 80x25 terminal. Print jobs become\n"
    "PDF documents or PNG images (labpdf); lists go out and come in as CSV and\n"
    "vCard, and are searched and checked (lablist).")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# DejaVu Sans Mono and Sans for every page, DejaVu Serif and the italic faces for letters;
# the libraries (cairo, Pango, md4c, ...) come from dpkg-shlibdeps; cups-client for the
# cups:QUEUE printer (lp). libzip and libxlsxwriter, which lablist loads only for a
# spreadsheet, are named here: dpkg-shlibdeps sees only what a program links.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-dejavu-extra, libzip4, libxlsxwriter4")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "man-db, glabels-data, xdg-utils, cups-client")
set(LABELS_PACKAGE_STATIC ${LABELS_STATIC_PROGRAMS})
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian_package_check.cmake.in
               ${CMAKE_BINARY_DIR}/debian_package_check.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/debian_package_check.cmake)
include(CPack)
