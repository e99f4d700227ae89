#!/usr/bin/env bash
# Cross-builds the program and its tests for Windows in BUILD_DIR and runs
# those tests under wine, so that code which would not build or work there
# is found where it is written:  tools/check-windows.sh SOURCE BUILD_DIR
set -euo pipefail
source_dir="$1"
build_dir="$2"

for tool in x86_64-w64-mingw32-g++-posix wine wineserver; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "check-windows: $tool is missing; tools/install-deps.sh tests installs it" >&2
    exit 1
  fi
done
cmake -S "$source_dir" -B "$build_dir" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/mingw-w64.cmake" \
  -DCMAKE_BUILD_TYPE=Debug -DSOUNDMENU_TESTS=ON >/dev/null
# The wine prefix first: the build's test discovery runs under it.
mkdir -p "$build_dir"
"$source_dir/tools/wine-run.sh" --prepare "$build_dir"
cmake --build "$build_dir" -j"${SOUNDMENU_WINDOWS_JOBS:-4}"
ctest --test-dir "$build_dir" --output-on-failure -j4 --timeout 300
