#!/usr/bin/env bash
# Runs the layer check on the fixture of upward includes: it must fail, and
# name each of them.
#   tests/layers/expect_failures.sh CHECK FIXTURE
set -uo pipefail
check="$1" fixture="$2"
if output="$(bash "$check" "$fixture" 2>&1)"; then
  echo "the layer check passed on a fixture that reaches up" >&2
  exit 1
fi
status=0
for expected in \
  'menu/upward.cpp includes "app/program.h": app is not below menu' \
  'menu/upward_relative.cpp includes "../app/program.h": app is not below menu'; do
  if ! grep -qxF "$expected" <<<"$output"; then
    echo "missing from the layer check's output: $expected" >&2
    status=1
  fi
done
[ "$status" -eq 0 ] || printf 'it said:\n%s\n' "$output" >&2
exit "$status"
