#!/usr/bin/env bash
# Frame times while auto-complete plays all 52 cards home, on the benchmark mode of the headless app.
# Usage: bash bench/scripts/autocomplete.sh [path/to/solitaire]   (default: the release build)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
game="${1:-$here/../../build/release/src/app/solitaire}"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT

# Ranks fall from the bottom of each column to its top, so the lowest card left is always on top
# and the whole table goes home card by card.
stacks='[[12,50,35,20,5,43,28,13],[25,10,48,33,18,3,41,26],[38,23,8,46,31,16,1,39],[51,36,21,6,44,29,14],'
stacks+='[11,49,34,19,4,42,27],[24,9,47,32,17,2,40],[37,22,7,45,30,15,0],[],[],[],[],[],[],[],[]]'
faceUp="[$(printf '1,%.0s' {1..51})1]"
deck="[$(seq -s, 0 51)]"

"$game" --headless --benchmark --seed 7 --data-dir "$data" \
    --pref "GameData_Stacks=$stacks" --pref "GameData_CardState=$faceUp" \
    --pref "GameData_RandomCards=$deck" --pref "GameData_Records=[]" --pref GameData_Win=0 \
    --pref GameData_Score=120 --pref GameData_Step=40 --pref GameData_Time=95 \
    --pref GameData_Date=03/02/2026 --pref GameData_State=2 --pref GameData_Difficulty=1 \
    --pref GameData_Type=0 --pref GameData_LevelCode=709394 --pref Pres_IsFirstStartGame=0 \
    --script "$here/autocomplete.txt" >"$data/report.txt" 2>"$data/log.txt" ||
    { tail -20 "$data/log.txt" >&2; exit 1; }
# The report only; the game's log stays out of it.
grep -E '^(frames|launch|longest|peak|update|draw|  )' "$data/report.txt"
