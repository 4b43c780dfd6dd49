#!/bin/sh
# Frame times with ads on show (release build, software renderer, 720 x 1280): a bottom banner that
# refreshes every 2 s while the table plays, then an interstitial between games, shown, counted down and
# closed.
cd "$(dirname "$0")/../.." || exit 1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
build/release/src/app/solitaire --headless --benchmark --seed 7 --screen 720x1280 --data-dir "$data" \
    --ads-sim fill=1,latency=0.2,refresh=2 --script bench/scripts/ads.txt
