#!/usr/bin/env bash
# Builds the libraries that Frontline's cross builds link, from Debian's source packages, and
# prints the folder they were installed into. One recipe, the same pinned sources, two targets:
#
#   cmake/deps.sh web       the browser build's, with Debian's emscripten: SDL2, zlib, libpng,
#                           libjpeg-turbo, FreeType, libogg, libvorbis and Allegro on SDL2
#   cmake/deps.sh windows   the Windows build's, with Debian's mingw-w64 (posix threads): the
#                           same libraries but SDL2, and Allegro on Direct3D, OpenGL and
#                           DirectSound; all static
#
# Emscripten's own ports would download at build time, and Debian's emscripten has them frozen;
# mingw-w64 comes with no libraries at all. So each library comes from `apt-get source` at a
# pinned version. The result is cached outside the clone, keyed by those versions, the
# compiler's version and the recipe's own text (this script's lines but its comments, and the
# toolchain file it hands the Windows libraries), so only the first run on a machine pays for
# the build (for the browser about five minutes on two cores, for Windows about three); later
# runs and CI find the finished folder at once. A build that stops half-way goes on from the last
# library it finished. The machine's apt configuration is never touched: apt gets a private
# sources list and state folder for the source indexes.
#
# Most of a library's configure time under emscripten goes on its checks of the compiler ("is
# there a <dlfcn.h>?", "is sinf a symbol?"): a few hundred of them for SDL2, each an emcc compile
# and link of a test program, nine minutes of a cold build on two cores. Their answers depend
# only on emscripten and the pinned sources, so they were recorded once from full configures
# (web/record-answers.py) and are handed to CMake as an initial cache from
# web/configure-answers/emscripten-VERSION/, which skips those checks. An emscripten without
# recorded answers runs the checks. (mingw-w64's checks take seconds: none are recorded.)
#
#   FRONTLINE_WEB_CACHE, FRONTLINE_WINDOWS_CACHE
#                          where each target's cache lives (default /var/cache/frontline-TARGET
#                          when writable, else ~/.cache/frontline-TARGET)
#   FRONTLINE_DEPS_JOBS    parallel compile jobs (default: the number of processors)
#   FRONTLINE_WEB_RECORD=1 run every check of the browser build and record the answers anew into
#                          web/configure-answers/emscripten-VERSION/ (after a change of pinned
#                          version or recipe; use a fresh FRONTLINE_WEB_CACHE)
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
target="${1:-}"

usage() {
  echo "usage: cmake/deps.sh web|windows [--key]" >&2
  exit 2
}
# A target, and nothing after it but `--key`: a mistyped word would otherwise be ignored, and a
# caller that meant the key would be handed a build of the libraries instead.
case "$#:${2:-}" in
1: | 2:--key) ;;
*) usage ;;
esac

# Pinned source package versions. The newest security uploads of zlib and libpng were missing
# from the mirror when these were chosen; Allegro 5.2.8's tarball is gone from it, and for
# 5.2.10.1 (from the next Debian release) only the upstream tarball is there, so it is unpacked
# as is. SDL2 is the browser's window and sound; Windows has its own.
packages=(
  "zlib=1:1.2.13.dfsg-1"
  "libpng1.6=1.6.39-2+deb12u5"
  "libjpeg-turbo=1:2.1.5-2"
  "freetype=2.12.1+dfsg-5+deb12u4"
  "libogg=1.3.5-3"
  "libvorbis=1.3.7-1"
)
case "$target" in
web)
  source "$repo/web/env.sh"
  packages+=("libsdl2=2.26.5+dfsg-1")
  # The libraries are most of the code a browser downloads before the game's first picture, so
  # they are compiled for size.
  optimise="-Oz"
  emver="$(emcc --version 2>/dev/null | head -1 | sed -E 's/.* ([0-9]+\.[0-9]+\.[0-9]+).*/\1/')"
  compiler="emscripten $emver"
  ;;
windows)
  optimise="-O2"
  mingw_cc=x86_64-w64-mingw32-gcc-posix
  compiler="mingw-w64 $($mingw_cc -dumpfullversion) runtime $(dpkg-query -W -f='${Version}' mingw-w64-x86-64-dev)"
  ;;
*)
  usage
  ;;
esac
packages+=("allegro5=2:5.2.10.1+dfsg-1")

cache_var="FRONTLINE_${target^^}_CACHE"
cache="${!cache_var:-}"
if [[ -z "$cache" ]]; then
  if mkdir -p "/var/cache/frontline-$target" 2>/dev/null && [[ -w "/var/cache/frontline-$target" ]]; then
    cache="/var/cache/frontline-$target"
  else
    cache="${XDG_CACHE_HOME:-$HOME/.cache}/frontline-$target"
  fi
fi

# Any change to how the libraries are built makes a new key, and a cache of its own: the recipe
# is read whole, but for its comment lines, which build nothing, with what it hands the
# libraries' configure steps (the browser build's recorded answers, the Windows toolchain file).
recipe_text() {
  grep -v '^[[:space:]]*#' "$repo/cmake/deps.sh"
  if [[ "$target" == web ]]; then
    find "$repo/web/configure-answers" -type f -print0 | LC_ALL=C sort -z |
      while IFS= read -r -d '' answers; do
        echo "${answers#"$repo"/}"
        cat "$answers"
      done
  fi
  [[ "$target" == windows ]] && cat "$repo/windows/toolchain.cmake"
  return 0
}
key="$( (printf '%s\n' "${packages[@]}" "$compiler"; recipe_text) | sha256sum | cut -c1-16)"
# (`cmake/deps.sh TARGET --key` prints the key and builds nothing.)
[[ "${2:-}" == --key ]] && { echo "$key"; exit 0; }
root="$cache/deps-$key"
prefix="$root/prefix"

if [[ -f "$root/done" ]]; then
  echo "$prefix"
  exit 0
fi

mkdir -p "$root/stamps" "$root/src" "$prefix"
# One builder at a time per key: a second caller waits for the first and then finds it done.
exec 9>"$root/lock"
flock 9
if [[ -f "$root/done" ]]; then
  echo "$prefix"
  exit 0
fi

log() { echo "deps ($target): $*" >&2; }
jobs="${FRONTLINE_DEPS_JOBS:-$(nproc)}"
started=$SECONDS

# ---- sources
apt_dir="$root/apt"
apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=/dev/null"
  -o "Dir::State=$apt_dir/state" -o "Dir::Cache=$apt_dir/cache" -o "Debug::NoLocking=1"
  -o "APT::Sandbox::User=root")
fetch_sources() {
  [[ -f "$root/stamps/sources" ]] && return
  mkdir -p "$apt_dir/state/lists/partial" "$apt_dir/cache/archives/partial"
  cat >"$apt_dir/sources.list" <<'EOF'
deb-src http://deb.debian.org/debian bookworm main
deb-src http://deb.debian.org/debian bookworm-updates main
deb-src http://deb.debian.org/debian-security bookworm-security main
deb-src http://deb.debian.org/debian trixie main
EOF
  log "fetching source indexes"
  apt-get "${apt_opts[@]}" update -qq >&2
  local dl="$root/downloads"
  mkdir -p "$dl"
  for p in "${packages[@]}"; do
    log "fetching $p"
    # Allegro's .dsc and Debian patches are missing upstream of us; the tarball is enough (apt
    # checks it against the index's checksum), so that one failure is judged by the file.
    (cd "$dl" && apt-get "${apt_opts[@]}" source --download-only -qq "$p" >&2) || [[ "$p" == allegro5=* ]]
  done
  ls "$dl"/allegro5_5.2.10.1+dfsg.orig.tar.gz >/dev/null
  touch "$root/stamps/sources"
}

# Unpacks a source package (with Debian's patches where its .dsc is there) into src/NAME.
unpack() {
  local name="$1" pattern="$2"
  local dir="$root/src/$name"
  rm -rf "$dir"
  local dsc
  dsc=$(ls "$root/downloads"/$pattern*.dsc 2>/dev/null | head -1 || true)
  if [[ -n "$dsc" ]]; then
    dpkg-source --no-check -x "$dsc" "$dir" >&2
  else
    mkdir -p "$dir"
    tar -xf "$(ls "$root/downloads"/$pattern*.orig.tar.* | head -1)" -C "$dir" --strip-components=1
  fi
  echo "$dir"
}

answers_dir="$repo/web/configure-answers/emscripten-${emver:-}"

# Configures a CMake library for the target: emcmake for the browser, the toolchain file for
# Windows. Both find what the earlier steps installed in the prefix, and nothing of the host's.
# (CMake's Release flags come after CMAKE_C_FLAGS, hence the _RELEASE variables.)
cmake_lib_configure() { # source folder, build folder, options...
  local src="$1" bld="$2" answers=() t=$SECONDS
  shift 2
  if [[ "$target" == web ]]; then
    local recorded="$answers_dir/$building.cmake"
    if [[ -z "${FRONTLINE_WEB_RECORD:-}" && -f "$recorded" ]]; then
      answers=(-C "$recorded")
    fi
    # emcmake's own emulator setting passes node a flag that node 20 rejects.
    emcmake cmake "${answers[@]}" -S "$src" -B "$bld" -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v node)" \
      -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH=/ \
      -DCMAKE_C_FLAGS_RELEASE="$optimise -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="$optimise -DNDEBUG" "$@" >&2
  else
    cmake -S "$src" -B "$bld" -DCMAKE_TOOLCHAIN_FILE="$repo/windows/toolchain.cmake" \
      -DFRONTLINE_WINDOWS_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH=/ \
      -DCMAKE_C_FLAGS_RELEASE="$optimise -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="$optimise -DNDEBUG" "$@" >&2
  fi
  log "configured $building in $((SECONDS - t)) s${answers:+ (recorded answers)}"
  if [[ -n "${FRONTLINE_WEB_RECORD:-}" && "$target" == web ]]; then
    mkdir -p "$answers_dir"
    python3 "$repo/web/record-answers.py" "$bld/CMakeCache.txt" >"$recorded"
  fi
}

cmake_lib() { # source folder, build folder, options...: configure, build, install
  cmake_lib_configure "$@"
  cmake --build "$2" -j"$jobs" >&2
  cmake --install "$2" >&2
}

step() { # name: runs build_NAME once
  local name="$1"
  [[ -f "$root/stamps/$name" ]] && return
  local t=$SECONDS
  log "building $name"
  building="$name"
  "build_$name"
  touch "$root/stamps/$name"
  log "built $name in $((SECONDS - t)) s"
}

build_zlib() {
  local src
  src=$(unpack zlib "zlib_")
  if [[ "$target" == web ]]; then
    (cd "$src" && CFLAGS="$optimise" emconfigure ./configure --static --prefix="$prefix" >&2 &&
      emmake make -j"$jobs" libz.a >&2 && emmake make install >&2)
    return
  fi
  # Debian's zlib source has no makefile for mingw; the library is its C files in the top folder.
  local zlib_version
  zlib_version=$(sed -nE 's/^#define ZLIB_VERSION "([^"]+)".*/\1/p' "$src/zlib.h")
  (cd "$src" && for c in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback \
    inffast inflate inftrees trees uncompr zutil; do echo "$c.c"; done |
    xargs -P"$jobs" -I{} "$mingw_cc" "$optimise" -c {} &&
    x86_64-w64-mingw32-ar rcs libz.a ./*.o)
  mkdir -p "$prefix/lib/pkgconfig" "$prefix/include"
  cp "$src/libz.a" "$prefix/lib/"
  cp "$src/zlib.h" "$src/zconf.h" "$prefix/include/"
  # FreeType's and libpng's pkg-config files require zlib's.
  cat >"$prefix/lib/pkgconfig/zlib.pc" <<EOF
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: zlib
Description: zlib compression library
Version: $zlib_version
Libs: -L\${libdir} -lz
Cflags: -I\${includedir}
EOF
}

build_libpng() {
  local src
  src=$(unpack libpng "libpng1.6_")
  cmake_lib "$src" "$src/b" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DZLIB_LIBRARY="$prefix/lib/libz.a" \
    -DZLIB_INCLUDE_DIR="$prefix/include" -DSKIP_INSTALL_EXECUTABLES=ON -DSKIP_INSTALL_PROGRAMS=ON
}

build_libjpeg() {
  local src
  src=$(unpack libjpeg "libjpeg-turbo_")
  # Only the library: its command-line tools (which its install wants) take longer to link than
  # the library takes to build.
  cmake_lib_configure "$src" "$src/b" -DWITH_SIMD=OFF -DENABLE_SHARED=OFF -DENABLE_STATIC=ON \
    -DWITH_TURBOJPEG=OFF
  cmake --build "$src/b" -j"$jobs" --target jpeg-static >&2
  cp "$src/b/libjpeg.a" "$prefix/lib/"
  cp "$src/b/jconfig.h" "$src/jpeglib.h" "$src/jmorecfg.h" "$src/jerror.h" "$prefix/include/"
}

build_freetype() {
  local src
  src=$(unpack freetype "freetype_")
  # The same zlib as everything else, and none of FreeType's other optional helpers.
  cmake_lib "$src" "$src/b" -DBUILD_SHARED_LIBS=OFF -DFT_REQUIRE_ZLIB=ON \
    -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include" \
    -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}

build_libogg() {
  local src
  src=$(unpack libogg "libogg_")
  cmake_lib "$src" "$src/b" -DBUILD_SHARED_LIBS=OFF -DINSTALL_DOCS=OFF
}

build_libvorbis() {
  local src
  src=$(unpack libvorbis "libvorbis_")
  cmake_lib "$src" "$src/b" -DBUILD_SHARED_LIBS=OFF -DOGG_INCLUDE_DIR="$prefix/include" \
    -DOGG_LIBRARY="$prefix/lib/libogg.a"
}

build_sdl2() {
  local src
  src=$(unpack sdl2 "libsdl2_")
  # No threads in this build: the page runs without cross-origin isolation.
  cmake_lib "$src" "$src/b" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF \
    -DSDL_PTHREADS=OFF -DSDL_ASSEMBLY=OFF -DSDL_CPUINFO=OFF
}

build_allegro() {
  local src
  src=$(unpack allegro "allegro5_")
  # The upstream tarball lacks the sources that Allegro's release tools generate.
  (cd "$src" && python3 misc/make_scanline_drawers.py >src/scanline_drawers.inc &&
    python3 misc/make_converters.py >&2 && sh misc/gl_mkalias.sh >&2 &&
    python3 misc/make_mixer_helpers.py >addons/audio/kcm_mixer_helpers.inc)
  # What the game uses: the core, image (PNG and JPEG through libpng and libjpeg, as on the
  # desktop), font, ttf, audio, acodec (Ogg Vorbis) and memfile add-ons; nothing else.
  local common=(-DSHARED=OFF
    -DWANT_DOCS=OFF -DWANT_EXAMPLES=OFF -DWANT_TESTS=OFF -DWANT_DEMO=OFF -DWANT_VIDEO=OFF
    -DWANT_PHYSFS=OFF -DWANT_OPENAL=OFF -DWANT_FLAC=OFF -DWANT_MODAUDIO=OFF -DWANT_OPUS=OFF
    -DWANT_OPENMPT=OFF -DWANT_DUMB=OFF -DWANT_MP3=OFF -DWANT_IMAGE_WEBP=OFF
    -DWANT_IMAGE_FREEIMAGE=OFF -DWANT_NATIVE_DIALOG=OFF -DWANT_TREMOR=OFF
    -DWANT_POPUP_EXAMPLES=OFF -DFREETYPE_ZLIB=ON
    -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include")
  if [[ "$target" == web ]]; then
    SDL2DIR="$prefix" cmake_lib "$src" "$src/b" -DALLEGRO_SDL=ON "${common[@]}" \
      -DWANT_OPENSL=OFF -DWANT_PULSEAUDIO=OFF -DWANT_ALSA=OFF -DWANT_OSS=OFF \
      -DWANT_GLES3=OFF -DWANT_ALLOW_SSE=OFF \
      -DSDL2_INCLUDE_DIR="$prefix/include/SDL2" -DSDL2_LIBRARY="$prefix/lib/libSDL2.a"
    # The web build feeds the music streams itself (web/music_feed.cpp), which needs the layout of
    # Allegro's stream record; Allegro does not install its internal headers.
    cp "$src/include/allegro5/internal/aintern_list.h" "$src/include/allegro5/internal/aintern_vector.h" \
      "$src/addons/audio/allegro5/internal/aintern_audio.h" "$prefix/include/allegro5/internal/"
    return
  fi
  # Windows: Direct3D 9 and OpenGL displays, DirectSound. Debian's source drops the compiled
  # Direct3D shaders of the primitives add-on, which the game does not use; Windows' own picture
  # loader (GDI+) is left out so that pictures decode to the same pixels as on the desktop.
  # XAudio2 is left out too: DirectSound serves every Windows version.
  cmake_lib "$src" "$src/b" "${common[@]}" -DWANT_PRIMITIVES=OFF -DWANT_NATIVE_IMAGE_LOADER=OFF \
    -DWANT_D3D=ON -DWANT_OPENGL=ON -DWANT_DSOUND=ON -DWANT_XAUDIO2=OFF
}

fetch_sources
step zlib
step libpng
step libjpeg
step freetype
step libogg
step libvorbis
if [[ "$target" == web ]]; then step sdl2; fi
step allegro

rm -rf "$root/src"
touch "$root/done"
log "libraries built in $((SECONDS - started)) s"
echo "$prefix"
