#!/usr/bin/env bash
# Runs a cross-built Windows program under wine, as ctest and the test
# discovery do:   tools/wine-run.sh PROGRAM.exe [ARGUMENTS...]
# The wine prefix belongs to the build tree that holds the program (the
# nearest folder above it with a CMakeCache.txt; $WINEPREFIX elsewhere) and
# is made once, on first use; its server stays up between the runs of a
# test session, so that each run starts in a fraction of a second, and ends
# by itself a minute after the last one. Two more forms:
#   tools/wine-run.sh --prepare BUILD_DIR   makes the prefix and starts the server
#   tools/wine-run.sh --stop BUILD_DIR      ends the server at once
set -euo pipefail

prefix_for() {
  local dir
  dir="$(cd "$(dirname "$1")" && pwd)"
  while [ "$dir" != / ]; do
    if [ -f "$dir/CMakeCache.txt" ]; then
      echo "$dir/wine-prefix"
      return
    fi
    dir="$(dirname "$dir")"
  done
  echo "${WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/soundmenu-wine}"
}

# No window, no debugger that answers a crash with a random status, no
# .NET or HTML engine to install, no log on standard error.
unset DISPLAY WAYLAND_DISPLAY
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"

if [ "${1:-}" = --stop ]; then
  export WINEPREFIX="${2:?--stop needs the build tree}/wine-prefix"
  if [ -d "$WINEPREFIX" ]; then wineserver -k 2>/dev/null || true; fi
  exit 0
fi

# Several tests start at once under ctest -j: one makes the prefix, the
# others wait for it.
make_prefix() {
  [ -f "$WINEPREFIX/.made" ] && return
  mkdir -p "$(dirname "$WINEPREFIX")"
  (
    flock 9
    if [ ! -f "$WINEPREFIX/.made" ]; then
      rm -rf "$WINEPREFIX"
      wineboot -i </dev/null >/dev/null 2>&1
      wineserver -w
      touch "$WINEPREFIX/.made"
    fi
  ) 9>"$WINEPREFIX.lock"
}

# The server, kept up for a minute after its last client. When it is new,
# one program run with nothing of ours open starts wine's own services:
# started by a test instead, they would inherit its output pipe and keep
# ctest (or ninja) waiting for its end for as long as they live.
start_server() {
  if wineserver -p60 2>/dev/null; then
    wine cmd /c exit </dev/null >/dev/null 2>&1 || true
  fi
}

if [ "${1:-}" = --prepare ]; then
  export WINEPREFIX="${2:?--prepare needs the build tree}/wine-prefix"
  make_prefix
  start_server
  exit 0
fi

program="$1"
shift
WINEPREFIX="$(prefix_for "$program")"
export WINEPREFIX
make_prefix

start_server
exec wine "$program" "$@"
