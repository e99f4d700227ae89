#!/usr/bin/env bash
# Fails when a file of a library includes a header of a folder above its
# own: libraries depend one way, and so do their includes.
#   tools/check-layers.sh SOURCE_ROOT
set -euo pipefail
root="$(realpath "${1:-.}")"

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

# `path` without "." and with each ".." taken with the name before it, in
# $normal (no subshell: this runs for every include).
normalize() {
  local IFS=/ part
  local -a parts out=()
  read -ra parts <<<"$1"
  for part in "${parts[@]}"; do
    case "$part" in
      '' | .) ;;
      ..) if ((${#out[@]})) && [[ "${out[-1]}" != .. ]]; then unset 'out[-1]'; else out+=(..); fi ;;
      *) out+=("$part") ;;
    esac
  done
  normal="${out[*]}"
}

# The folder of the table that a folder of the tree lies in, in $found: a
# subfolder of its own counts as its folder's; "" outside them.
table_folder() {
  found="$1"
  while [[ -n "$found" && -z "${may_include[$found]+known}" ]]; do
    [[ "$found" == */* ]] && found="${found%/*}" || found=""
  done
}

# The folder of the tree that an include reaches, in $reached, as the
# compiler finds it: a quoted one beside the including file first (so
# "../app/program.h" climbs out of its folder), then from the include
# roots, which are the source root's folders.
reached_folder() {
  local dir="$1" included="$2" quoted="$3"
  normalize "$dir/$included"
  if [[ "$quoted" != yes || "$normal" == ../* || ( "$included" != *..* && ! -e "$root/$normal" ) ]]; then
    normalize "$included"
  fi
  [[ "$normal" == */* ]] && reached="${normal%/*}" || reached=""
}

status=0
while IFS= read -r -d '' file; do
  relative="${file#"$root"/}"
  dir="${relative%/*}"
  table_folder "$dir"
  folder="$found"
  [ -n "$folder" ] || continue
  allowed=" ${may_include[$folder]} ${also_for_file[$relative]:-} "
  while IFS=$'\t' read -r open included; do
    quoted=no
    [[ "$open" == '"' ]] && quoted=yes
    reached_folder "$dir" "$included" "$quoted"
    table_folder "$reached"
    target="$found"
    [ -n "$target" ] || continue  # not one of ours
    if [[ "$allowed" != *" $target "* ]]; then
      if [[ "$quoted" == yes ]]; then shown="\"$included\""; else shown="<$included>"; fi
      echo "$relative includes $shown: $target is not below $folder" >&2
      status=1
    fi
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*\(["<]\)\([^">]*\)[">].*/\1\t\2/p' "$file")
done < <(for top in "${!may_include[@]}"; do
           [[ "$top" == */* || ! -d "$root/$top" ]] && continue
           # Every file the compiler may read, in subfolders too.
           find "$root/$top" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' \
             -o -name '*.cc' -o -name '*.inc' -o -name '*.in' \) -print0
         done)
[ "$status" -eq 0 ] && echo "check-layers: every include goes to its own folder or below"
exit "$status"
