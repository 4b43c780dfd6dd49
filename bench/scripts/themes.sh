#!/bin/sh
# Frame times of the theme dialog (release build, software renderer, 720 x 1280): opening it with its
# 40 thumbnails, scrolling by drags and the wheel, applying a theme, closing and opening it again.
# Usage: sh bench/scripts/themes.sh [path/to/solitaire]   (default: the release build)
cd "$(dirname "$0")/../.." || exit 1
game="${1:-build/release/src/app/solitaire}"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
"$game" --headless --benchmark --seed 7 --screen 720x1280 --data-dir "$data" \
    --pref 'DataSettingSave={"UnLockTheme":[0,8]}' --script bench/scripts/themes.txt
