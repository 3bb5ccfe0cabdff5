# Installing Frontline the way Linux games are installed, and packing it as a .deb.
#
# The game reads its data files from its working directory, so the install keeps them together
# in one folder and puts a small launcher on the PATH that changes into that folder and starts
# the game. Layout under the prefix:
#   bin/frontline                     the launcher (sh), which finds the rest relative to itself
#   lib/frontline/frontline           the executable (machine code, so under lib/)
#   share/frontline/                  the pictures, the font and the music (the same on every
#                                     machine, so under share/); the game's working directory
#   share/applications/frontline.desktop, share/icons/hicolor/<size>/apps/frontline.png
#   share/man/man6/frontline.6, share/doc/frontline/{copyright,LICENSE-font.txt}
# The folders are fixed rather than taken from GNUInstallDirs because the launcher knows them:
# with every path relative to the launcher, `cmake --install build --prefix P` works for any P
# given at install time, and the installed tree still works after it is moved as a whole.
#
# Included from the root CMakeLists.txt after the frontline target and FRONTLINE_ASSETS exist.

set(FRONTLINE_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)
set(FRONTLINE_CONTACT "Frontline developers <maintainers@users.noreply.c-seed-145fdff8.example>")
set(FRONTLINE_INSTALL_LIBDIR lib/frontline)
set(FRONTLINE_INSTALL_DATADIR share/frontline)
set(FRONTLINE_INSTALL_DOCDIR share/doc/frontline)

install(TARGETS frontline RUNTIME DESTINATION ${FRONTLINE_INSTALL_LIBDIR})
install(FILES ${FRONTLINE_ASSETS} DESTINATION ${FRONTLINE_INSTALL_DATADIR})
install(PROGRAMS ${FRONTLINE_PACKAGING_DIR}/frontline.sh DESTINATION bin RENAME frontline)

# Desktop menu entry and its icon (drawn by tools/art) at the sizes the art tools make.
install(FILES ${FRONTLINE_PACKAGING_DIR}/frontline.desktop DESTINATION share/applications)
install(FILES ${CMAKE_SOURCE_DIR}/assets/icon/frontline.png
        DESTINATION share/icons/hicolor/256x256/apps)
install(FILES ${CMAKE_SOURCE_DIR}/assets/icon/frontline-48.png
        DESTINATION share/icons/hicolor/48x48/apps RENAME frontline.png)

# The man page carries the version, so it is filled in at configure time.
string(TIMESTAMP FRONTLINE_MAN_DATE "%Y-%m-%d" UTC)
configure_file(${FRONTLINE_PACKAGING_DIR}/frontline.6.in ${CMAKE_BINARY_DIR}/packaging/frontline.6 @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/frontline.6 DESTINATION share/man/man6)

# The copyright file: our own part, then the font's stanza taken from the licence file that
# came with the font, so the two never disagree.
file(READ ${CMAKE_SOURCE_DIR}/assets/LICENSE-font.txt FRONTLINE_FONT_LICENSE)
string(REGEX MATCH "Files: \\*\n[^\n]*(\n[^\n]+)*" FRONTLINE_FONT_STANZA "${FRONTLINE_FONT_LICENSE}")
if(NOT FRONTLINE_FONT_STANZA)
  message(FATAL_ERROR "assets/LICENSE-font.txt has no \"Files: *\" stanza for the font")
endif()
string(REPLACE "Files: *" "Files: usr/share/frontline/tt0282m_.ttf"
       FRONTLINE_FONT_STANZA "${FRONTLINE_FONT_STANZA}")
configure_file(${FRONTLINE_PACKAGING_DIR}/copyright.in ${CMAKE_BINARY_DIR}/packaging/copyright @ONLY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/LICENSE-font.txt)
install(FILES ${CMAKE_BINARY_DIR}/packaging/copyright ${CMAKE_SOURCE_DIR}/assets/LICENSE-font.txt
        DESTINATION ${FRONTLINE_INSTALL_DOCDIR})

# Debian package: `cpack -G DEB` in the build tree makes frontline_<version>_<arch>.deb, which
# installs under /usr and pulls in Debian's Allegro runtime packages.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME frontline)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Frontline developers")
set(CPACK_PACKAGE_CONTACT "${FRONTLINE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "single-player lane battle game")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
# The long description; dpkg shows CPACK_PACKAGE_DESCRIPTION_SUMMARY as its first line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Your base stands on the left of the battlefield, the computer's on the right,
and one lane joins them. Buy sword fighters, archers and healers with the
mouse, watch them march and fight, and bring the enemy base down before the
computer does the same to yours.
.
Start it from the desktop menu (Games) or with the command frontline.")
# Named outright: these are the Allegro libraries the game links (the font add-on lives in
# liballegro5.2). dpkg-shlibdeps, where present, adds the C and C++ runtimes as well.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "liballegro5.2 (>= 2:5.2.8), liballegro-image5.2 (>= 2:5.2.8), liballegro-ttf5.2 (>= 2:5.2.8), liballegro-audio5.2 (>= 2:5.2.8), liballegro-acodec5.2 (>= 2:5.2.8)")
find_program(FRONTLINE_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(FRONTLINE_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()
include(CPack)
