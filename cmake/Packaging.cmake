# Where the game installs. The Debian package in debian/ installs the same
# tree, with the folders it passes here.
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

set(QUADRELLE_INSTALL_PROGRAMDIR ${CMAKE_INSTALL_LIBDIR}/quadrelle CACHE STRING
    "Folder of the program and its cue files, relative to the prefix")
set(QUADRELLE_INSTALL_COMMANDDIR ${CMAKE_INSTALL_BINDIR} CACHE STRING
    "Folder of the command, a link to the program, relative to the prefix")

install(TARGETS quadrelle RUNTIME DESTINATION ${QUADRELLE_INSTALL_PROGRAMDIR})

# sound/ names the cue files it makes.
if(NOT QUADRELLE_CUE_FILES)
    message(FATAL_ERROR "QUADRELLE_CUE_FILES names no cue files to install")
endif()
install(FILES ${QUADRELLE_CUE_FILES} DESTINATION ${QUADRELLE_INSTALL_PROGRAMDIR})

# The link is made once here and installed as a link.
file(RELATIVE_PATH command_target ${CMAKE_INSTALL_PREFIX}/${QUADRELLE_INSTALL_COMMANDDIR}
     ${CMAKE_INSTALL_PREFIX}/${QUADRELLE_INSTALL_PROGRAMDIR}/quadrelle)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/install-link)
file(CREATE_LINK ${command_target} ${CMAKE_BINARY_DIR}/install-link/quadrelle SYMBOLIC)
install(FILES ${CMAKE_BINARY_DIR}/install-link/quadrelle DESTINATION ${QUADRELLE_INSTALL_COMMANDDIR})
