#!/usr/bin/env bash
# Builds the Debian package from a release tree of its own (no sanitizers,
# no tests, no benchmarks) and prints the package's path.
#   tools/build-deb.sh SOURCE_ROOT BUILD_DIR
set -euo pipefail
source_root="$1"
build_dir="$2"

{
  cmake -S "$source_root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DSOUNDMENU_TESTS=OFF -DSOUNDMENU_SANITIZERS=OFF -DSOUNDMENU_BENCH=OFF -DSOUNDMENU_FUZZ=OFF
  cmake --build "$build_dir"
  rm -f "$build_dir"/*.deb
  (cd "$build_dir" && cpack -G DEB)
} >&2
deb=("$build_dir"/*.deb)
[ -f "${deb[0]}" ] || { echo "build-deb: cpack made no package" >&2; exit 1; }
echo "${deb[0]}"
