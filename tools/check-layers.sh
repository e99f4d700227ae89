#!/usr/bin/env bash
# Fails when a file of a library includes a header of a folder above its
# own: libraries depend one way, and so do their includes.
#   tools/check-layers.sh SOURCE_ROOT
set -euo pipefail
root="${1:-.}"

# Each folder and the folders its files may include, its own first.
declare -A may_include=(
  [text]="text"
  [screen]="screen text"
  [platform]="platform screen text"
  [platform/virtual]="platform/virtual platform screen text"
  [platform/terminal]="platform/terminal platform screen text"
  [platform/windows]="platform/windows platform screen text"
  [core]="core platform screen text"
  [filelist]="filelist core platform screen text"
  [menu]="menu core platform screen text"
  [playback]="playback filelist menu core platform screen text"
  [app]="app playback filelist menu core platform screen text"
)
# The executable's entry is the one place that picks the backend.
declare -A also_for_file=(
  [app/main.cpp]="platform/terminal platform/windows"
)

# The folder an include reaches, as the compiler finds it: beside the
# including file first (so "../app/program.h" climbs out of its folder),
# then from the include roots, which are the source root's folders.
included_folder() {
  local root="$1" folder="$2" included="$3" beside
  beside="$(realpath -m --relative-to="$root" "$root/$folder/$included")"
  if [[ "$included" == *..* || -e "$root/$beside" ]]; then
    dirname "$beside"
  else
    dirname "$included"
  fi
}

status=0
for folder in "${!may_include[@]}"; do
  [ -d "$root/$folder" ] || continue
  for file in "$root/$folder"/*.h "$root/$folder"/*.cpp; do
    [ -e "$file" ] || continue
    relative="${file#"$root"/}"
    allowed=" ${may_include[$folder]} ${also_for_file[$relative]:-} "
    while IFS= read -r included; do
      target="$(included_folder "$root" "$folder" "$included")"
      [ -n "${may_include[$target]+known}" ] || continue  # not one of ours
      if [[ "$allowed" != *" $target "* ]]; then
        echo "$relative includes \"$included\": $target is not below $folder" >&2
        status=1
      fi
    done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
  done
done
[ "$status" -eq 0 ] && echo "check-layers: every include goes to its own folder or below"
exit "$status"
