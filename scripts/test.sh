#!/usr/bin/env bash
# Builds and runs every test: the unit and end-to-end tests in the normal and the sanitizer build, the
# ad tests under ThreadSanitizer, then a short run of every fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
[ "${CI:-}" = "true" ] && export SOLITAIRE_WERROR=ON
# CI throws its builds away: the debug build there needs the line tables of a stack trace, not a
# debugger's view of every variable, which costs a fifth of its compile time.
debug_info=-g
[ "${CI:-}" = "true" ] && debug_info=-g1
# It also compiles the libraries a batch of files at a time, as the sanitizer presets do: a build that
# is thrown away has no use for file-by-file recompiles.
unity=OFF
[ "${CI:-}" = "true" ] && unity=ON

# The CPU time this script's finished steps have used, in seconds: CI's budget is CPU, not wall time.
ticks=$(getconf CLK_TCK)
# Fields 16 and 17 of /proc/PID/stat: the user and system time of the children waited for; the
# name in parentheses (field 2) is cut first, since it may hold spaces.
cpu_seconds() { sed 's/.*) //' "/proc/$$/stat" | awk -v ticks="$ticks" '{ print int(($14 + $15) / ticks) }'; }
step_start=0
step_done() {
  local now
  now=$(cpu_seconds)
  echo "== $1: $((now - step_start)) CPU-seconds"
  step_start=$now
}
step_done setup

# Sanitizer builds take well over a gigabyte per compiler: keep the jobs within the memory.
mem_gb=$(awk '/MemAvailable/ {print int($2 / 1048576)}' /proc/meminfo)
jobs=$(( mem_gb / 2 ))
[ "$jobs" -gt "$(nproc)" ] && jobs=$(nproc)
[ "$jobs" -lt 1 ] && jobs=1

passed=0
failed=0
# The ThreadSanitizer build has only the ad libraries and their tests (see the tsan preset).
for preset in debug asan tsan; do
  echo "== $preset build"
  if [ "$preset" = debug ]; then
    cmake --preset "$preset" -DCMAKE_C_FLAGS_DEBUG="$debug_info" -DCMAKE_CXX_FLAGS_DEBUG="$debug_info" \
      -DSOLITAIRE_UNITY_BUILD="$unity" >/dev/null
  else
    cmake --preset "$preset" >/dev/null
  fi
  cmake --build --preset "$preset" -j "$jobs"
  step_done "$preset build"
  echo "== $preset tests"
  log="build/$preset/ctest-summary.log"
  status=0
  ctest --preset "$preset" | tee "$log" || status=$?
  # "NN% tests passed, F tests failed out of T"
  read -r f t < <(sed -n 's/.* tests passed, \([0-9]*\) tests failed out of \([0-9]*\).*/\1 \2/p' "$log") || true
  passed=$(( passed + ${t:-0} - ${f:-0} ))
  failed=$(( failed + ${f:-0} ))
  step_done "$preset tests"
  [ "$status" -eq 0 ] || { echo "tests: $passed passed, $failed failed"; exit "$status"; }
done
if command -v clang++ >/dev/null; then
  bash scripts/fuzz.sh
  step_done "fuzz"
fi
echo "tests: $passed passed, $failed failed"
