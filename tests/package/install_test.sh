#!/usr/bin/env bash
# `cmake --install` into a scratch prefix, then the installed game is checked there.
#   install_test.sh BUILD_DIR SOURCE_DIR APP_ID
set -euo pipefail
build=$1 source=$2 app_id=$3
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
bash "$(dirname "$0")/check_installed_game.sh" "$prefix" "$app_id" "$build/src/app/solitaire" "$build" "$source"
