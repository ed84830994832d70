#!/usr/bin/env bash
# The game in a real window on a virtual display, driven by pointer events sent through the
# window system: start, enter level one, leave it with its home button, go back to the start
# screen. The stand-in host's event log tells what the game did.
#   window_road.sh <path to pramvale>
set -euo pipefail
game=$1
work=$(mktemp -d)
xvfb_pid=""
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A free display number, chosen by the server itself.
exec 3<> "$work/display"
Xvfb -displayfd 3 -screen 0 1280x1400x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"

# The test runner may ask SDL for its dummy video driver; this test needs the real X11 window.
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy PRAMVALE_STORAGE_DIR="$work/storage"
"$game" >"$work/game.log" 2>&1 &
game_pid=$!
window=$(timeout 30 xdotool search --sync --name '^Pramvale$' | head -n1) || true
if [ -z "$window" ]; then
  echo "the game's window did not appear:"; cat "$work/game.log"; exit 1
fi
log="$work/storage/velkit-host/host-events.jsonl"

# The window shows the 375 x 512 design area at 750 x 1024: two pixels a unit.
# step NAME X Y SECONDS WANTED...: taps at (X, Y) in design units, waits, and checks that the
# host heard each WANTED text (a command or a field of its payload) in that time.
step() {
  local name=$1 x=$2 y=$3 seconds=$4
  shift 4
  local before
  before=$(wc -l <"$log")
  xdotool mousemove --window "$window" "$(awk "BEGIN { printf \"%d\", $x * 2 }")" \
    "$(awk "BEGIN { printf \"%d\", $y * 2 }")" click 1
  sleep "$seconds"
  local heard
  heard=$(tail -n +"$((before + 1))" "$log")
  for wanted in "$@"; do
    if ! grep -q -- "$wanted" <<<"$heard"; then
      echo "$name: the host did not hear $wanted; it heard:"
      echo "$heard"; echo "--- all"; cat "$log"
      echo "--- game"; cat "$work/game.log"
      exit 1
    fi
  done
}

sleep 2  # the host answers and the start button starts to answer
step "start" 187.5 450 1.5 '"visible":true'
# The level's own app-wall button sets itself up once the level shows.
step "level one" 103.5 163 4 'TALLOMIR_SHOW_SCENE_CHANGE_AD' 'uappwall_init'
step "the level's home" 339 61 3 'TALLOMIR_SHOW_SCENE_CHANGE_AD'
step "level select's home" 42 40 1.5 'TALLOMIR_SHOW_SCENE_CHANGE_AD' '"visible":false'

kill "$game_pid"
wait "$game_pid" || { echo "the game did not end cleanly:"; cat "$work/game.log"; exit 1; }
game_pid=""
echo "window road: ok"
