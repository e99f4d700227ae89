#!/usr/bin/env bash
# Installs the Debian packages one purpose needs, and only those:
#   tools/install-deps.sh [--dry-run] [build|demo|tests]
#   build   compile the program: compiler, CMake, Ninja, ncurses, the
#           speech client's headers
#   demo    the build's, and sox (the demo's sounds and its first player)
#   tests   the demo's, and everything make test, CI, the benchmarks and
#           make deb use (the default)
# A machine that has them all installs nothing and needs no root.
# --dry-run names what would be installed and installs nothing.
set -euo pipefail

usage() {
  echo "usage: $0 [--dry-run] [build|demo|tests]" >&2
  exit 2
}

build_packages=(
  cmake ninja-build g++ make pkg-config
  libncurses-dev
  libspeechd-dev  # speech through speech-dispatcher (loaded at run time)
)

demo_packages=(
  sox  # the "play" player and the demo's sound generator
)

# Others add what their tests need here.
tests_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev libvterm-dev
  clang libclang-rt-14-dev  # the fuzz targets (libFuzzer)
  valgrind  # the memory check of the long run
  speech-dispatcher speech-dispatcher-audio-plugins  # the speech tests' own service (libao, null driver)
  espeak-ng  # the service's usual voice
  dpkg-dev file lintian man-db  # make deb and its test: shlibdeps, lintian, man -l
  # The screen reader tests run both readers headless: fenrir (its own
  # dependencies bring pyte for its pty screen driver; it needs none of the
  # packages it recommends) and yasr; python3 runs their stand-in synthesizer.
  fenrir yasr python3
  # Orca reads GNOME Terminal on a private headless desktop: the X server and
  # its tools, a window manager for the focus, the AT-SPI bus, keys typed
  # through xdotool, and dconf, where GNOME Terminal finds its F1 given to
  # the program.
  orca python3-pyatspi gnome-terminal xvfb x11-utils openbox xdotool at-spi2-core
  dbus-daemon dbus-bin libglib2.0-bin dconf-gsettings-backend dconf-service
  # BRLTTY on the same desktop, with its AT-SPI screen driver; a test plays
  # its virtual braille display.
  brltty brltty-x11
  tmux  # a real terminal that brackets a paste only when the program asks
  # make windows: soundmenu.exe cross-built (posix threads for std::thread),
  # and its tests run under wine.
  g++-mingw-w64-x86-64-posix wine64 wine
)

dry_run=false
purpose=tests
case $# in
  0) ;;
  1 | 2)
    if [ "$1" = --dry-run ]; then
      dry_run=true
      shift
    fi
    [ $# -le 1 ] || usage
    [ $# -eq 0 ] || purpose=$1
    ;;
  *) usage ;;
esac

case $purpose in
  build) packages=("${build_packages[@]}") ;;
  demo) packages=("${build_packages[@]}" "${demo_packages[@]}") ;;
  tests) packages=("${build_packages[@]}" "${demo_packages[@]}" "${tests_packages[@]}") ;;
  *) usage ;;
esac

missing=()
for package in "${packages[@]}"; do
  if ! dpkg -s "$package" >/dev/null 2>&1; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if $dry_run; then
  echo "install-deps: would install ${missing[*]}"
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "install-deps: missing packages: ${missing[*]}" >&2
  echo "install-deps: installing them needs root or sudo; run as root, or install them by hand" >&2
  exit 1
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
