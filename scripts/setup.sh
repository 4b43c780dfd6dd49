#!/usr/bin/env bash
# Installs every Debian package the project needs. Idempotent: quick when all is present.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libsqlite3-dev sqlite3 nlohmann-json3-dev libcurl4-openssl-dev zlib1g-dev libfmt-dev libssl-dev
  libcairo2-dev libpng-dev libmp3lame-dev libcpp-httplib-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libclang-rt-dev  # libFuzzer for clang, used by scripts/fuzz.sh
  lld  # the linker of every program (cmake/Modules.cmake)
  fonts-dejavu-core fonts-droid-fallback fonts-nanum
  xvfb xauth
  libnotify-dev dbus-daemon python3-dbus python3-gi  # reminders; their test's private bus and stand-in server
  dpkg-dev desktop-file-utils appstream jq  # the Debian package (shlibdeps), its validators, its test
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: installing ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
