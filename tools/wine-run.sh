#!/usr/bin/env bash
# Runs a cross-built Windows program under wine, as ctest and the test
# discovery do:   tools/wine-run.sh PROGRAM.exe [ARGUMENTS...]
# The wine prefix belongs to the build tree that holds the program (the
# nearest folder above it with a CMakeCache.txt; $WINEPREFIX elsewhere) and
# is made once, on first use; its server stays up between the runs of a
# test session, so that each run starts in a fraction of a second, and ends
# by itself a minute after the last one. A start that wine fails before the
# program runs is tried again (see kNeverRan). Two more forms:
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
# .NET or HTML engine to install, no log on standard error but for errors
# in laying out a process's memory (see run_program).
unset DISPLAY WAYLAND_DISPLAY
export WINEDEBUG=-all,err+virtual
export WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"

# Wine takes only an absolute prefix (make passes the tree relative).
prefix_of_tree() {
  echo "$(cd "$1" && pwd)/wine-prefix"
}

if [ "${1:-}" = --stop ]; then
  [ -d "${2:?--stop needs the build tree}" ] || exit 0
  WINEPREFIX="$(prefix_of_tree "$2")"
  export WINEPREFIX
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
  mkdir -p "${2:?--prepare needs the build tree}"
  WINEPREFIX="$(prefix_of_tree "$2")"
  export WINEPREFIX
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

# Now and then, about once in three thousand starts on a busy machine, a
# wine process finds the place of its shared user data taken by something
# the system laid out first at a random address; it ends at once with
# status 1, before the program has run at all, and says so among wine's
# errors (in a program that the program starts, CreateProcessW fails).
# Without random layout, which every process the program starts inherits,
# no start failed in 20,000, nor a child's in 24,000. Where that cannot be
# asked for, or should it happen all the same, that start, and only that
# one, is tried again: status 1, nothing at all on standard output (a test
# program that ran has written there), and wine's word for it on standard
# error. Every other outcome is the program's, passed on as it is.
readonly kNeverRan="failed to map the shared user data"
readonly kTries=3
fixed_layout=()
if setarch -R true 2>/dev/null; then fixed_layout=(setarch -R); fi

output="$(mktemp)"
errors="$(mktemp)"
trap 'rm -f "$output" "$errors"' EXIT

# Standard error is held until the program ends, so that a retried start
# leaves one line in the test's log, not wine's own.
run_program() {
  set +e
  "${fixed_layout[@]}" wine "$program" "$@" 2>"$errors" | tee "$output"
  status=${PIPESTATUS[0]}
  set -e
}

for ((try = 1; ; ++try)); do
  run_program "$@"
  if [ "$status" -eq 1 ] && [ ! -s "$output" ] && grep -qF "$kNeverRan" "$errors" &&
    [ "$try" -lt "$kTries" ]; then
    echo "wine-run.sh: wine ended before $(basename "$program") ran ($kNeverRan); starting it again" >&2
    continue
  fi
  cat "$errors" >&2
  exit "$status"
done
