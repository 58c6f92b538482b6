#!/usr/bin/env bash
# Installs every Debian package the project needs to build, test and run.
# Tested on a fresh Debian 12 (bookworm) root. Idempotent: packages already present are left alone, so a second run is fast.
set -euo pipefail

PACKAGES=(
  # build
  build-essential cmake ninja-build pkg-config clang
  # engine libraries
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libstb-dev
  fonts-wqy-microhei libfontconfig1-dev
  libbox2d-dev
  libprotobuf-dev protobuf-compiler
  libtweeny-dev libtinyxml2-dev nlohmann-json3-dev
  libsqlite3-dev libspdlog-dev libfmt-dev libcli11-dev libglm-dev
  # fuzzing (libFuzzer runtime for clang)
  libclang-rt-14-dev
  # tests and benchmarks (GTest::gmock comes only with libgmock-dev)
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  # the test scripts' report checks and the audio generator's check
  python3
  # windowed smoke runs and screenshots
  xvfb xauth x11-apps imagemagick
  # the window resize check and the screens behind menus: resizes the window, sends it keys and clicks under Xvfb
  xdotool
  # audio generation checks
  sox
)
# The web build (scripts/web.sh) and its browser smoke test: the compiler, apt-get source
# and the SQLite amalgamation's tools, the font subsetter, and the browser. CG_WEB=0 leaves
# them out for a developer who skips the web step.
if [ "${CG_WEB:-1}" != 0 ]; then
  PACKAGES+=(emscripten nodejs dpkg-dev tcl fonttools chromium)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all ${#PACKAGES[@]} packages present"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
