#!/usr/bin/env bash
# The demo: the sample game as the TapTap channel ships it, brought up to date by a resource
# host on this machine and then running its hot-fix code.
#   samples/demo/run/demo.sh BUILD_DIR DATA_DIR [SHOTS_DIR]
# It serves the newer resource version (BUILD_DIR/demo-remote) over https with `quarle serve`
# on a free loopback port, plays the production copy of the game (BUILD_DIR/demo-game-production)
# against it with the build's demo certificate authority trusted for this run and the resource
# list checked against the build's demo signing key (the host's copy is signed), and stops the
# server it started. A DATA_DIR that does not exist yet is a device that ran 1.0.2 before; a
# second run on the same DATA_DIR finds nothing to update. It saves two pictures of the
# screen into SHOTS_DIR (default: demo-screenshots beside DATA_DIR) and prints their paths:
# the version check screen half a second in (mid-download on a first run: the host holds the
# hot-fix code's bundle back for 0.8 seconds) and the hot-fix code's screens at the end.
set -euo pipefail
build=$(cd "$1" && pwd)
data=$2
shots=${3:-$(dirname "$data")/demo-screenshots}
here=$(cd "$(dirname "$0")" && pwd)
quarle="$build/app/quarle"

if [ ! -d "$data" ]; then
  mkdir -p "$data"
  # The device ran 1.0.2 before: its old downloads are reset by the upgrade to 1.0.3.
  printf "1.0.2" > "$data/v"
fi
run=$(mktemp -d "${TMPDIR:-/tmp}/quarle-demo.XXXXXX")
server_pid=""
stop_server() {
  if [ -n "$server_pid" ]; then
    kill "$server_pid" 2>/dev/null || true
    # A server that does not stop within five seconds is stopped for good.
    for _ in $(seq 1 50); do
      kill -0 "$server_pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -9 "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
  rm -rf "$run"
}
trap stop_server EXIT

printf '"error"' > "$run/reply.json"
printf '/res/data/hotfix/hotfix_quarle.bytes.brund3d * delay 800\n' > "$run/faults.txt"
# Made before the server starts, so that the wait below can read it at once.
: > "$run/serve.out"
"$quarle" serve --root "$build/demo-remote" --reply "$run/reply.json" --faults "$run/faults.txt" \
  --tls "$build/demo-tls/server.pem" "$build/demo-tls/server.key" --log "$run/serve.log" > "$run/serve.out" &
server_pid=$!
url=""
for _ in $(seq 1 400); do
  url=$(sed -n 's/^quarle serve: listening on \(https:\/\/127\.0\.0\.1:[0-9]*\/\)$/\1/p' "$run/serve.out")
  [ -n "$url" ] && break
  kill -0 "$server_pid" 2>/dev/null || { cat "$run/serve.out" >&2; exit 1; }
  sleep 0.05
done
[ -n "$url" ] || { echo "demo: quarle serve did not start" >&2; exit 1; }
port=${url##*:}
port=${port%/}
sed "s/@PORT@/$port/g" "$here/version-reply.json" > "$run/reply.json"
echo "demo: resource host and version server at $url (pid $server_pid)"

mkdir -p "$shots"
shots=$(cd "$shots" && pwd)
rm -f "$shots/version-check.png" "$shots/hot-fix.png"
status=0
"$quarle" play --game "$build/demo-game-production" --data "$data" --server "$url" \
  --trust-ca "$build/demo-tls/ca.pem" --update-key "$build/demo-signing/update-signing.pub" --script "$here/demo.script" --fps 60 --seconds 20 \
  --screenshot "$shots/version-check.png@30" --screenshot "$shots/hot-fix.png" || status=$?
echo "demo: the resource host answered $(grep -c ' /res/' "$run/serve.log" || true) resource requests"
for shot in version-check hot-fix; do
  [ -f "$shots/$shot.png" ] && echo "demo: screenshot $shots/$shot.png"
done
exit $status
