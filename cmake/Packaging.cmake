# Installing Frontline the way Linux games are installed, and packing it as a .deb.
#
# The game reads its data files from its working directory, so the install keeps them together
# in one folder and puts a small launcher on the PATH that changes into that folder and starts
# the game. Three folders, each a cache variable a packager may set (relative to the prefix, or
# absolute); left empty they follow GNUInstallDirs, or the Debian games layout when
# FRONTLINE_DEBIAN_PACKAGE is on:
#
#   variable                     GNUInstallDirs default       Debian games layout
#   FRONTLINE_INSTALL_BINDIR     bin/          (launcher)     games/
#   FRONTLINE_INSTALL_EXECDIR    libexec/frontline/ (game)    libexec/games/frontline/
#   FRONTLINE_INSTALL_DATADIR    share/frontline/   (data)    share/games/frontline/
#
# The desktop entry, AppStream metainfo, icons, man page and documents go where GNUInstallDirs
# says (CMAKE_INSTALL_DATAROOTDIR, _MANDIR, _DOCDIR). The launcher is written at configure time
# with the relative paths from its folder to the other two, so `cmake --install build --prefix P`
# works for any P given at install time, and the installed tree still works after it is moved
# as a whole. (The game's executable sits under libexec/ rather than lib/ because it is a
# program run by the launcher, not a library; lintian agrees.)
#
# FRONTLINE_DEBIAN_PACKAGE also makes the installed font a link to the system's DejaVu Sans Bold
# (the build tree and other installs carry the real file, so the game runs where the font package
# is absent). A distribution's package build sets it and brings its own copyright file,
# changelog and lintian overrides, so the layout leaves ours out: the project's own .deb adds
# them with FRONTLINE_OWN_DEB, which scripts/package sets (it builds the .deb that way, with
# Debian's hardening flags). Any other install carries our copyright file and changelog, the
# game's licence notices.
#
# Included from the root CMakeLists.txt after the frontline target and FRONTLINE_ASSETS exist.

include(GNUInstallDirs)

option(FRONTLINE_DEBIAN_PACKAGE "Install in the Debian games layout, linking the system font" OFF)
option(FRONTLINE_OWN_DEB "The project's own .deb (scripts/package): also install its lintian overrides, and its Debian copyright and changelog in the Debian layout" OFF)
set(FRONTLINE_INSTALL_BINDIR "" CACHE STRING "Folder of the frontline launcher (empty: default)")
set(FRONTLINE_INSTALL_EXECDIR "" CACHE STRING "Folder of the game's executable (empty: default)")
set(FRONTLINE_INSTALL_DATADIR "" CACHE STRING "Folder of the game's data files (empty: default)")
# The game's reverse-DNS id for software centres, from the project's domain.
set(FRONTLINE_APP_ID example.c_seed_145fdff8.frontline)
set(FRONTLINE_HOMEPAGE "https://c-seed-145fdff8.example/frontline/" CACHE STRING
    "The game's web page; the metainfo's screenshots are under its screenshots/ folder")
# The file that fonts-dejavu-core installs and that tt0282m_.ttf is a copy of.
set(FRONTLINE_SYSTEM_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)

if(FRONTLINE_DEBIAN_PACKAGE)
  set(default_bindir games)
  set(default_execdir ${CMAKE_INSTALL_LIBEXECDIR}/games/frontline)
  set(default_datadir ${CMAKE_INSTALL_DATAROOTDIR}/games/frontline)
else()
  set(default_bindir ${CMAKE_INSTALL_BINDIR})
  set(default_execdir ${CMAKE_INSTALL_LIBEXECDIR}/frontline)
  set(default_datadir ${CMAKE_INSTALL_DATAROOTDIR}/frontline)
endif()
foreach(dir BINDIR EXECDIR DATADIR)
  set(FRONTLINE_${dir} "${FRONTLINE_INSTALL_${dir}}")
  if(FRONTLINE_${dir} STREQUAL "")
    string(TOLOWER ${dir} lower)
    set(FRONTLINE_${dir} "${default_${lower}}")
  endif()
  # The launcher quotes these paths in double quotes.
  if(FRONTLINE_${dir} MATCHES "[\"$`\\\\]")
    message(FATAL_ERROR "FRONTLINE_INSTALL_${dir} may not hold \", $, ` or \\: ${FRONTLINE_${dir}}")
  endif()
endforeach()

# What this configuration installs where, for the install test of the build tree
# (tests/desktop/installed_launcher_test.sh), which checks an install of its own against it.
set(font_linked 0)
set(own_docs 1)
set(lintian_overrides 0)
if(FRONTLINE_DEBIAN_PACKAGE)
  set(font_linked 1)
  set(own_docs 0)
endif()
if(FRONTLINE_OWN_DEB)
  set(own_docs 1)
  set(lintian_overrides 1)
endif()
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/generated/install_layout.sh CONTENT [[
# Made by cmake/Packaging.cmake: the folders and files this build tree installs.
LAUNCHER_DIR="@FRONTLINE_BINDIR@"
EXEC_DIR="@FRONTLINE_EXECDIR@"
DATA_DIR="@FRONTLINE_DATADIR@"
FONT_LINKED=@font_linked@
OWN_DOCS=@own_docs@
LINTIAN_OVERRIDES=@lintian_overrides@
]] @ONLY)

set(FRONTLINE_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)
set(FRONTLINE_PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)
set(FRONTLINE_CONTACT "Frontline developers <maintainers@users.noreply.c-seed-145fdff8.example>")

# The launcher reaches the game and its data through paths relative to its own folder ($here),
# unless a folder was given as an absolute path.
function(frontline_launch_path out to)
  if(IS_ABSOLUTE "${to}")
    set(path "${to}")
  elseif(IS_ABSOLUTE "${FRONTLINE_BINDIR}")
    set(path "${CMAKE_INSTALL_PREFIX}/${to}")
    message(WARNING "The launcher folder is absolute, so the launcher names ${path} outright: "
                    "install with this prefix (${CMAKE_INSTALL_PREFIX})")
  else()
    file(RELATIVE_PATH rel "/prefix/${FRONTLINE_BINDIR}" "/prefix/${to}")
    set(path "\$here/${rel}")
  endif()
  set(${out} "${path}" PARENT_SCOPE)
endfunction()
frontline_launch_path(FRONTLINE_LAUNCH_DATADIR "${FRONTLINE_DATADIR}")
frontline_launch_path(FRONTLINE_LAUNCH_EXECDIR "${FRONTLINE_EXECDIR}")
configure_file(${FRONTLINE_PACKAGING_DIR}/frontline.sh.in ${FRONTLINE_PACKAGING_OUT}/frontline @ONLY)

install(TARGETS frontline RUNTIME DESTINATION ${FRONTLINE_EXECDIR})
# A stripped install (CPack's, or `cmake --install --strip`) also drops the compiler's .comment
# and .note sections, as Debian's dh_strip does.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    set(game \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${FRONTLINE_EXECDIR}/frontline\")
    if(IS_ABSOLUTE \"${FRONTLINE_EXECDIR}\")
      set(game \"\$ENV{DESTDIR}${FRONTLINE_EXECDIR}/frontline\")
    endif()
    execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment --remove-section=.note
                    \"\${game}\" RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR \"objcopy could not strip \${game}\")
    endif()
  endif()")
install(PROGRAMS ${FRONTLINE_PACKAGING_OUT}/frontline DESTINATION ${FRONTLINE_BINDIR})

set(FRONTLINE_DATA_FILES ${FRONTLINE_ASSETS})
if(FRONTLINE_DEBIAN_PACKAGE)
  # The font as a link to the system's copy, relative when both sit in the same top folder as
  # Debian asks (/usr/share/games/frontline -> ../../fonts/...).
  list(FILTER FRONTLINE_DATA_FILES EXCLUDE REGEX "/tt0282m_\\.ttf$")
  install(CODE "
    set(dir \"\${CMAKE_INSTALL_PREFIX}/${FRONTLINE_DATADIR}\")
    if(IS_ABSOLUTE \"${FRONTLINE_DATADIR}\")
      set(dir \"${FRONTLINE_DATADIR}\")
    endif()
    string(REGEX MATCH \"^/[^/]+\" top \"\${dir}\")
    set(target \"${FRONTLINE_SYSTEM_FONT}\")
    if(target MATCHES \"^\${top}/\")
      file(RELATIVE_PATH target \"\${dir}\" \"${FRONTLINE_SYSTEM_FONT}\")
    endif()
    file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${dir}\")
    message(STATUS \"Linking: \$ENV{DESTDIR}\${dir}/tt0282m_.ttf -> \${target}\")
    file(CREATE_LINK \"\${target}\" \"\$ENV{DESTDIR}\${dir}/tt0282m_.ttf\" SYMBOLIC)")
endif()
install(FILES ${FRONTLINE_DATA_FILES} DESTINATION ${FRONTLINE_DATADIR})
if(FRONTLINE_OWN_DEB)
  # The lintian tags the package keeps on purpose, each with its reason in the file.
  install(FILES ${FRONTLINE_PACKAGING_DIR}/lintian-overrides
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME frontline)
endif()

# Desktop menu entry, AppStream metainfo for software centres, and the icon at every size that
# tools/art draws (assets/icon/frontline-<size>.png) plus the scalable drawing.
set(FRONTLINE_SHARE ${CMAKE_INSTALL_DATAROOTDIR})
# The desktop entry keeps the name frontline.desktop: desktops match a running window to its
# entry by the window's class, which Allegro sets to the executable's name (appstreamcli
# validate-tree is content with a launchable of that name).
install(FILES ${FRONTLINE_PACKAGING_DIR}/frontline.desktop DESTINATION ${FRONTLINE_SHARE}/applications)
# (The metainfo is filled in below, once the changelog has given its releases.)
install(FILES ${FRONTLINE_PACKAGING_OUT}/${FRONTLINE_APP_ID}.metainfo.xml
        DESTINATION ${FRONTLINE_SHARE}/metainfo)
file(GLOB FRONTLINE_ICONS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/icon/frontline-*.png)
foreach(icon ${FRONTLINE_ICONS})
  string(REGEX REPLACE ".*-([0-9]+)\\.png$" "\\1" size "${icon}")
  install(FILES ${icon} DESTINATION ${FRONTLINE_SHARE}/icons/hicolor/${size}x${size}/apps
          RENAME frontline.png)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/assets/icon/frontline.svg
        DESTINATION ${FRONTLINE_SHARE}/icons/hicolor/scalable/apps)

# The Debian-format changelog: its newest entry names the version being built, and the metainfo
# lists its releases. Both it and the man page are installed compressed, as gzip -9n (no name,
# no time stamp) makes them, so the package is reproducible.
file(STRINGS ${FRONTLINE_PACKAGING_DIR}/changelog FRONTLINE_CHANGELOG_LINES)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${FRONTLINE_PACKAGING_DIR}/changelog)
set(FRONTLINE_RELEASES "")
set(release_version "")
foreach(line IN LISTS FRONTLINE_CHANGELOG_LINES)
  if(line MATCHES "^frontline \\(([^)]+)\\) ")
    set(release_version "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^ -- .*>  [A-Z][a-z][a-z], ([0-9][0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
    set(month_numbers Jan 01 Feb 02 Mar 03 Apr 04 May 05 Jun 06 Jul 07 Aug 08 Sep 09 Oct 10 Nov 11 Dec 12)
    list(FIND month_numbers "${CMAKE_MATCH_2}" month_index)
    math(EXPR month_index "${month_index} + 1")
    list(GET month_numbers ${month_index} month)
    string(APPEND FRONTLINE_RELEASES
           "    <release version=\"${release_version}\" date=\"${CMAKE_MATCH_3}-${month}-${CMAKE_MATCH_1}\"/>\n")
    if(NOT FRONTLINE_NEWEST_RELEASE)
      set(FRONTLINE_NEWEST_RELEASE "${release_version}")
    endif()
  endif()
endforeach()
if(NOT FRONTLINE_NEWEST_RELEASE STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "packaging/changelog's newest entry is '${FRONTLINE_NEWEST_RELEASE}', "
                      "not the project's version ${PROJECT_VERSION}: add an entry for it")
endif()
string(STRIP "${FRONTLINE_RELEASES}" FRONTLINE_RELEASES)
configure_file(${FRONTLINE_PACKAGING_DIR}/frontline.metainfo.xml.in
               ${FRONTLINE_PACKAGING_OUT}/${FRONTLINE_APP_ID}.metainfo.xml @ONLY)

# The man page carries the version and the installed folders, so it is filled in at configure
# time; the date is the newest release's.
string(TIMESTAMP FRONTLINE_MAN_DATE "%Y-%m-%d" UTC)
if(FRONTLINE_RELEASES MATCHES "date=\"([0-9-]+)\"")
  set(FRONTLINE_MAN_DATE "${CMAKE_MATCH_1}")
endif()
foreach(dir DATADIR EXECDIR)
  set(FRONTLINE_MAN_${dir} "${FRONTLINE_${dir}}")
  if(NOT IS_ABSOLUTE "${FRONTLINE_${dir}}")
    set(FRONTLINE_MAN_${dir} "${CMAKE_INSTALL_PREFIX}/${FRONTLINE_${dir}}")
  endif()
endforeach()
configure_file(${FRONTLINE_PACKAGING_DIR}/frontline.6.in ${FRONTLINE_PACKAGING_OUT}/frontline.6 @ONLY)

function(frontline_gzip source output)
  add_custom_command(OUTPUT ${output}
    COMMAND gzip -9n -c ${source} > ${output}
    DEPENDS ${source} VERBATIM)
endfunction()
frontline_gzip(${FRONTLINE_PACKAGING_OUT}/frontline.6 ${FRONTLINE_PACKAGING_OUT}/frontline.6.gz)
frontline_gzip(${FRONTLINE_PACKAGING_DIR}/changelog ${FRONTLINE_PACKAGING_OUT}/changelog.gz)
add_custom_target(frontline_docs ALL
  DEPENDS ${FRONTLINE_PACKAGING_OUT}/frontline.6.gz ${FRONTLINE_PACKAGING_OUT}/changelog.gz)
install(FILES ${FRONTLINE_PACKAGING_OUT}/frontline.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The copyright file: our own part, then the font's stanza taken from the licence file that
# came with the font, so the two never disagree. DEP-5 names files by their place in the source
# tree.
file(READ ${CMAKE_SOURCE_DIR}/assets/LICENSE-font.txt FRONTLINE_FONT_LICENSE)
string(REGEX MATCH "Files: \\*\n[^\n]*(\n[^\n]+)*" FRONTLINE_FONT_STANZA "${FRONTLINE_FONT_LICENSE}")
if(NOT FRONTLINE_FONT_STANZA)
  message(FATAL_ERROR "assets/LICENSE-font.txt has no \"Files: *\" stanza for the font")
endif()
string(REPLACE "Files: *" "Files: assets/tt0282m_.ttf" FRONTLINE_FONT_STANZA "${FRONTLINE_FONT_STANZA}")
configure_file(${FRONTLINE_PACKAGING_DIR}/copyright.in ${FRONTLINE_PACKAGING_OUT}/copyright @ONLY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/LICENSE-font.txt)
install(FILES ${CMAKE_SOURCE_DIR}/assets/LICENSE-font.txt DESTINATION ${CMAKE_INSTALL_DOCDIR})
if(own_docs)
  install(FILES ${FRONTLINE_PACKAGING_OUT}/copyright ${FRONTLINE_PACKAGING_OUT}/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

# Debian package: scripts/package configures a build with FRONTLINE_DEBIAN_PACKAGE and runs
# `cpack -G DEB`, which makes frontline_<version>_<arch>.deb installing under /usr.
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
# dpkg-shlibdeps names the Allegro libraries and the C and C++ runtimes the game links, each
# once; without it (no dpkg-dev) the Allegro libraries are named here instead. The font package
# comes on top when the font is a link to it.
find_program(FRONTLINE_DPKG_SHLIBDEPS dpkg-shlibdeps)
set(frontline_depends "")
if(FRONTLINE_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  # The font add-on lives in liballegro5.2.
  list(APPEND frontline_depends liballegro5.2 liballegro-image5.2 liballegro-ttf5.2
       liballegro-audio5.2 liballegro-acodec5.2)
endif()
if(FRONTLINE_DEBIAN_PACKAGE)
  list(APPEND frontline_depends fonts-dejavu-core)
endif()
list(JOIN frontline_depends ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
include(CPack)
