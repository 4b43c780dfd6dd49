#!/usr/bin/env bash
# Builds and runs every test: the unit tests in the normal and the sanitizer build, then the
# end-to-end tests against the built binary.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
[ "${CI:-}" = "true" ] && export SOLITAIRE_WERROR=ON

# Sanitizer builds take well over a gigabyte per compiler: keep the jobs within the memory.
mem_gb=$(awk '/MemAvailable/ {print int($2 / 1048576)}' /proc/meminfo)
jobs=$(( mem_gb / 2 ))
[ "$jobs" -gt "$(nproc)" ] && jobs=$(nproc)
[ "$jobs" -lt 1 ] && jobs=1

for preset in debug asan; do
  echo "== $preset build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "== $preset tests"
  ctest --preset "$preset"
done
if command -v clang++ >/dev/null; then bash scripts/fuzz.sh; fi
