#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demo need.
# A machine that has them all installs nothing and needs no root.
set -euo pipefail

packages=(
  cmake ninja-build g++ make pkg-config
  libncurses-dev libgtest-dev libgmock-dev libbenchmark-dev libvterm-dev
  sox  # the "play" player and the demo's sound generator
  clang libclang-rt-14-dev  # the fuzz targets (libFuzzer)
  valgrind  # the memory check of the long run
  libspeechd-dev  # speech through speech-dispatcher
  speech-dispatcher speech-dispatcher-audio-plugins  # the speech tests' own service (libao, null driver)
  espeak-ng  # the service's usual voice
  dpkg-dev file lintian man-db  # make deb and its test: shlibdeps, lintian, man -l
  # The screen reader tests run both readers headless: fenrir (its own
  # dependencies bring pyte for its pty screen driver; it needs none of the
  # packages it recommends) and yasr; python3 runs their stand-in synthesizer.
  fenrir yasr python3
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg -s "$package" >/dev/null 2>&1; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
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
