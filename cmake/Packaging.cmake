# Where the game installs, and its Debian package.
#
# The program and its cue files live together in a private folder, as they do
# in the build tree: the game reads its cues from the folder of its real file.
# bin/quadrelle is a relative link to the program, so the installed tree can be
# moved, unpacked elsewhere or installed with any prefix.
include(GNUInstallDirs)

# The reverse-DNS id that names the desktop entry, the icon and the metainfo;
# main.cpp gives the same one to Qt as the desktop file name.
set(QUADRELLE_APP_ID io.github.quadrelle.Quadrelle)
set(QUADRELLE_HOMEPAGE https://github.com/quadrelle/quadrelle)
set(QUADRELLE_MAINTAINER "Quadrelle developers <quadrelle@users.noreply.github.com>")

set(QUADRELLE_INSTALL_PROGRAMDIR ${CMAKE_INSTALL_LIBDIR}/quadrelle)

install(TARGETS quadrelle RUNTIME DESTINATION ${QUADRELLE_INSTALL_PROGRAMDIR})

# sound/ names the cue files it makes.
if(NOT QUADRELLE_CUE_FILES)
    message(FATAL_ERROR "QUADRELLE_CUE_FILES names no cue files to install")
endif()
install(FILES ${QUADRELLE_CUE_FILES} DESTINATION ${QUADRELLE_INSTALL_PROGRAMDIR})

# The link is made once here and installed as a link.
file(RELATIVE_PATH link_target ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_LIBDIR}/quadrelle/quadrelle)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/install-link)
file(CREATE_LINK ${link_target} ${CMAKE_BINARY_DIR}/install-link/quadrelle SYMBOLIC)
install(FILES ${CMAKE_BINARY_DIR}/install-link/quadrelle DESTINATION ${CMAKE_INSTALL_BINDIR})

# cpack in the build directory makes quadrelle_VERSION_ARCH.deb.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quadrelle)
set(CPACK_PACKAGE_VENDOR "The Quadrelle developers")
set(CPACK_PACKAGE_CONTACT ${QUADRELLE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY ${PROJECT_DESCRIPTION})
# The long description keeps Debian's lines of under 80 characters.
set(CPACK_PACKAGE_DESCRIPTION [[
Four coloured panels sit on black. The game lights a sequence of them, one
after another, each with a tone of its own, and the player repeats it with the
mouse. Every correct repetition makes the sequence one longer; a wrong press
shows the panel that was wanted and starts a new game.]])
set(CPACK_PACKAGE_HOMEPAGE_URL ${QUADRELLE_HOMEPAGE})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${QUADRELLE_MAINTAINER})
# The libraries the program links come from dpkg-shlibdeps. Qt loads its
# platform plugins at run time, so they are named here: without them no window
# opens. A sound server, Qt's Wayland plugin and the label's font are
# recommended: the game runs without them, silently, under X, in another font.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "pulseaudio | pipewire-pulse, qt6-wayland, fonts-liberation2")
include(CPack)
