#!/usr/bin/env bash
# tools/wine-run.sh starts a program again only when wine ended before the
# program ran (status 1, nothing on standard output, wine's word for it on
# standard error); every other outcome is passed on from the one start.
# A stand-in wine plays each outcome:  wine_run_test.sh TOOLS/wine-run.sh
set -uo pipefail
wine_run="$1"

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
# A build tree whose prefix is made and whose server is up.
mkdir -p "$scratch/tree/wine-prefix" "$scratch/bin"
touch "$scratch/tree/CMakeCache.txt" "$scratch/tree/wine-prefix/.made" "$scratch/tree/test.exe"
printf '#!/bin/sh\nexit 1\n' >"$scratch/bin/wineserver"
# The stand-in: start N (counted in starts) does what line N of the plan
# says: "never-ran", or "STATUS;OUTPUT;ERROR" for a program that ran.
cat >"$scratch/bin/wine" <<'STUB'
#!/usr/bin/env bash
[ "$1" = cmd ] && exit 0
echo x >>"$STARTS"
line="$(sed -n "$(wc -l <"$STARTS")p" "$PLAN")"
if [ "$line" = never-ran ]; then
  echo "err:virtual:virtual_alloc_first_teb wine: failed to map the shared user data: c0000018" >&2
  exit 1
fi
IFS=';' read -r status output error <<<"$line"
[ "$output" = - ] || echo "$output"
[ "$error" = - ] || echo "$error" >&2
exit "$status"
STUB
chmod +x "$scratch/bin/wine" "$scratch/bin/wineserver"
export PATH="$scratch/bin:$PATH" STARTS="$scratch/starts" PLAN="$scratch/plan"

failures=0
# what | the starts' plan (lines split by "/") | status, starts, output and
# error wanted ("-" for none)
check() {
  local what="$1" plan="$2" status="$3" starts="$4" output="$5" error="$6"
  tr / '\n' <<<"$plan" >"$PLAN"
  : >"$STARTS"
  "$wine_run" "$scratch/tree/test.exe" >"$scratch/out" 2>"$scratch/err"
  local got=$?
  local got_starts; got_starts="$(wc -l <"$STARTS")"
  local want_out="" want_err=""
  [ "$output" = - ] || want_out="$output"
  [ "$error" = - ] || want_err="$error"
  if [ "$got" != "$status" ] || [ "$got_starts" != "$starts" ] ||
    [ "$(cat "$scratch/out")" != "$want_out" ] ||
    { [ -z "$want_err" ] && [ -s "$scratch/err" ]; } ||
    { [ -n "$want_err" ] && ! grep -qF -- "$want_err" "$scratch/err"; }; then
    echo "FAILED: $what: status $got (wanted $status), $got_starts starts (wanted $starts)," \
      "output '$(cat "$scratch/out")', error '$(cat "$scratch/err")'"
    failures=$((failures + 1))
  else
    echo "ok: $what"
  fi
}

word="err:virtual:virtual_alloc_first_teb wine: failed to map the shared user data: c0000018"
check "a program that passes runs once" "0;passed;-" 0 1 passed -
check "a test that fails runs once, its output kept" "1;FAILED;-" 1 1 FAILED -
check "a program that ends with 1 saying nothing is not started again" "1;-;-" 1 1 - -
check "a start wine failed runs again, with a line that says so" "never-ran/0;passed;-" 0 2 passed \
  "starting it again"
check "a program that ran and whose child wine could not start is not started again" \
  "1;FAILED;$word" 1 1 FAILED "$word"
check "wine's word with another status is the program's" "53;-;$word" 53 1 - "$word"
check "a start that fails every time is given up after three, with wine's word" \
  "never-ran/never-ran/never-ran/0;passed;-" 1 3 - "$word"

[ "$failures" -eq 0 ] && echo "all passed" || exit 1
