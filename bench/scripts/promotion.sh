#!/usr/bin/env bash
# Frame times while the cross-promotion loads from a local server and its placements show: the
# document, three apps' icons and full-screen pictures (720 x 1280) served by python3 on a free
# loopback port, on the benchmark mode of the headless app.
# Usage: bash bench/scripts/promotion.sh [path/to/solitaire]   (default: the release build)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
game="${1:-$here/../../build/release/src/app/solitaire}"
work="$(mktemp -d)"
trap 'kill "$server" 2>/dev/null || true; rm -rf "$work"' EXIT

# The served folder: the configuration (only our own promotion as an ad item), the document, pictures.
python3 - "$work/site" "$here/../../assets/Text/default.csv" <<'PY'
import json, os, struct, sys, zlib, random
site, table = sys.argv[1], sys.argv[2]
def chunk(t, d): return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)
def png(w, h, seed):
    rnd = random.Random(seed)
    rows = b''.join(b'\x00' + bytes(rnd.randrange(256) for _ in range(3 * w)) for _ in range(h // 8)) * 8
    return b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0)) + \
        chunk(b'IDAT', zlib.compress(rows)) + chunk(b'IEND', b'')
config = {}
for line in open(table).read().splitlines()[1:]:
    parts = line.split(',', 2)
    if len(parts) == 3 and line and not line.startswith('#'): config[parts[0]] = parts[2]
ids = ['com.pz.a', 'com.pz.b', 'com.pz.c']
config.update({'ad_provider': 'own=1', 'adm_provider': '', 'full_opts': 'own_f=1',
               'recommend_ads': 'exe=1;ids=' + '/'.join(ids)})
doc = {'icon': [], 'app': []}
for d in ('remote_config/conf', 'remote_config/icon', 'remote_config/pic'): os.makedirs(os.path.join(site, d))
for n, id in enumerate(ids):
    doc['icon'].append(f'i{n}.png,1,{id}')
    doc['app'].append({'id': id, 'url': f'https://play.google.com/store/apps/details?id={id}',
                       'portrait_pic': [f'p{n}.png,1']})
    open(os.path.join(site, f'remote_config/icon/i{n}.png'), 'wb').write(png(128, 128, n))
    open(os.path.join(site, f'remote_config/pic/p{n}.png'), 'wb').write(png(720, 1280, 10 + n))
json.dump(config, open(os.path.join(site, 'config.json'), 'w'))
json.dump(doc, open(os.path.join(site, 'remote_config/conf/normal.conf'), 'w'))
PY
python3 - "$work/site" >"$work/port" 2>"$work/server.log" <<'PY' &
import functools, http.server, socketserver, sys
class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args): pass
class Server(socketserver.ThreadingMixIn, http.server.HTTPServer): daemon_threads = True
with Server(("127.0.0.1", 0), functools.partial(Quiet, directory=sys.argv[1])) as s:
    print(s.server_address[1], flush=True)
    s.serve_forever()
PY
server=$!
for _ in $(seq 50); do [ -s "$work/port" ] && break; sleep 0.1; done

"$game" --headless --benchmark --seed 7 --data-dir "$work/data" --open-url-log "$work/opened.txt" \
    --config-url "http://127.0.0.1:$(cat "$work/port")/config.json" \
    --script "$here/promotion.txt" >"$work/report.txt" 2>"$work/log.txt" ||
    { tail -20 "$work/log.txt" >&2; exit 1; }
grep -E '^(frames|launch|longest|peak|update|draw|  )' "$work/report.txt"
echo "pictures in the cache: $(find "$work/data" -maxdepth 1 -regextype egrep -regex '.*/[0-9a-f]{32}' | wc -l)"
