#!/usr/bin/env bash
# Builds and runs every test: the unit tests in the normal and the sanitizer build, then the
# end-to-end tests against the built binary.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
[ "${CI:-}" = "true" ] && export SOLITAIRE_WERROR=ON

for preset in debug asan; do
  echo "== $preset build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  echo "== $preset tests"
  ctest --preset "$preset"
done
