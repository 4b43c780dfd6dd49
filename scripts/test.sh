#!/usr/bin/env bash
# Builds and runs every test: the unit and end-to-end tests in the normal and the sanitizer build, the
# ad tests under ThreadSanitizer, then a short run of every fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
[ "${CI:-}" = "true" ] && export SOLITAIRE_WERROR=ON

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
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "== $preset tests"
  log="build/$preset/ctest-summary.log"
  status=0
  ctest --preset "$preset" | tee "$log" || status=$?
  # "NN% tests passed, F tests failed out of T"
  read -r f t < <(sed -n 's/.* tests passed, \([0-9]*\) tests failed out of \([0-9]*\).*/\1 \2/p' "$log") || true
  passed=$(( passed + ${t:-0} - ${f:-0} ))
  failed=$(( failed + ${f:-0} ))
  [ "$status" -eq 0 ] || { echo "tests: $passed passed, $failed failed"; exit "$status"; }
done
if command -v clang++ >/dev/null; then bash scripts/fuzz.sh; fi
echo "tests: $passed passed, $failed failed"
