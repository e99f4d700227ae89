#!/usr/bin/env bash
# Fails when the program would map the maths library or carries the C++
# library's locale machinery (which a file stream, std::locale or
# setlocale() brings in): either costs hundreds of kB of resident memory at
# every start, for code the menu never needs. The runtime is linked in, so
# the machinery shows as the C library's locale functions it calls.
#   tools/check-lean-binary.sh BINARY
set -euo pipefail
binary="$1"

failures=0
fail() {
  echo "check-lean-binary: $binary: $*" >&2
  failures=$((failures + 1))
}

needed="$(readelf -d "$binary" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')"
[ -n "$needed" ] || fail "readelf shows no libraries at all"
if grep -q '^libm\.so' <<<"$needed"; then
  fail "needs the maths library (libm)"
fi

undefined="$(nm -D --undefined-only "$binary" | awk '{ sub(/@.*/, "", $NF); print $NF }')"
for symbol in ceil floor fmod round lround \
    setlocale newlocale __newlocale uselocale __uselocale __duplocale __nl_langinfo_l; do
  if grep -qx "$symbol" <<<"$undefined"; then
    fail "calls $symbol"
  fi
done

[ "$failures" -eq 0 ] && echo "check-lean-binary: $(basename "$binary") maps no libm and carries no locale machinery"
exit $((failures > 0))
