#!/usr/bin/env bash
# Runs the layer check on the fixture of upward includes: it must fail, and
# name each of them and nothing else (the fixture's allowed includes).
#   tests/layers/expect_failures.sh CHECK FIXTURE
set -uo pipefail
check="$1" fixture="$2"
if output="$(bash "$check" "$fixture" 2>&1)"; then
  echo "the layer check passed on a fixture that reaches up" >&2
  exit 1
fi
expected="$(sort <<'LINES'
menu/upward.cpp includes "app/program.h": app is not below menu
menu/upward_relative.cpp includes "../app/program.h": app is not below menu
menu/detail/deep.h includes "../../app/program.h": app is not below menu
platform/beside.cpp includes "terminal/terminal_platform.h": platform/terminal is not below platform
platform/terminal/sideways.cpp includes "../virtual/virtual_platform.h": platform/virtual is not below platform/terminal
screen/angled.h includes <menu/window.h>: menu is not below screen
text/table.inc includes "screen/screen.h": screen is not below text
LINES
)"
if [ "$(sort <<<"$output")" != "$expected" ]; then
  comm -23 <(echo "$expected") <(sort <<<"$output") | sed 's/^/missing: /' >&2
  comm -13 <(echo "$expected") <(sort <<<"$output") | sed 's/^/not expected: /' >&2
  printf 'it said:\n%s\n' "$output" >&2
  exit 1
fi
