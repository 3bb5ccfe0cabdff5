# The browser build of Frontline, included by the top-level CMakeLists.txt when it is configured
# with emscripten (scripts/web does this). Allegro and the libraries under it come from
# cmake/deps.sh web, whose install folder is FRONTLINE_WEB_PREFIX. The game's sources are the same as
# on the desktop; web/platform.cpp is linked beside them and takes over a few calls through the
# linker's --wrap (it says why), web/music_feed.cpp plays the music without a thread, and
# web/gl_calls.cpp keeps the GL calls that wait for the GPU out of the frames.
#
# The page lands in <build>/site/: index.html, frontline.js, frontline.wasm, the data files in
# data/, the service worker, the manifest and icons, and precompressed copies (web/make-site.mjs).
#
# Built for size: what a phone downloads before the first picture is mostly this code. The game's
# code is compiled with -Oz and link-time optimisation, and the link runs wasm-opt at -Oz over
# everything. Asyncify, which lets the game wait for the browser inside a call, instruments only
# the functions that can be on the stack during a wait, which it finds by following direct calls
# back from each wait (web/platform.cpp's and web/music_feed.cpp's, which the game reaches by
# direct calls, its screen seams included) to main, at any depth. By default it must also assume
# that any call through a pointer may lead to a wait, and instruments nearly everything: the
# build tells it not to (ASYNCIFY_IGNORE_INDIRECT), which holds while the game reaches every
# wait by a direct call (screens/PortDuties.h; the build with tests checks the game's sources
# for a wait taken as a pointer, cmake/check-game-waits.py).
set(FRONTLINE_WEB_PREFIX "" CACHE PATH "Install folder of the web build's libraries (cmake/deps.sh web prints it)")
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

# The game's own code for size, with link-time optimisation (the libraries are plain objects).
set(CMAKE_C_FLAGS_RELEASE "-Oz -flto -DNDEBUG")
set(CMAKE_CXX_FLAGS_RELEASE "-Oz -flto -DNDEBUG")

# The site's folder, which the browser tests serve.
set(FRONTLINE_SITE_DIR "${CMAKE_BINARY_DIR}/site")

function(frontline_web_site)
  set(site "${FRONTLINE_SITE_DIR}")
  # The calls web/platform.cpp takes over (it says why), the music's in web/music_feed.cpp, the
  # GL calls that would make a frame wait for the GPU in web/gl_calls.cpp.
  frontline_link_wraps(frontline PORT web SOURCES web/platform.cpp web/music_feed.cpp
    web/gl_calls.cpp input/LatestMove.cpp
    WRAPS al_flip_display al_is_event_queue_empty al_wait_for_event al_rest fopen al_load_bitmap
          al_load_font
          al_load_audio_stream _al_acodec_start_feed_thread _al_acodec_stop_feed_thread
          al_destroy_display emscripten_set_window_title
          glGetError al_create_display al_clone_bitmap al_create_bitmap)
  set_target_properties(frontline PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${site}" SUFFIX ".js")
  target_link_options(frontline PRIVATE
    -Oz -flto -sENVIRONMENT=web
    -sASYNCIFY -sASYNCIFY_IGNORE_INDIRECT=1
    -sFULL_ES2=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1
    # SDL's audio resumes the page's audio context on the first click, and calls back into the
    # game through dynCall. (The names begin with $, hence a file: make would eat the $.)
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library-funcs.json")
  set_property(TARGET frontline APPEND PROPERTY LINK_DEPENDS
    "${CMAKE_SOURCE_DIR}/web/library-funcs.json")

  # The rest of the site, made again after every link and whenever a page file (the page's
  # parts of web/page/ among them), the site's making or a data file changes.
  file(GLOB page_scripts CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/web/page/*.js")
  set(page_sources "${CMAKE_SOURCE_DIR}/web/index.html" "${CMAKE_SOURCE_DIR}/web/sw.js"
    "${CMAKE_SOURCE_DIR}/web/make-site.mjs" "${CMAKE_SOURCE_DIR}/web/bundle-page.mjs"
    "${CMAKE_SOURCE_DIR}/web/subset-font.py" "${CMAKE_SOURCE_DIR}/web/start-up-files.txt"
    ${page_scripts})
  add_custom_command(OUTPUT "${site}/sw.js"
    COMMAND node "${CMAKE_SOURCE_DIR}/web/make-site.mjs" "${site}" "${FRONTLINE_GAME_DIR}"
    DEPENDS frontline ${page_sources} ${FRONTLINE_ASSET_COPIES} VERBATIM)
  add_custom_target(frontline_page ALL DEPENDS "${site}/sw.js")

  # The browser tests, declared beside the other tiers' (tests/web/CMakeLists.txt).
  add_subdirectory("${CMAKE_SOURCE_DIR}/tests/web" "${CMAKE_BINARY_DIR}/tests/web")
endfunction()
