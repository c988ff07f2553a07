#!/usr/bin/env bash
# Fuzzes the loaders with libFuzzer: level files, replay files and the preference store's
# opening. Builds the targets with clang in build-fuzz/, then runs each over its committed seed
# corpus in fuzz/corpus/<target>/ (new inputs it finds go to build-fuzz/corpus/<target>/, so the
# committed corpus only changes by hand).
#
#   scripts/fuzz.sh                     30 s per target (what CI runs)
#   scripts/fuzz.sh --seconds 600       a long run by hand
#   scripts/fuzz.sh --runs 1000000      a fixed number of inputs per target
#   scripts/fuzz.sh --jobs 4 level      four forked workers, one target
#
# A crash, a sanitizer report or a broken check stops the target, leaves the input in
# build-fuzz/findings/<target>/ and makes the script exit non-zero.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=30
runs=""
jobs=1
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds="$2"; shift 2 ;;
    --runs) runs="$2"; shift 2 ;;
    --jobs) jobs="$2"; shift 2 ;;
    level|replay|store) targets+=("$1"); shift ;;
    *) echo "fuzz.sh: unknown argument '$1' (see the comment at the top)" >&2; exit 2 ;;
  esac
done
[ ${#targets[@]} -gt 0 ] || targets=(level replay store)

# ccache when the caller set it up (scripts/test.sh does).
read -r -a launcher <<<"${TOLLBERRY_CMAKE_LAUNCHER:-}"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTOLLBERRY_FUZZ=ON -DTOLLBERRY_BENCH=OFF "${launcher[@]}" >/dev/null
cmake --build build-fuzz -j "${FUZZ_BUILD_JOBS:-$(nproc)}" \
  --target "${targets[@]/%/_fuzz}"

status=0
for t in "${targets[@]}"; do
  work="build-fuzz/corpus/$t"
  findings="build-fuzz/findings/$t"
  mkdir -p "$work" "$findings"
  limit=(-max_total_time="$seconds")
  [ -z "$runs" ] || limit=(-runs="$runs")
  log="build-fuzz/$t.log"
  budget="$seconds s"
  [ -z "$runs" ] || budget="$runs inputs"
  echo "fuzz: $t ($budget, $jobs job(s)), log in $log"
  # The store target writes files: each input is one small store, so longer inputs only cost.
  extra=()
  [ "$t" != store ] || extra=(-max_len=16384)
  # Forked workers share the corpus and report in this one log.
  [ "$jobs" -le 1 ] || extra+=(-fork="$jobs")
  # Leaks are checked by the test suite; here they would only slow every input down.
  if ! ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "build-fuzz/fuzz/${t}_fuzz" "${limit[@]}" "${extra[@]}" \
    -artifact_prefix="$findings/" -print_final_stats=1 "$work" "fuzz/corpus/$t" \
    >"$log" 2>&1; then
    echo "fuzz: $t FOUND A PROBLEM; the input is in $findings/, the report in $log" >&2
    grep -E "ERROR|runtime error|SUMMARY|abort" "$log" | head -5 >&2 || true
    status=1
    continue
  fi
  # One process ends with its run count; forked workers with a last "#<inputs>: cov ..." line.
  { grep -E "stat::number_of_executed_units|^#[0-9]+: cov" "$log" || true; } | tail -1 |
    sed "s/^/fuzz: $t: /"
done
exit $status
