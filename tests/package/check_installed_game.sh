#!/usr/bin/env bash
# Checks an installed game: the desktop files are where the desktop looks and pass their validators,
# the icon theme has every size, and the binary plays a short session from its installed place while
# the source and build trees are hidden, so nothing can come from them. The build tree's binary plays
# the same session first: the installed one must leave the same dumps and log the same complaints.
#   check_installed_game.sh PREFIX APP_ID BUILD_BINARY HIDDEN_DIR...   (a folder inside another first)
set -euo pipefail
prefix=$(realpath "$1") app_id=$2 reference=$3
shift 3
fail() { echo "FAIL: $*" >&2; exit 1; }

for f in bin/solitaire share/applications/$app_id.desktop share/metainfo/$app_id.metainfo.xml \
         share/solitaire/assets/StreamingAssets/Level.db share/solitaire/generated/UI.json; do
  [ -e "$prefix/$f" ] || fail "$f is not installed"
done
desktop-file-validate "$prefix/share/applications/$app_id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net --no-color "$prefix/share/metainfo/$app_id.metainfo.xml" || fail "appstreamcli validate"

# A PNG's width and height, from its IHDR chunk: "WxH".
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{printf "%dx%d", $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}'; }
# Each hicolor size holds a PNG of that size.
for px in 16 24 32 48 64 128 256 512; do
  icon="$prefix/share/icons/hicolor/${px}x${px}/apps/$app_id.png"
  [ -f "$icon" ] || fail "no ${px}x${px} icon"
  [ "$(png_size "$icon")" = "${px}x$px" ] || fail "$icon is $(png_size "$icon")"
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
session() {  # session.txt for a run whose files go to $1
  mkdir -p "$1"
  cat > "$1/session.txt" <<SCRIPT
wait 3
dump $1/dealt.json
tap-pile 14
wait 0.5
dump $1/drawn.json
click BtnUndo
wait 0.5
dump $1/undone.json
screenshot $1/table.png
SCRIPT
}
args=(--headless --seed 5 --now 2026-03-02T10:00:00)
session "$work/ref"
"$reference" "${args[@]}" --data-dir "$work/ref/data" --script "$work/ref/session.txt" >"$work/ref/out.log" 2>&1 ||
  fail "the build tree's game exits with $?"
session "$work/run"

# A private mount namespace with an empty tmpfs over each hidden tree (user namespaces give it to
# anyone where they are allowed; CI runs as root). Where there is none, the game still has to say it
# took its resources from the install.
run=("$prefix/bin/solitaire" "${args[@]}" --data-dir "$work/run/data" --script "$work/run/session.txt")
if unshare -rm true 2>/dev/null; then
  hide=""
  for dir in "$@"; do hide+="mount -t tmpfs none '$dir' && "; done
  run=(unshare -rm sh -c "${hide} exec ${run[*]@Q}")
else
  echo "note: no mount namespace here; the build tree stays visible"
fi
status=0
"${run[@]}" >"$work/run/out.log" 2>&1 || status=$?
[ "$status" -eq 0 ] || { cat "$work/run/out.log"; fail "the installed game exits with $status"; }
grep -qxF "[I] resources: $prefix/share/solitaire/assets, $prefix/share/solitaire/generated" "$work/run/out.log" ||
  fail "the installed game does not take its resources from $prefix: $(grep -F '] resources:' "$work/run/out.log")"
# Missing art, sounds, fonts or templates are logged, not fatal: the installed game may complain of
# nothing the build tree's does not.
complaints() { grep -E '^\[[WE]\]' "$1" | sed "s|$2|DIR|g" | sort -u; }
if ! diff <(complaints "$work/ref/out.log" "$work/ref") <(complaints "$work/run/out.log" "$work/run"); then
  fail "the installed game logs the lines marked > above, the build tree's game does not"
fi

cd "$work/run"
# The development overlay's frame rate is measured in real time: the one text two runs may differ in.
same() { jq -S 'del(.texts["DevelopmentOverlays/ShowFPS"])' "$1"; }
for dump in dealt drawn undone; do
  diff <(same "$work/ref/$dump.json") <(same "$dump.json") || fail "$dump.json differs from the build tree's"
done
# Debug builds draw the frame rate over the table, so the pictures are compared by size only; what
# they show is in the dumps, and a missing sprite or font is in the complaints above.
[ "$(png_size table.png)" = "$(png_size "$work/ref/table.png")" ] || fail "the screenshot is $(png_size table.png)"

# And the session itself is a game: a deal, a draw, an undo, with the player's data where it belongs.
cards() { jq '[.piles[].cards | length] | add' "$1"; }
pile() { jq ".piles[] | select(.id == $2) | .cards | length" "$1"; }
[ "$(cards dealt.json)" = 52 ] || fail "no deal of 52 cards"
[ "$(jq '.buttons | length' dealt.json)" -gt 0 ] || fail "the game screen has no buttons"
stock=$(pile dealt.json 14)
[ "$(pile drawn.json 14)" -lt "$stock" ] || fail "tapping the stock drew nothing"
[ "$(pile drawn.json 11)" -gt 0 ] || fail "nothing on the waste after a draw"
[ "$(pile undone.json 14)" = "$stock" ] || fail "undo did not put the cards back"
[ -f data/prefs.sqlite ] || fail "no preference store in the data folder"
echo "installed game at $prefix: OK"
