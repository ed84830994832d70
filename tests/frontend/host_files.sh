#!/usr/bin/env bash
# The real program with host files it cannot use: a device or a FIFO (with no writer) as its
# host settings ends the program at once with exit 1 and the reason; a catalogue with a
# wrong-typed entry and a missing icon still lets the game start, with one error line.
#   host_files.sh <path to pramvale> <host source folder>
set -euo pipefail
game=$1
host_source=$2
work=$(mktemp -d)
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy PRAMVALE_STORAGE_DIR="$work/storage"
fail() { echo "FAIL: $*"; exit 1; }

mkfifo "$work/fifo"
for settings in /dev/zero "$work/fifo"; do
  # The timeout only ends a program that waits; a program that reads on is a failure either way.
  status=0
  timeout 10 "$game" --host-settings="$settings" >"$work/out.log" 2>&1 || status=$?
  [ "$status" -eq 1 ] || fail "$settings: exit $status, wanted 1: $(cat "$work/out.log")"
  grep -q "cannot read the host settings $settings: not a regular file" "$work/out.log" ||
    fail "$settings: no reason given: $(cat "$work/out.log")"
done

# The shipped settings and assets, with a catalogue holding an "id" of the wrong type and an
# icon that is not there among good entries.
cp -r "$host_source/assets" "$work/host-assets"
cp "$host_source/settings.json" "$work/host-settings.json"
cat >"$work/host-assets/catalogue.json" <<'JSON'
{"games": [
  {"id": "standin.star", "name": "Star Garden", "icon": "icons/star.png"},
  {"id": 5, "name": "Wrong", "icon": "icons/heart.png"},
  {"id": "standin.gone", "name": "Gone", "icon": "icons/gone.png"},
  {"id": "standin.sun", "name": "Sunny Day", "icon": "icons/sun.png"}
]}
JSON
"$game" --host-settings="$work/host-settings.json" >"$work/game.log" 2>&1 &
game_pid=$!
events="$work/storage/velkit-host/host-events.jsonl"
for _ in $(seq 100); do
  grep -q TALLOMIR_API_INIT "$events" 2>/dev/null && break
  kill -0 "$game_pid" 2>/dev/null || fail "the game ended: $(cat "$work/game.log")"
  sleep 0.1
done
grep -q TALLOMIR_API_INIT "$events" 2>/dev/null || fail "the game never reached its host: $(cat "$work/game.log")"
kill -0 "$game_pid" 2>/dev/null || fail "the game ended: $(cat "$work/game.log")"
lines=$(grep -c "app catalogue" "$work/game.log" || true)
[ "$lines" -eq 1 ] || fail "$lines catalogue error lines, wanted 1: $(cat "$work/game.log")"
grep "app catalogue" "$work/game.log" | grep -q 'entry 2: "id" is not a text; entry 3: its icon "icons/gone.png"' ||
  fail "the error line does not name both entries: $(cat "$work/game.log")"
echo "host files: refused at once, and a game with two good catalogue entries"
