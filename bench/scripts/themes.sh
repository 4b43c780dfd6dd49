#!/bin/sh
# Frame times of the theme dialog (release build, software renderer, 720 x 1280): opening it with its
# 40 thumbnails, scrolling by drags and the wheel, applying a theme, closing and opening it again.
cd "$(dirname "$0")/../.." || exit 1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
build/release/src/app/solitaire --headless --benchmark --seed 7 --screen 720x1280 --data-dir "$data" \
    --pref 'DataSettingSave={"UnLockTheme":[0,8]}' --script bench/scripts/themes.txt
