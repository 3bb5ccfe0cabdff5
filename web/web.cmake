# The browser build of Frontline, included by the top-level CMakeLists.txt when it is configured
# with emscripten (scripts/web does this). Allegro and the libraries under it come from
# web/deps.sh, whose install folder is FRONTLINE_WEB_PREFIX. The game's sources are the same as
# on the desktop; web/platform.cpp is linked beside them and takes over a few calls through the
# linker's --wrap (it says why).
#
# The page lands in <build>/site/: index.html, frontline.js, frontline.wasm and frontline.data
# (the data files, unpacked into the game's working directory before it starts).
set(FRONTLINE_WEB_PREFIX "" CACHE PATH "Install folder of the web build's libraries (web/deps.sh prints it)")
if(NOT EXISTS "${FRONTLINE_WEB_PREFIX}/lib/liballegro-static.a")
  message(FATAL_ERROR "FRONTLINE_WEB_PREFIX does not hold the web libraries: run scripts/web build")
endif()

set(web_lib "${FRONTLINE_WEB_PREFIX}/lib")
add_library(frontline_allegro INTERFACE)
target_include_directories(frontline_allegro INTERFACE "${FRONTLINE_WEB_PREFIX}/include")
# Static archives in the order the linker needs them: each before what it uses.
target_link_libraries(frontline_allegro INTERFACE
  "${web_lib}/liballegro_acodec-static.a" "${web_lib}/liballegro_audio-static.a"
  "${web_lib}/liballegro_ttf-static.a" "${web_lib}/liballegro_font-static.a"
  "${web_lib}/liballegro_image-static.a" "${web_lib}/liballegro_memfile-static.a"
  "${web_lib}/liballegro-static.a"
  "${web_lib}/libvorbisfile.a" "${web_lib}/libvorbis.a" "${web_lib}/libogg.a"
  "${web_lib}/libfreetype.a" "${web_lib}/libpng16.a" "${web_lib}/libjpeg.a"
  "${web_lib}/libz.a" "${web_lib}/libSDL2.a")

# Directory scope: CTest ignores enable_testing() inside a function.
enable_testing()

function(frontline_web_site)
  set(site "${CMAKE_BINARY_DIR}/site")
  target_sources(frontline PRIVATE "${CMAKE_SOURCE_DIR}/web/platform.cpp")
  set_target_properties(frontline PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${site}" SUFFIX ".js")
  target_link_options(frontline PRIVATE
    -sASYNCIFY -sFULL_ES2=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1
    # SDL's audio resumes the page's audio context on the first click, and calls back into the
    # game through dynCall. (The names begin with $, hence a file: make would eat the $.)
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library-funcs.json"
    -Wl,--wrap=al_flip_display -Wl,--wrap=al_is_event_queue_empty
    -Wl,--wrap=_al_acodec_start_feed_thread -Wl,--wrap=_al_acodec_stop_feed_thread
    -Wl,--wrap=al_destroy_display
    "--preload-file" "${FRONTLINE_GAME_DIR}@/")
  # The data package is made by the link, so a changed data file links again.
  set_property(TARGET frontline APPEND PROPERTY LINK_DEPENDS ${FRONTLINE_ASSET_COPIES})

  add_custom_command(OUTPUT "${site}/index.html"
    COMMAND ${CMAKE_COMMAND} -E copy_if_different "${CMAKE_SOURCE_DIR}/web/index.html" "${site}/index.html"
    DEPENDS "${CMAKE_SOURCE_DIR}/web/index.html" VERBATIM)
  add_custom_target(frontline_page ALL DEPENDS "${site}/index.html")

  # The browser tests: the site served on loopback, driven in headless Chromium.
  file(GLOB scripts CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/web/*_test.mjs")
  foreach(script ${scripts})
    get_filename_component(name "${script}" NAME_WE)
    add_test(NAME web_${name} COMMAND node --experimental-websocket "${script}")
    set_tests_properties(web_${name} PROPERTIES
      # Without the build's NODE_OPTIONS (web/env.sh): the tests use node's fetch.
      ENVIRONMENT "FRONTLINE_SITE_DIR=${site};FRONTLINE_GAME_DIR=${FRONTLINE_GAME_DIR};FRONTLINE_BUTTONS_JSON=${FRONTLINE_BUTTONS_JSON};NODE_OPTIONS="
      TIMEOUT 600 LABELS web)
  endforeach()
endfunction()
