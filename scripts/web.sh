#!/usr/bin/env bash
# Builds the game for web browsers and writes a ready folder (index.html, .js, .wasm,
# .data). Every library the game uses is compiled from Debian's own source packages
# with Debian's emscripten into a prefix kept between runs; a library is rebuilt only
# when its source version, its recipe below or the toolchain changes.
#
# Usage: scripts/web.sh [--serve [PORT]]   (--serve: then serves the folder on localhost)
# Env:   CG_WEB_CACHE  the kept sources and prefix (default ~/.cache/crystal-guard-web)
#        CG_WEB_BUILD  the game's build folder (default build-web in the work tree)
#        JOBS          parallel jobs (default: the cores, at most 4)
set -euo pipefail
shopt -s inherit_errexit
cd "$(dirname "$0")/.."
ROOT=$(pwd)
CACHE=${CG_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/crystal-guard-web}
BUILD=${CG_WEB_BUILD:-$ROOT/build-web}
SITE="$BUILD/site"
JOBS=${JOBS:-$(($(nproc) < 4 ? $(nproc) : 4))}
SERVE=""
PORT=8080
while [ $# -gt 0 ]; do
  case "$1" in
    --serve)
      SERVE=1
      if [ $# -gt 1 ] && [[ "$2" =~ ^[0-9]+$ ]]; then PORT=$2; shift; fi
      ;;
    -h | --help)
      sed -n '2,10p' "$0" | sed 's/^# \{0,1\}//'
      exit 0
      ;;
    *)
      echo "web.sh: unknown argument $1 (try --help)" >&2
      exit 2
      ;;
  esac
  shift
done

# The host tools (protoc, cmake, ninja) and the web group (emscripten, fonttools, ...).
bash scripts/install-deps.sh

# Debian's emscripten needs node to find its modules in Debian's node folder.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
# Debian's own python for emcc: a python3 earlier on PATH (a version manager's shim) makes
# each of the thousands of compiler calls of a build slower, and may lack its modules.
export EMSDK_PYTHON=${EMSDK_PYTHON:-/usr/bin/python3}
TOOLCHAIN=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake
# Node 20 refuses the flag emcmake would add; node without its fetch loads wasm from files.
EMULATOR="/usr/bin/node;--no-experimental-fetch"
TOOLCHAIN_ID=$(emcc --version | head -1)

PREFIX="$CACHE/prefix"
SOURCES="$CACHE/sources"
STAMPS="$PREFIX/.stamps"
mkdir -p "$PREFIX" "$SOURCES" "$STAMPS"

# apt-get source needs deb-src lines; add them for the very archives apt already uses.
ensure_deb_src() {
  if apt-get source --print-uris -qq libsdl2 >/dev/null 2>&1 &&
    [ -n "$(apt-get source --print-uris -qq libsdl2 2>/dev/null)" ]; then
    return
  fi
  local SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  local list=/etc/apt/sources.list.d/crystal-guard-deb-src.sources
  echo "web.sh: adding deb-src entries beside the deb ones ($list)"
  local file
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -e "$file" ] || continue
    [ "$file" = "$list" ] && continue
    sed -n 's/^Types: *deb$/Types: deb-src/; /^Types:/,/^$/p' "$file"
    echo
  done | $SUDO tee "$list" >/dev/null
  [ -s "$list" ] || $SUDO rm -f "$list"
  # One-line lists (sources.list, *.list) get their deb-src lines in a list of their own.
  local lines
  lines=$( (cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null || true) | sed -n 's/^deb \(.*\)/deb-src \1/p')
  if [ -n "$lines" ]; then
    echo "$lines" | $SUDO tee "${list%.sources}.list" >/dev/null
  fi
  $SUDO apt-get update -qq
}

# source_version PKG: the version apt-get source would fetch (as its files name it).
source_version() {
  apt-get source --print-uris -qq "$1" 2>/dev/null | sed -n "s/.* $1_\([^ ]*\)\.dsc .*/\1/p" | head -1
}

# unpack PKG: the unpacked, patched source tree of PKG (kept per version); prints its folder.
unpack() {
  local pkg=$1 version
  version=$(source_version "$pkg")
  [ -n "$version" ] || { echo "web.sh: no source package $pkg" >&2; return 1; }
  local dir="$SOURCES/$pkg-$version"
  if [ ! -f "$dir/.unpacked" ] || [ -z "$(find "$dir" -mindepth 1 -maxdepth 1 -type d)" ]; then
    rm -rf "$dir" && mkdir -p "$dir"
    # apt-get source takes the same candidate that source_version named.
    (cd "$dir" && apt-get source -qq "$pkg" 2>&1 >/dev/null | { grep -v "unsandboxed as root" || true; } >&2)
    [ -n "$(find "$dir" -mindepth 1 -maxdepth 1 -type d)" ] || { echo "web.sh: apt-get source $pkg failed" >&2; return 1; }
    touch "$dir/.unpacked"
  fi
  find "$dir" -mindepth 1 -maxdepth 1 -type d | head -1
}

# cmake_dep SRC BUILD ARGS...: configures, builds and installs one CMake project.
cmake_dep() {
  local src=$1 build=$2
  shift 2
  rm -rf "$build"
  cmake -S "$src" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$EMULATOR" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_POLICY_DEFAULT_CMP0077=NEW "$@" >"$build.log" 2>&1 ||
    { tail -40 "$build.log"; return 1; }
  cmake --build "$build" -j "$JOBS" >>"$build.log" 2>&1 || { tail -40 "$build.log"; return 1; }
  cmake --install "$build" >>"$build.log" 2>&1 || { tail -40 "$build.log"; return 1; }
  rm -rf "$build"
}

# The recipes: build_PKG SRC BUILD.
build_libsdl2() {
  cmake_dep "$1" "$2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON
}
build_freetype() {
  cmake_dep "$1" "$2" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
    -DFT_DISABLE_BROTLI=ON
}
build_libsdl2_ttf() {
  cmake_dep "$1" "$2" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
}
# The game's pictures are SVG only: the other formats stay out.
build_libsdl2_image() {
  local formats=(AVIF BMP GIF JPG JXL LBM PCX PNG PNM QOI TGA TIF WEBP XCF XPM XV)
  local off=()
  for f in "${formats[@]}"; do off+=("-DSDL2IMAGE_$f=OFF"); done
  cmake_dep "$1" "$2" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_SVG=ON "${off[@]}"
}
# The game's sounds are WAV, and its music Ogg Vorbis on the web (the bundled decoder);
# every other codec stays out.
build_libsdl2_mixer() {
  cmake_dep "$1" "$2" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF \
    -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON
}
build_box2d() {
  cmake_dep "$1" "$2" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
}
build_tinyxml2() { cmake_dep "$1" "$2" -Dtinyxml2_BUILD_TESTING=OFF -DBUILD_TESTING=OFF; }
# The full runtime (the game reads messages through reflection); the host's protoc
# generates the game's code, so no compiler is built here.
build_protobuf() {
  cmake_dep "$1" "$2" -Dprotobuf_BUILD_TESTS=OFF -Dprotobuf_BUILD_PROTOC_BINARIES=OFF -Dprotobuf_BUILD_LIBPROTOC=OFF \
    -Dprotobuf_WITH_ZLIB=OFF -Dprotobuf_BUILD_SHARED_LIBS=OFF
}
# The amalgamation is made on the host (it needs tclsh), then compiled for the web. No
# threads on the page; a rollback journal instead of WAL, so that the database file alone
# holds every commit when it is copied to the browser's storage.
build_sqlite3() {
  local src=$1 build=$2
  rm -rf "$build" && mkdir -p "$build"
  (cd "$build" && "$src/configure" >/dev/null && make -s sqlite3.c >/dev/null)
  emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_OMIT_WAL -DSQLITE_OMIT_DEPRECATED \
    -DSQLITE_DQS=0 -c "$build/sqlite3.c" -o "$build/sqlite3.o"
  emar rcs "$PREFIX/lib/libsqlite3.a" "$build/sqlite3.o"
  install -m 644 "$build/sqlite3.h" "$build/sqlite3ext.h" "$PREFIX/include/"
  rm -rf "$build"
}
build_fmtlib() { cmake_dep "$1" "$2" -DFMT_TEST=OFF -DFMT_DOC=OFF; }
build_spdlog() {
  cmake_dep "$1" "$2" -DSPDLOG_FMT_EXTERNAL=ON -DSPDLOG_BUILD_EXAMPLE=OFF -DSPDLOG_BUILD_TESTS=OFF
}
build_nlohmann_json3() { cmake_dep "$1" "$2" -DJSON_BuildTests=OFF -DJSON_Install=ON; }
build_cli11() {
  cmake_dep "$1" "$2" -DCLI11_BUILD_TESTS=OFF -DCLI11_BUILD_EXAMPLES=OFF -DCLI11_BUILD_DOCS=OFF
}
build_glm() { cmake_dep "$1" "$2" -DGLM_TEST_ENABLE=OFF -DBUILD_TESTING=OFF; }

# dep PKG DEPS...: builds PKG unless the prefix already holds the same version built by
# the same recipe and toolchain on the same dependencies.
dep() {
  local pkg=$1
  shift
  local version key stamp="$STAMPS/$pkg" recipe="build_${pkg//-/_}"
  version=$(source_version "$pkg")
  key="$pkg $version | $TOOLCHAIN_ID | $(declare -f "$recipe" cmake_dep | sha256sum | cut -c1-16)"
  local d
  for d in "$@"; do key+=" | $(cat "$STAMPS/$d")"; done
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$key" ]; then return; fi
  echo "web.sh: building $pkg $version for the web"
  local src
  src=$(unpack "$pkg")
  "$recipe" "$src" "$CACHE/build-$pkg"
  echo "$key" >"$stamp"
}

# Header-only libraries: their headers are architecture-independent, so they come from
# the source package where the archive serves it, else from the binary package (tweeny's
# source package is no longer served). Usage: dep_headers NAME BINARY-PACKAGE INCLUDE-DIR
# [SOURCE-PACKAGE SOURCE-SUBDIR].
dep_headers() {
  local name=$1 binary=$2 include=$3 source=${4:-} subdir=${5:-}
  local version key stamp="$STAMPS/$name"
  version=$(apt-cache policy "$binary" | sed -n 's/ *Candidate: //p')
  key="$binary $version"
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$key" ]; then return; fi
  local dir="$CACHE/build-$name"
  rm -rf "$dir" && mkdir -p "$dir" "$PREFIX/include/$include"
  if [ -n "$source" ] && (cd "$dir" && apt-get source -qq "$source" >/dev/null 2>&1); then
    cp -r "$(find "$dir" -mindepth 1 -maxdepth 1 -type d | head -1)/$subdir/." "$PREFIX/include/$include/"
  else
    (cd "$dir" && apt-get download -qq "$binary=$version" && dpkg-deb -x "$binary"_*.deb root)
    cp -r "$dir/root/usr/include/$include/." "$PREFIX/include/$include/"
  fi
  rm -rf "$dir"
  echo "$key" >"$stamp"
}

ensure_deb_src
mkdir -p "$PREFIX/include" "$PREFIX/lib"
dep libsdl2
dep freetype
dep libsdl2-ttf libsdl2 freetype
dep libsdl2-image libsdl2
dep libsdl2-mixer libsdl2
dep box2d
dep tinyxml2
dep protobuf
dep sqlite3
dep fmtlib
dep spdlog fmtlib
dep nlohmann-json3
dep cli11
dep glm
dep_headers tweeny libtweeny-dev tweeny tweeny include
dep_headers stb libstb-dev stb
echo "web.sh: dependencies ready in $PREFIX"

echo "== web build of the game"
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DCMAKE_CROSSCOMPILING_EMULATOR="$EMULATOR" \
  -DCMAKE_BUILD_TYPE=Release -DCG_WEB=ON -DCG_WARNINGS_AS_ERRORS=ON \
  -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" \
  -DProtobuf_PROTOC_EXECUTABLE="$(command -v protoc)" >"$CACHE/configure-game.log" 2>&1 ||
  { tail -40 "$CACHE/configure-game.log"; exit 1; }
cmake --build "$BUILD" -j "$JOBS" --target crystal-guard

# What the page downloads, and its size as a server compressing with gzip sends it.
total=0
for f in index.html index.js index.wasm index.data; do
  [ -s "$SITE/$f" ] || { echo "web.sh: $SITE/$f was not written" >&2; exit 1; }
  raw=$(stat -c %s "$SITE/$f")
  gz=$(gzip -9c "$SITE/$f" | wc -c)
  total=$((total + gz))
  printf 'web.sh: %-11s %9d bytes, %9d gzipped\n' "$f" "$raw" "$gz"
done
awk -v t="$total" 'BEGIN { printf "web.sh: the page downloads %d bytes gzipped (%.2f MB)\n", t, t / 1048576 }'
echo "web.sh: ready in $SITE"

if [ -n "$SERVE" ]; then
  echo "web.sh: serving on http://localhost:$PORT/ (Ctrl+C stops)"
  exec python3 -m http.server "$PORT" --bind 127.0.0.1 --directory "$SITE"
fi
