#!/usr/bin/env bash
# Installs every Debian 12 package that PevrixJS needs to build, run and test.
# The programs load SDL and libcurl by their run-time names when a run needs
# them, so those libraries' run-time packages are named as well as the -dev.
# Does nothing when all of them are already there, so calling it on every
# build costs nothing. Works as root, or through sudo for a normal user.
# Packages named as arguments are installed too.
set -euo pipefail

packages=(
  # tool chain
  build-essential cmake ninja-build lld pkg-config ccache
  # Clang and its sanitizer run times, for the sanitizer builds and the fuzz targets
  clang libclang-rt-14-dev
  # script engine, physics, networking
  libjavascriptcoregtk-4.1-dev libbox2d-dev libwebsocketpp-dev
  libboost-dev libboost-system-dev libboost-filesystem-dev libboost-regex-dev
  libboost-thread-dev libboost-date-time-dev libboost-random-dev
  libssl-dev libcurl4-openssl-dev libcurl4 ca-certificates
  # documents and text
  libtinyxml-dev libjsoncpp-dev libtidy-dev libicu-dev
  # graphics: GLU tessellator, EGL and OpenGL ES with Mesa's software driver
  libglu1-mesa-dev libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
  # audio
  libvorbisidec-dev libopenal-dev libavformat-dev libavcodec-dev libswresample-dev libavutil-dev
  # fonts and images
  libfreetype-dev libfontconfig-dev fonts-dejavu-core fonts-dejavu-extra libpng-dev libjpeg-dev libgif-dev
  # window and input; a window's contexts through GLX (Mesa's), whose software path shares frames with the X server
  libsdl2-dev libsdl2-2.0-0 libgl1 libglx-mesa0
  # web views with a display: real pages in WebKitGTK (its tests run under xvfb, listed with the tests)
  libwebkit2gtk-4.1-dev
  # tests
  libgtest-dev libgmock-dev
  xvfb xauth libxtst-dev vorbis-tools sox openssl python3
  # what the caller needs besides
  "$@"
)

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing ${#missing[@]} missing packages: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "error: these packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
  exit 1
fi

apt_options=(-o DPkg::Lock::Timeout=600)
"${as_root[@]}" apt-get "${apt_options[@]}" update
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
  apt-get "${apt_options[@]}" install -y --no-install-recommends "${missing[@]}"
