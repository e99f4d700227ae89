#!/usr/bin/env bash
# Builds the Debian package and checks it as a user would meet it: unpacked,
# the program tells its version, the manual page reads, the control fields
# name what it needs, and lintian finds no error.
#   tools/check-package.sh SOURCE_ROOT BUILD_DIR VERSION
set -euo pipefail
source_root="$1"
build_dir="$2"
version="$3"

failures=0
fail() {
  echo "check-package: $*" >&2
  failures=$((failures + 1))
}

deb="$("$source_root/tools/build-deb.sh" "$source_root" "$build_dir")"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
dpkg -x "$deb" "$scratch"

shown="$("$scratch/usr/bin/soundmenu" --version)" || fail "soundmenu --version failed"
[ "$shown" = "soundmenu $version" ] || fail "--version says \"$shown\", not \"soundmenu $version\""

page="$scratch/usr/share/man/man1/soundmenu.1.gz"
if [ -f "$page" ]; then
  text="$(MANWIDTH=80 man -l "$page" 2>"$scratch/man-warnings")" || fail "man -l cannot read the manual page"
  # At 80 columns, as on the console: a table too wide gets a warning.
  [ ! -s "$scratch/man-warnings" ] || fail "man -l warns: $(cat "$scratch/man-warnings")"
  grep -Eq "^ +soundmenu +- +full-screen menu" <<<"$text" || fail "the manual page has no NAME line"
  grep -q "soundmenu $version" <<<"$text" || fail "the manual page does not show version $version"
else
  fail "no manual page at usr/share/man/man1/soundmenu.1.gz"
fi
for doc in copyright README.md NEWS changelog.gz; do
  [ -s "$scratch/usr/share/doc/soundmenu/$doc" ] || fail "no usr/share/doc/soundmenu/$doc"
done

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = soundmenu ] || fail "Package is \"$(field Package)\""
[ "$(field Version)" = "$version" ] || fail "Version is \"$(field Version)\", not $version"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture is \"$(field Architecture)\""
[ "$(field Section)" = sound ] || fail "Section is \"$(field Section)\""
[ "$(field Recommends)" = sox ] || fail "Recommends is \"$(field Recommends)\""
[ "$(field Suggests)" = speech-dispatcher ] || fail "Suggests is \"$(field Suggests)\""
# Worked out from the binary: the C library and the terminal library.
grep -q "libc6 (>=" <<<"$(field Depends)" || fail "Depends has no libc6: \"$(field Depends)\""
grep -Eq "libtinfo|libncurses" <<<"$(field Depends)" || fail "Depends has no terminal library: \"$(field Depends)\""

lintian --fail-on error --tag-display-limit 0 "$deb" >&2 || fail "lintian reports an error"

[ "$failures" -eq 0 ] && echo "check-package: $(basename "$deb") is sound"
exit $((failures > 0))
