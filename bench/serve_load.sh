#!/usr/bin/env bash
# Load test of deckprop serve on loopback, with wrk: many concurrent clients
# on /api/calc (steel and coated decks in turn), bounded in time and in
# requests; requests per second, p50/p99 latency, errors (must be 0), the
# server's peak resident memory, its memory before and after a million
# requests (must stay flat), and a thousand stalled connections (opened,
# half of them with part of a request, never finished) while a normal
# client still gets its answers.  Then the goals against nginx (Debian's,
# the yardstick only) serving the same answers' bytes as static files with
# the same headers, under the same wrk settings, the two run in turn:
# requests/s at least half of nginx's, p99 at most 5 ms.
# Usage: bench/serve_load.sh [REQUESTS] [CONNECTIONS] [THREADS]
#   (default 1000000 requests, 64 connections, 4 wrk threads; builds the
#   release preset)
set -euo pipefail
cd "$(dirname "$0")/.."
requests=${1:-1000000}
connections=${2:-64}
threads=${3:-4}
cmake --preset release >/dev/null
cmake --build --preset release >/dev/null
bin=$PWD/build/release/deckprop
scratch=$(mktemp -d "${TMPDIR:-/tmp}/deckprop-serve-load.XXXXXX")
server=
cleanup() {
  [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT

"$bin" serve --listen 127.0.0.1:0 >"$scratch/out" &
server=$!  # deckprop runs deckprop-serve in its place: the same process
for _ in $(seq 100); do grep -q listening "$scratch/out" && break; sleep 0.05; done
url=$(sed -n 's/.*listening on \(http:[^ ]*\).*/\1/p' "$scratch/out")
echo "server: $url (pid $server)"

cat >"$scratch/calc.lua" <<'LUA'
-- Steel and coated decks in turn.
local paths = {
  "/api/calc?family=steel&t=1.2&w=600&h=75&b0=200&b1=118&b2=58&f0=20&d=25",
  "/api/calc?family=coated&grade=ZPK80&t=1.2&w=600&h=75&b0=200&b1=118&b2=58&f0=20&d=25",
}
local i = 0
request = function()
  i = i + 1
  return wrk.format("GET", paths[i % 2 + 1])
end
LUA

rss() { awk '/^VmRSS/ {print $2}' "/proc/$server/status"; }
hwm() { awk '/^VmHWM/ {print $2}' "/proc/$server/status"; }
# Runs wrk; prints its requests/s, p50, p99 and errors.  (wrk stops a
# thread's requests on request, but not its clock: runs are bounded by
# time, long enough for the requests asked for at two thirds of the
# warm-up's rate.)
run_wrk() {  # DURATION CONNECTIONS THREADS
  wrk -t"$3" -c"$2" -d"$1" --latency \
    -s "$scratch/calc.lua" "$url" >"$scratch/wrk" 2>&1 || true
  python3 - "$scratch/wrk" <<'PY'
import re, sys
t = open(sys.argv[1]).read()
rps = re.search(r"Requests/sec:\s*([\d.]+)", t)
total = re.search(r"(\d+) requests in ([\d.]+\w+)", t)
p50 = re.search(r"^\s*50%\s+(\S+)", t, re.M)
p99 = re.search(r"^\s*99%\s+(\S+)", t, re.M)
socket = re.search(r"Socket errors: connect (\d+), read (\d+), write (\d+), timeout (\d+)", t)
non2xx = re.search(r"Non-2xx or 3xx responses: (\d+)", t)
errors = (sum(map(int, socket.groups())) if socket else 0) + (int(non2xx.group(1)) if non2xx else 0)
if not rps:
    print("wrk failed:\n" + t); sys.exit(1)
print(f"{total.group(1)} requests in {total.group(2)}, {float(rps.group(1)):.0f} requests/s, "
      f"p50 {p50.group(1)}, p99 {p99.group(1)}, errors {errors}")
sys.exit(1 if errors else 0)
PY
}

status=0
echo "== warm-up: 10 s, $connections connections"
run_wrk 10s "$connections" "$threads" || status=1
before=$(rss)
rate=$(sed -n 's/^Requests\/sec: *\([0-9]*\).*/\1/p' "$scratch/wrk")
seconds=$(( requests * 3 / 2 / (rate > 0 ? rate : 1) + 1 ))
[ "$seconds" -le 300 ] || seconds=300
echo "== $requests requests or more: $seconds s, $connections connections"
run_wrk "${seconds}s" "$connections" "$threads" || status=1
done_requests=$(sed -n 's/^ *\([0-9]*\) requests in.*/\1/p' "$scratch/wrk")
if [ "${done_requests:-0}" -lt "$requests" ]; then
  echo "only ${done_requests:-0} requests in $seconds s" >&2
  status=1
fi
after=$(rss)
echo "RSS after the warm-up ${before} KiB, after the run ${after} KiB; peak $(hwm) KiB"
if [ "$after" -gt $((before + 8192)) ]; then
  echo "memory grew by more than 8 MiB" >&2
  status=1
fi

echo "== 1000 stalled connections, and a normal client (4 connections, 3 s)"
port=${url##*:}; port=${port%/}
python3 - "$port" >"$scratch/stalled" <<'PY' &
import socket, sys, time
port = int(sys.argv[1])
held = []
for i in range(1000):
    s = socket.create_connection(("127.0.0.1", port))
    if i % 2:
        s.sendall(b"GET /api/calc?family=steel&t=1.2")  # never finished
    held.append(s)
print("open", len(held), flush=True)
time.sleep(4.5)  # within the server's read timeout
print("held", len(held), flush=True)
PY
stalled=$!
for _ in $(seq 200); do grep -q open "$scratch/stalled" 2>/dev/null && break; sleep 0.05; done
sleep 0.5  # for the server to accept them all
echo "$(sed -n 's/^open //p' "$scratch/stalled") stalled connections open; the server's threads: $(awk '/^Threads/ {print $2}' "/proc/$server/status")"
run_wrk 3s 4 2 || status=1
wait "$stalled"
echo "peak RSS of the server: $(hwm) KiB"

echo "== against nginx serving the same bytes: 5 s each, in turn, three times"
nginx_bin=$(command -v nginx || echo /usr/sbin/nginx)
if [ -x "$nginx_bin" ]; then
  www=$scratch/www
  mkdir -p "$www" "$scratch/nginx"
  chmod 755 "$scratch" "$www"
  steel_query="family=steel&t=1.2&w=600&h=75&b0=200&b1=118&b2=58&f0=20&d=25"
  curl -s -D "$scratch/head" -o "$www/steel.json" "$url/api/calc?$steel_query"
  curl -s -o "$www/coated.json" "$url/api/calc?family=coated&grade=ZPK80&${steel_query#family=steel&}"
  type=$(sed -n 's/^Content-Type: \(.*\)\r$/\1/p' "$scratch/head")
  nginx_port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
  {
    [ "$(id -u)" = 0 ] && echo "user root;"
    echo "worker_processes auto; daemon off; pid $scratch/nginx/pid;"
    echo "error_log $scratch/nginx/error.log;"
    echo "events { worker_connections 1024; }"
    echo "http { access_log off; client_body_temp_path $scratch/nginx/body;"
    echo "  proxy_temp_path $scratch/nginx/proxy; fastcgi_temp_path $scratch/nginx/fcgi;"
    echo "  uwsgi_temp_path $scratch/nginx/uwsgi; scgi_temp_path $scratch/nginx/scgi;"
    echo "  server { listen 127.0.0.1:$nginx_port; root $www; etag off;"
    echo "    location = /api/calc { default_type \"$type\"; try_files /\$arg_family.json =404;"
    # The headers deckprop's answers carry, byte for byte.
    grep -E '^(Content-Security-Policy|X-Content-Type-Options|X-Frame-Options|Referrer-Policy|Cross-Origin-Resource-Policy|Cache-Control):' "$scratch/head" |
      tr -d '\r' | sed "s/^\([^:]*\): \(.*\)$/      add_header \1 \"\2\" always;/"
    echo "    } } }"
  } >"$scratch/nginx.conf"
  "$nginx_bin" -p "$scratch/nginx" -c "$scratch/nginx.conf" &
  nginx=$!
  for _ in $(seq 100); do curl -sf "http://127.0.0.1:$nginx_port/api/calc?family=steel" -o /dev/null && break; sleep 0.05; done
  if ! cmp -s "$www/steel.json" <(curl -s "http://127.0.0.1:$nginx_port/api/calc?$steel_query"); then
    echo "nginx does not serve the same bytes" >&2
    status=1
  fi
  sum_d=0 sum_n=0 p99_d=0us
  for _ in 1 2 3; do
    run_wrk 5s "$connections" "$threads" || status=1
    d=$(sed -n 's/^Requests\/sec: *\([0-9.]*\).*/\1/p' "$scratch/wrk")
    p99=$(sed -n 's/^ *99% *\(\S*\).*/\1/p' "$scratch/wrk")
    saved_url=$url; url="http://127.0.0.1:$nginx_port"
    run_wrk 5s "$connections" "$threads" || status=1
    url=$saved_url
    n=$(sed -n 's/^Requests\/sec: *\([0-9.]*\).*/\1/p' "$scratch/wrk")
    sum_d=$(python3 -c "print($sum_d + $d)") sum_n=$(python3 -c "print($sum_n + $n)")
    p99_d="$p99_d $p99"
  done
  kill "$nginx"; wait "$nginx" 2>/dev/null || true
  python3 - "$sum_d" "$sum_n" $p99_d <<'PY'
import re, sys
d, n = float(sys.argv[1]) / 3, float(sys.argv[2]) / 3
def ms(t):
    return float(re.match(r"[\d.]+", t).group()) * {"us": 0.001, "ms": 1, "s": 1000}[re.sub(r"[\d.]+", "", t)]
p99 = max(ms(t) for t in sys.argv[3:])
ratio = d / n
print(f"goal: deckprop {d:.0f} requests/s against nginx {n:.0f} (means of the three): {ratio:.2f}x (>= 0.50x): {'met' if ratio >= 0.5 else 'not met'}")
print(f"goal: deckprop's worst p99 of the three {p99:.2f} ms (<= 5 ms at 64 connections): {'met' if p99 <= 5 else 'not met'}")
PY
else
  echo "no nginx (Debian's package nginx): no yardstick"
fi
[ "$status" -eq 0 ] && echo "load test: passed" || echo "load test: FAILED"
exit "$status"
