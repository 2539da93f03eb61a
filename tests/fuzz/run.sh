#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a bounded time, each on its seed corpus:
#   cmake --preset fuzz && cmake --build --preset fuzz
#   tests/fuzz/run.sh [BUILD_DIR] [SECONDS_PER_TARGET] [SEED]   (build/fuzz, 60 s, a random seed)
# A fixed SEED repeats the same sequence of mutations (the number of inputs tried in the time
# still depends on the machine's speed).
# New inputs that libFuzzer finds go to a scratch folder, not into the repository. A crash, a
# sanitizer report, a leak, an allocation over 256 MB or an input taking over 10 s stops that
# target with the input saved under BUILD_DIR/fuzz-findings/<target>/ (and its log beside it);
# the script goes on with the next target and fails at the end. A finding, once fixed, is
# added to tests/fuzz/corpus/<target>/ so that every later run tries it first.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../../build/fuzz}" && pwd)
seconds=${2:-60}
seed=${3:-0}   # 0: libFuzzer picks one and prints it
# libFuzzer reads anything else (and 0) as "no time limit": a run that never ends.
[[ "$seconds" =~ ^[0-9]+$ && "$seconds" -gt 0 ]] || { echo "run.sh: SECONDS_PER_TARGET must be a whole number of seconds, at least 1, not '$seconds'" >&2; exit 2; }
[[ "$seed" =~ ^[0-9]+$ ]] || { echo "run.sh: SEED must be a whole number, not '$seed'" >&2; exit 2; }
targets=("$build"/tests/fuzz/fuzz_*)
[ -x "${targets[0]}" ] || { echo "run.sh: no fuzz targets in $build/tests/fuzz (cmake --build --preset fuzz)" >&2; exit 2; }

failed=()
for exe in "${targets[@]}"; do
  name=${exe##*/fuzz_}
  findings="$build/fuzz-findings/$name"
  scratch=$(mktemp -d "${TMPDIR:-/tmp}/quarle-fuzz-$name.XXXXXX")
  mkdir -p "$findings"
  start=$(date +%s)
  if "$exe" -max_total_time="$seconds" -seed="$seed" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=256 \
       -artifact_prefix="$findings/" "$scratch" "$here/corpus/$name" > "$findings/log" 2>&1; then
    result=ok
  else
    result="FAILED (see $findings)"
    failed+=("$name")
  fi
  runs=$(sed -n 's/^Done \([0-9]*\) runs.*/\1/p' "$findings/log" | tail -1)
  echo "fuzz_$name: $result after $(( $(date +%s) - start )) s, ${runs:-?} inputs, corpus $(ls "$scratch" | wc -l) new"
  rm -rf "$scratch"
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "run.sh: findings in ${failed[*]}" >&2
  exit 1
fi
