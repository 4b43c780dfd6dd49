#!/usr/bin/env bash
# Builds the Debian package with CPack, unpacks it into a scratch root with dpkg -x, and checks the
# game installed there.
#   deb_test.sh BUILD_DIR SOURCE_DIR APP_ID
set -euo pipefail
build=$1 source=$2 app_id=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >/dev/null
deb=$(ls "$work"/out/solitaire_*.deb)
dpkg-deb --info "$deb"
# shlibdeps names the libraries the binary links to; a hand-kept list would miss one sooner or later.
depends=$(dpkg-deb --field "$deb" Depends)
for lib in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-ttf-2.0-0 libsdl2-mixer-2.0-0 libsqlite3-0 libc6; do
  grep -q "\b$lib\b" <<<"$depends" || { echo "FAIL: Depends lacks $lib: $depends" >&2; exit 1; }
done
dpkg -x "$deb" "$work/root"
bash "$(dirname "$0")/check_installed_game.sh" "$work/root/usr" "$app_id" "$build/src/app/solitaire" "$build" "$source"
