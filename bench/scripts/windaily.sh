#!/usr/bin/env bash
# Frame times while the win dialog counts up and while the daily calendar celebrates a won day, on the
# benchmark mode of the headless app at 720x1280.
# Usage: bash bench/scripts/windaily.sh [path/to/solitaire]   (default: the release build)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
game="${1:-$here/../../build/release/src/app/solitaire}"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
now=2027-01-15T10:00:00

# A first session chooses the 3rd of January on the calendar, so the daily win has its day.
cat >"$data/choose.txt" <<'SCRIPT'
wait 3
click UIControl/Canvas/UIGame/TopBar/ModeName
wait 1
click UIControl/CanvasFloat/UITipDaily/Fit/Panel/Calendar/parentOfDay/Cell7
SCRIPT
"$game" --headless --seed 7 --now "$now" --data-dir "$data" --script "$data/choose.txt" >"$data/choose.log" 2>&1 ||
    { tail -20 "$data/choose.log" >&2; exit 1; }

# The same table as the auto-complete benchmark, as a daily game: all 52 cards face up, going home.
# The play time is stored as the game stores it, as text (a bare number would be stored as an
# integer, which the saved game does not read), so the dialog counts 01:35.
stacks='[[12,50,35,20,5,43,28,13],[25,10,48,33,18,3,41,26],[38,23,8,46,31,16,1,39],[51,36,21,6,44,29,14],'
stacks+='[11,49,34,19,4,42,27],[24,9,47,32,17,2,40],[37,22,7,45,30,15,0],[],[],[],[],[],[],[],[]]'
faceUp="[$(printf '1,%.0s' {1..51})1]"
deck="[$(seq -s, 0 51)]"

"$game" --headless --benchmark --seed 7 --now "$now" --screen 720x1280 --data-dir "$data" \
    --pref "GameData_Stacks=$stacks" --pref "GameData_CardState=$faceUp" \
    --pref "GameData_RandomCards=$deck" --pref "GameData_Records=[]" --pref GameData_Win=0 \
    --pref GameData_Score=120 --pref GameData_Step=40 --pref "GameData_Time=95 " \
    --pref GameData_Date=01/03/2027 --pref GameData_State=2 --pref GameData_Difficulty=1 \
    --pref GameData_Type=1 --pref GameData_LevelCode=709394 --pref Pres_IsFirstStartGame=0 \
    --script "$here/windaily.txt" >"$data/report.txt" 2>"$data/log.txt" ||
    { tail -20 "$data/log.txt" >&2; exit 1; }
grep -q "UITipDaily celebrates day 3" "$data/report.txt" "$data/log.txt" ||
    { echo "the calendar did not celebrate" >&2; exit 1; }
grep -E '^(frames|launch|peak|update|draw|  )' "$data/report.txt"
