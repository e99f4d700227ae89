#!/usr/bin/env bash
# Runs each fuzz target for a bounded time on a copy of its seed corpus.
# Usage: tools/run-fuzzers.sh BIN_DIR SECONDS TARGET...
# A crash, a leak or a hang fails the run; what was found is kept in
# BIN_DIR/findings for the developer to add to fuzz/corpus.
set -euo pipefail
bin_dir=$1
seconds=$2
shift 2
root=$(cd "$(dirname "$0")/.." && pwd)
status=0
for target in "$@"; do
  name=${target%_fuzz}
  work="$bin_dir/work/$name"
  findings="$bin_dir/findings/$name"
  mkdir -p "$work" "$findings"
  log="$bin_dir/$name.log"
  if "$bin_dir/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
       -artifact_prefix="$findings/" "$work" "$root/fuzz/corpus/$name" >"$log" 2>&1; then
    runs=$(grep -Eo 'Done [0-9]+ runs in [0-9]+ second' "$log" | tail -1)
    echo "fuzz $name: ${runs:-ran} (no finding)"
  else
    echo "fuzz $name: FAILED, see $log and $findings" >&2
    tail -20 "$log" >&2
    status=1
  fi
done
exit $status
