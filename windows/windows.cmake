# The Windows build of Frontline, included by the top-level CMakeLists.txt when it is configured
# with windows/toolchain.cmake (scripts/windows does this). Allegro and the libraries under it
# come from cmake/deps.sh, static, in FRONTLINE_WINDOWS_PREFIX. The game's sources are the same as
# on the desktop; windows/platform.cpp is linked beside them and takes over a few calls through
# the linker's --wrap (it says which and why).
#
# The game lands in <build>/game/ with its data files, as on the desktop. Beside it the build
# makes what players download:
#   frontline-<version>-windows-x64.zip   one folder: the game (stripped), its data files and
#                                         the licences; it runs from wherever it is unpacked
#   frontline-<version>-setup.exe         the installer (windows/installer.nsi, Debian's NSIS)
set(FRONTLINE_WINDOWS_PREFIX "" CACHE PATH "Install folder of the Windows build's libraries (cmake/deps.sh windows prints it)")
if(NOT EXISTS "${FRONTLINE_WINDOWS_PREFIX}/lib/liballegro-static.a")
  message(FATAL_ERROR "FRONTLINE_WINDOWS_PREFIX does not hold the Windows libraries: run scripts/windows build")
endif()

# Allegro's static libraries and everything under them, as its pkg-config files list them.
find_package(PkgConfig REQUIRED)
set(ENV{PKG_CONFIG_LIBDIR} "${FRONTLINE_WINDOWS_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(frontline_allegro_modules allegro_acodec-static-5 allegro_audio-static-5 allegro_ttf-static-5
    allegro_font-static-5 allegro_image-static-5 allegro_memfile-static-5 allegro-static-5)
foreach(what cflags libs)
  execute_process(COMMAND "${PKG_CONFIG_EXECUTABLE}" --static --${what} ${frontline_allegro_modules}
                  OUTPUT_VARIABLE out OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "pkg-config --static --${what} failed for ${frontline_allegro_modules}")
  endif()
  separate_arguments(frontline_allegro_${what} UNIX_COMMAND "${out}")
endforeach()
add_library(frontline_allegro INTERFACE)
target_compile_options(frontline_allegro INTERFACE ${frontline_allegro_cflags})
# Allegro's headers declare its functions as DLL imports unless told that it is linked in.
target_compile_definitions(frontline_allegro INTERFACE ALLEGRO_STATICLINK)
target_link_libraries(frontline_allegro INTERFACE ${frontline_allegro_libs})

# The tests' programs run under Wine, in a prefix of the build tree's (tests/wine/wine-run).
set(FRONTLINE_WINE_DIR "${CMAKE_BINARY_DIR}/wine")
set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_SOURCE_DIR}/tests/wine/wine-run;${FRONTLINE_WINE_DIR}")

set(FRONTLINE_PACKAGE_NAME "frontline-${PROJECT_VERSION}-windows-x64")
set(FRONTLINE_STAGE_DIR "${CMAKE_BINARY_DIR}/${FRONTLINE_PACKAGE_NAME}")
set(FRONTLINE_ZIP "${CMAKE_BINARY_DIR}/${FRONTLINE_PACKAGE_NAME}.zip")
set(FRONTLINE_SETUP "${CMAKE_BINARY_DIR}/frontline-${PROJECT_VERSION}-setup.exe")

# Called by the top-level CMakeLists.txt once the frontline target and its data files exist.
function(frontline_windows_game)
  set(win "${CMAKE_SOURCE_DIR}/windows")
  set(out "${CMAKE_BINARY_DIR}/windows")
  find_package(Python3 REQUIRED COMPONENTS Interpreter)

  # The icon, from the same pictures as the desktop's icons (tools/art draws them).
  file(GLOB icons CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/icon/frontline-*.png")
  add_custom_command(OUTPUT "${out}/frontline.ico"
    COMMAND "${Python3_EXECUTABLE}" "${win}/make_ico.py" "${out}/frontline.ico" ${icons}
    DEPENDS "${win}/make_ico.py" ${icons} VERBATIM)
  # The resources: the icon, the version information and the manifest.
  set(FRONTLINE_ICO "${out}/frontline.ico")
  set(FRONTLINE_MANIFEST "${win}/frontline.manifest")
  string(REPLACE "." "," FRONTLINE_VERSION_COMMAS "${PROJECT_VERSION}.0")
  configure_file("${win}/frontline.rc.in" "${out}/frontline.rc" @ONLY)
  set_source_files_properties("${out}/frontline.rc" PROPERTIES
    OBJECT_DEPENDS "${out}/frontline.ico;${FRONTLINE_MANIFEST}")

  target_sources(frontline PRIVATE "${out}/frontline.rc")
  # A GUI program: no console window opens beside the game.
  target_link_options(frontline PRIVATE -mwindows)
  # The calls windows/platform.cpp takes over (it says why), and the desktop's pace.
  frontline_link_wraps(frontline PORT windows SOURCES windows/platform.cpp pacing/DesktopWraps.cpp
    WRAPS al_install_system al_create_display al_flip_display al_is_event_queue_empty al_rest)

  # What a player gets: the game, stripped, with its data files and the licences.
  set(stage "${FRONTLINE_STAGE_DIR}")
  set(licences "${CMAKE_SOURCE_DIR}/LICENSE" "${CMAKE_SOURCE_DIR}/assets/LICENSE-font.txt"
      "${CMAKE_SOURCE_DIR}/assets/LICENSES.md")
  set(payload frontline.exe LICENSE.txt LICENSE-font.txt LICENSES.md)
  set(copies)
  foreach(asset ${FRONTLINE_ASSETS})
    get_filename_component(name "${asset}" NAME)
    list(APPEND payload "${name}")
    list(APPEND copies COMMAND ${CMAKE_COMMAND} -E copy "${asset}" "${stage}/${name}")
  endforeach()
  add_custom_command(OUTPUT "${FRONTLINE_ZIP}"
    COMMAND ${CMAKE_COMMAND} -E rm -rf "${stage}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${stage}"
    COMMAND "${CMAKE_STRIP}" -o "${stage}/frontline.exe" "$<TARGET_FILE:frontline>"
    ${copies}
    COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_SOURCE_DIR}/LICENSE" "${stage}/LICENSE.txt"
    COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_SOURCE_DIR}/assets/LICENSE-font.txt" "${stage}/LICENSE-font.txt"
    COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_SOURCE_DIR}/assets/LICENSES.md" "${stage}/LICENSES.md"
    COMMAND ${CMAKE_COMMAND} -E tar cf "${FRONTLINE_ZIP}" --format=zip "${FRONTLINE_PACKAGE_NAME}"
    WORKING_DIRECTORY "${CMAKE_BINARY_DIR}"
    DEPENDS frontline ${FRONTLINE_ASSETS} ${licences} VERBATIM)

  # The installer installs exactly these files and its uninstaller removes exactly these, so
  # both lists are written from one.
  set(install_lines "")
  set(remove_lines "")
  foreach(name ${payload})
    string(APPEND install_lines "  File \"\${STAGE}\\${name}\"\n")
    string(APPEND remove_lines "  Delete \"$INSTDIR\\${name}\"\n")
  endforeach()
  file(WRITE "${out}/payload.nsh.tmp" "; Written by windows/windows.cmake; do not edit.
!macro FRONTLINE_INSTALL_FILES
${install_lines}!macroend
!macro FRONTLINE_REMOVE_FILES
${remove_lines}!macroend
")
  configure_file("${out}/payload.nsh.tmp" "${out}/payload.nsh" COPYONLY)
  find_program(FRONTLINE_MAKENSIS makensis REQUIRED)
  add_custom_command(OUTPUT "${FRONTLINE_SETUP}"
    COMMAND "${FRONTLINE_MAKENSIS}" -V2 -DVERSION=${PROJECT_VERSION} "-DSTAGE=${stage}"
            "-DPAYLOAD=${out}/payload.nsh" "-DICON=${out}/frontline.ico"
            "-DLICENSE=${CMAKE_SOURCE_DIR}/LICENSE" "-DOUTFILE=${FRONTLINE_SETUP}"
            "${win}/installer.nsi"
    DEPENDS "${FRONTLINE_ZIP}" "${win}/installer.nsi" "${out}/payload.nsh" "${out}/frontline.ico"
    VERBATIM)
  add_custom_target(frontline_downloads ALL DEPENDS "${FRONTLINE_ZIP}" "${FRONTLINE_SETUP}")
endfunction()
