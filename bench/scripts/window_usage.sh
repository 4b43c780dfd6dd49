#!/usr/bin/env bash
# What the window app costs the machine on a virtual display (xvfb-run), as a player would see it:
#
#   bash bench/scripts/window_usage.sh idle [BINARY]     share of a core while the table lies still
#   bash bench/scripts/window_usage.sh memory [BINARY]   peak resident memory over the benchmark session
#
# idle launches the game, lets it load and deal (SETTLE seconds, 6 by default), then samples
# utime + stime of the process (all its threads) from /proc/PID/stat over SECONDS (10 by default).
# memory plays bench/scripts/session.txt in the window (not headless) and reads VmHWM at its end.
# BINARY defaults to the release build.
set -euo pipefail
cd "$(dirname "$0")/../.."

mode=${1:-idle}
binary=${2:-build/release/src/app/solitaire}
settle=${SETTLE:-6}
seconds=${SECONDS_SAMPLED:-10}
[ -x "$binary" ] || { echo "no game binary at $binary (build the release preset)" >&2; exit 2; }
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing (scripts/setup.sh installs it)" >&2; exit 2; }

data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
display_args=(-a -s "-screen 0 1280x1024x24")

# The game's own pid under xvfb-run: the newest process running the binary from this data folder.
game_pid() {
  local pid=""
  for _ in $(seq 100); do
    pid=$(pgrep -n -f -- "--data-dir $data" || true)
    [ -n "$pid" ] && [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" = "$(readlink -f "$binary")" ] && break
    pid=""
    sleep 0.1
  done
  echo "$pid"
}

# Clock ticks of user and system time of a process and all its threads.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

case "$mode" in
  idle)
    xvfb-run "${display_args[@]}" "$binary" --seed 7 --data-dir "$data" >/dev/null 2>&1 &
    runner=$!
    pid=$(game_pid)
    [ -n "$pid" ] || { echo "the game did not start" >&2; kill "$runner"; exit 1; }
    sleep "$settle"
    hz=$(getconf CLK_TCK)
    before=$(cpu_ticks "$pid")
    start=$(date +%s.%N)
    sleep "$seconds"
    after=$(cpu_ticks "$pid")
    end=$(date +%s.%N)
    kill "$pid"
    wait "$runner" || true
    awk -v t="$((after - before))" -v hz="$hz" -v s="$start" -v e="$end" \
      'BEGIN { printf "idle CPU: %.2f %% of a core (%d ticks of 1/%d s over %.1f s)\n", 100 * t / hz / (e - s), t, hz, e - s }'
    ;;
  memory)
    script=$(mktemp)
    # The session, then a pause so that the peak is read while the game still runs.
    { cat bench/scripts/session.txt; echo "wait 30"; } >"$script"
    xvfb-run "${display_args[@]}" "$binary" --seed 7 --data-dir "$data" --script "$script" >/dev/null 2>&1 &
    runner=$!
    pid=$(game_pid)
    [ -n "$pid" ] || { echo "the game did not start" >&2; kill "$runner"; exit 1; }
    # The session takes about 12 s in real time; read the peak once it is over.
    sleep "${SESSION_SECONDS:-16}"
    grep -E 'VmHWM|VmRSS' "/proc/$pid/status"
    kill "$pid"
    wait "$runner" || true
    rm -f "$script"
    ;;
  *)
    echo "usage: $0 idle|memory [BINARY]" >&2
    exit 2
    ;;
esac
