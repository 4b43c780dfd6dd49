#!/usr/bin/env bash
# What the window app costs the machine on a virtual display (xvfb-run), as a player would see it:
#
#   bash bench/scripts/window_usage.sh idle [BINARY]     share of a core while the table lies still
#   bash bench/scripts/window_usage.sh memory [BINARY]   peak resident memory over the benchmark session
#   bash bench/scripts/window_usage.sh seconds [BINARY]  CPU of each second from launch, by thread
#
# idle launches the game, lets it load and deal (SETTLE seconds, 6 by default), then samples
# utime + stime of the process (all its threads) from /proc/PID/stat over SECONDS (10 by default).
# seconds samples each thread's time on a CPU (/proc/PID/task/TID/schedstat, nanoseconds) once a second
# from launch over SECONDS_SAMPLED (30 by default), and prints a line a second: the share of a core the
# whole process used, then each thread that used any, by name; then the window's own count of each
# second's wakes, drawn frames and turn-ahead steps (--window-log). Extra game arguments go in GAME_ARGS.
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

# "TID NAME NANOSECONDS" for every thread of a process: time on a CPU so far.
thread_times() {
  local task
  for task in /proc/"$1"/task/*; do
    [ -r "$task/schedstat" ] || continue
    printf '%s %s %s\n' "${task##*/}" "$(tr ' ' '_' <"$task/comm" 2>/dev/null)" \
      "$(cut -d' ' -f1 "$task/schedstat" 2>/dev/null)"
  done
}

case "$mode" in
  idle)
    xvfb-run "${display_args[@]}" "$binary" --seed 7 --data-dir "$data" >/dev/null 2>&1 &
    runner=$!
    pid=$(game_pid)
    [ -n "$pid" ] || { echo "the game did not start" >&2; kill "$runner"; exit 1; }
    sleep "$settle"
    hz=$(getconf CLK_TCK)
    before=$(cpu_ticks "$pid")
    threads_before=$(thread_times "$pid")
    start=$(date +%s.%N)
    sleep "$seconds"
    after=$(cpu_ticks "$pid")
    threads_after=$(thread_times "$pid")
    end=$(date +%s.%N)
    kill "$pid"
    wait "$runner" || true
    awk -v t="$((after - before))" -v hz="$hz" -v s="$start" -v e="$end" \
      'BEGIN { printf "idle CPU: %.2f %% of a core (%d ticks of 1/%d s over %.1f s)\n", 100 * t / hz / (e - s), t, hz, e - s }'
    # The same from the scheduler's nanoseconds, by thread (threads that ended meanwhile are missing).
    awk -v from="$start" -v to="$end" '
      NR == FNR { before[$1] = $3; next }
      { used = $3 - before[$1]; total += used; if (used > 0) by[$2] += used }
      END {
        line = sprintf("  on a CPU: %.2f %%", 100 * total / 1e9 / (to - from))
        for (name in by) line = line sprintf(", %s %.2f", name, 100 * by[name] / 1e9 / (to - from))
        print line
      }' <(echo "$threads_before") <(echo "$threads_after")
    ;;
  seconds)
    seconds=${SECONDS_SAMPLED:-30}
    # shellcheck disable=SC2086  # GAME_ARGS is a list of words
    xvfb-run "${display_args[@]}" "$binary" --seed 7 --data-dir "$data" --window-log ${GAME_ARGS:-} \
      >/dev/null 2>&1 &
    runner=$!
    pid=$(game_pid)
    [ -n "$pid" ] || { echo "the game did not start" >&2; kill "$runner"; exit 1; }
    previous=$(thread_times "$pid")
    last=$(date +%s.%N)
    for second in $(seq "$seconds"); do
      sleep 1
      current=$(thread_times "$pid")
      now=$(date +%s.%N)
      # Each thread's nanoseconds this second, against the same thread's a second ago (0 if new).
      awk -v second="$second" -v from="$last" -v to="$now" '
        NR == FNR { before[$1] = $3; next }
        { used = $3 - before[$1]; total += used; if (used > 0) by[$2] += used }
        END {
          span = to - from
          line = sprintf("%3d s  %6.2f %%", second, 100 * total / 1e9 / span)
          for (name in by) line = line sprintf("  %s %.2f", name, 100 * by[name] / 1e9 / span)
          print line
        }' <(echo "$previous") <(echo "$current")
      previous=$current
      last=$now
    done
    kill "$pid"
    wait "$runner" || true
    grep -h "window: " "$data/solitaire.log" || true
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
    echo "usage: $0 idle|seconds|memory [BINARY]" >&2
    exit 2
    ;;
esac
