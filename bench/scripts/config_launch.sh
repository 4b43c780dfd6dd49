#!/usr/bin/env bash
# Launch figures with and without a slow configuration server: the first frame of the loading screen
# and the first frame the table takes input, from `--benchmark`, for the plain game and for the game
# pointed (--config-url) at a local server that waits DELAY seconds (default 5) before answering.
#   bash bench/scripts/config_launch.sh [RUNS]     (release build; RUNS launches each, default 5)
set -euo pipefail
cd "$(dirname "$0")/../.."
game=build/release/src/app/solitaire
runs="${1:-5}"
delay="${DELAY:-5}"
work="$(mktemp -d)"
trap 'kill "$server" 2>/dev/null || true; rm -rf "$work"' EXIT

# A slow server on a free loopback port: python3's standard library, nothing installed.
python3 - "$delay" >"$work/port" 2>"$work/server.log" <<'PY' &
import http.server, socketserver, sys, time
delay = float(sys.argv[1])
class Slow(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        time.sleep(delay)
        body = b'{"ad_opts":"banner_on=1;full_on=0"}'
        try:  # the game may have closed and cancelled meanwhile
            self.send_response(200); self.send_header("Content-Length", str(len(body))); self.end_headers()
            self.wfile.write(body)
        except OSError:
            pass
    def log_message(self, *args): pass
class Server(socketserver.ThreadingMixIn, http.server.HTTPServer): daemon_threads = True
with Server(("127.0.0.1", 0), Slow) as s:
    print(s.server_address[1], flush=True)
    s.serve_forever()
PY
server=$!
for _ in $(seq 50); do [ -s "$work/port" ] && break; sleep 0.1; done
url="http://127.0.0.1:$(cat "$work/port")/config.json"

# One launch: its two launch figures and the whole process's wall time (exit included, where a fetch
# still in flight is cancelled).
launch() {
    local label="$1" i="$2"; shift 2
    local dir="$work/$label$i" start end
    start=$(date +%s%N)
    "$game" --headless --benchmark --seed 7 --data-dir "$dir" --script bench/scripts/session.txt "$@" \
        >"$dir.out" 2>"$dir.log"
    end=$(date +%s%N)
    printf '%-12s run %d: %s | %s | process %d ms\n' "$label" "$i" \
        "$(grep 'launch to first frame' "$dir.out")" "$(grep 'launch to interactive' "$dir.out")" \
        $(((end - start) / 1000000))
}
# Interleaved, so a busy machine weighs on both alike.
for i in $(seq "$runs"); do
    launch plain "$i"
    launch slow-server "$i" --config-url "$url"
done
