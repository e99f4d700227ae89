#!/usr/bin/env bash
# Checks that each make command asks tools/install-deps.sh for what it needs
# and no more, on machines that hold different sets of packages. dpkg is
# replaced by a stand-in that knows only the packages a case installs; the
# make commands run with -n and the install in its dry-run form, so nothing
# is built or installed.
#   tools/check-install-deps.sh SOURCE_ROOT
set -euo pipefail
source_root="$1"

failures=0
fail() {
  echo "check-install-deps: $*" >&2
  failures=$((failures + 1))
}

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/bin"
cat >"$scratch/bin/dpkg" <<'EOF'
#!/usr/bin/env bash
# dpkg -s NAME: installed when NAME is a line of $INSTALLED_LIST.
[ "$1" = -s ] && grep -qxF -- "$2" "$INSTALLED_LIST"
EOF
chmod +x "$scratch/bin/dpkg"
export PATH="$scratch/bin:$PATH"
export INSTALLED_LIST="$scratch/installed"

# What `make -n TARGET` would install, one package a line, sorted.
would_install() {
  make -s -n -C "$source_root" "$1" INSTALL_DEPS="$source_root/tools/install-deps.sh --dry-run" |
    grep -F 'install-deps.sh --dry-run' | bash |
    sed -n 's/^install-deps: would install //p' | tr ' ' '\n' | sort -u
}

# The build's packages, as the script names them to an empty machine.
: >"$INSTALLED_LIST"
build="$(would_install install)"
[ -n "$build" ] || fail "make install on an empty machine would install nothing"
for package in cmake ninja-build g++ libncurses-dev; do
  grep -qxF "$package" <<<"$build" || fail "make install would not install $package"
done
for package in sox valgrind fenrir; do
  ! grep -qxF "$package" <<<"$build" || fail "make install would install $package"
done

# A machine with only the build's packages.
echo "$build" >"$INSTALLED_LIST"
demo="$(would_install demo)"
[ "$demo" = sox ] || fail "make demo after the build's packages would install: $(echo $demo)"
tests="$(would_install test)"
for package in sox libvterm-dev libgtest-dev valgrind clang fenrir yasr speech-dispatcher lintian; do
  grep -qxF "$package" <<<"$tests" || fail "make test would not install $package"
done
if grep -qxF -f <(echo "$build") <<<"$tests"; then
  fail "make test would install again what the machine has"
fi

# A machine that has everything installs nothing, for every command.
cat - <(echo "$tests") <<<"$build" >"$INSTALLED_LIST"
for target in demo test install deb bench; do
  left="$(would_install "$target")"
  [ -z "$left" ] || fail "make $target on a full machine would install: $(echo $left)"
done

# A purpose the script does not know is refused.
if "$source_root/tools/install-deps.sh" --dry-run toys 2>/dev/null; then
  fail "an unknown purpose was accepted"
fi

[ "$failures" -eq 0 ]
