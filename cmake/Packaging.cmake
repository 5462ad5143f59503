# Where the game installs, and its Debian package.
#
# The program and its cue files live together in a private folder, as they do
# in the build tree: the game reads its cues from the folder of its real file.
# The command is a relative link to the program, so the installed tree can be
# moved, unpacked elsewhere or installed with any prefix: bin/quadrelle in a
# prefix of one's own (cmake --install), games/quadrelle, Debian's place for
# games, in the Debian package.
include(GNUInstallDirs)

# The reverse-DNS id that names the desktop entry, the icon and the metainfo;
# main.cpp gives the same one to Qt as the desktop file name.
set(QUADRELLE_APP_ID io.github.quadrelle.Quadrelle)
set(QUADRELLE_HOMEPAGE https://github.com/quadrelle/quadrelle)
set(QUADRELLE_MAINTAINER "Quadrelle developers <quadrelle@users.noreply.github.com>")

set(QUADRELLE_INSTALL_PROGRAMDIR ${CMAKE_INSTALL_LIBDIR}/quadrelle)

# What both installs hold is the component "game"; the link in bin/ is
# "command", and what only the package holds is "package", which cmake
# --install leaves out unless asked for it.
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME game)

install(TARGETS quadrelle RUNTIME DESTINATION ${QUADRELLE_INSTALL_PROGRAMDIR})

# sound/ names the cue files it makes.
if(NOT QUADRELLE_CUE_FILES)
    message(FATAL_ERROR "QUADRELLE_CUE_FILES names no cue files to install")
endif()
install(FILES ${QUADRELLE_CUE_FILES} DESTINATION ${QUADRELLE_INSTALL_PROGRAMDIR})

# The links are made once here and installed as links.
function(quadrelle_install_link folder)
    file(RELATIVE_PATH target ${CMAKE_INSTALL_PREFIX}/${folder}
         ${CMAKE_INSTALL_PREFIX}/${QUADRELLE_INSTALL_PROGRAMDIR}/quadrelle)
    set(link ${CMAKE_BINARY_DIR}/install-link/${folder}/quadrelle)
    file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/install-link/${folder})
    file(CREATE_LINK ${target} ${link} SYMBOLIC)
    install(FILES ${link} DESTINATION ${folder} ${ARGN})
endfunction()
quadrelle_install_link(${CMAKE_INSTALL_BINDIR} COMPONENT command)
quadrelle_install_link(games COMPONENT package EXCLUDE_FROM_ALL)

# cpack in the build directory makes quadrelle_VERSION-RELEASE_ARCH.deb, of
# the components game and package.
set(CPACK_GENERATOR DEB)
set(CPACK_INSTALL_CMAKE_PROJECTS
    ${CMAKE_BINARY_DIR} ${PROJECT_NAME} game /
    ${CMAKE_BINARY_DIR} ${PROJECT_NAME} package /)
set(CPACK_PACKAGE_NAME quadrelle)
set(CPACK_PACKAGE_VENDOR "The Quadrelle developers")
set(CPACK_PACKAGE_CONTACT ${QUADRELLE_MAINTAINER})
# Debian's synopsis starts without an article.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "memory game of four coloured panels")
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
# The first packaging of each version; data/changelog.Debian tells its story.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(QUADRELLE_DEB_VERSION ${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${QUADRELLE_MAINTAINER})
# The libraries the program links come from dpkg-shlibdeps. Qt loads its
# platform plugins at run time, so they are named here: without them no window
# opens. A sound server, Qt's Wayland plugin, the label's font and Qt's own
# translations are recommended: the game runs without them, silently, under
# X, in another font, with Qt's buttons in English.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "pulseaudio | pipewire-pulse, qt6-wayland, fonts-liberation2, qt6-translations-l10n")
include(CPack)
