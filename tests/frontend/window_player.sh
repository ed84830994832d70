# A player of the game's window on a virtual display, for scripted tests: it starts its own X
# server and the program, learns where the named objects are drawn from the program's list of
# shown objects (asked for with SIGUSR1, see --shown-objects), and presses there through the
# window system, as a finger would. Sourced by the window tests; they call player_start first.
#
# Paths are matched as awk regular expressions against the '/'-separated names of the list.
# Functions that look for something fail the test (player_fail) when it does not come in time.

player_work=""
player_xvfb=""
player_game=""
player_window=""
player_events=""
player_mark=0
# The game's picture in the window, in pixels (the banner's strip lies below it).
player_screen_w=${player_screen_w:-750}
player_screen_h=${player_screen_h:-1024}
# The virtual display's size: on a smaller one a device's window is shown smaller.
player_display=${player_display:-1280x1400}

player_stop() {
  [ -n "$player_game" ] && kill "$player_game" 2>/dev/null || true
  [ -n "$player_xvfb" ] && kill "$player_xvfb" 2>/dev/null || true
}

# player_fail MESSAGE: prints what the program and the host said and a screenshot's path (on
# stderr, as it may run inside a command substitution), and ends.
player_fail() {
  exec 1>&2
  echo "FAILED: $*"
  if [ -n "$player_work" ]; then
    xwd -root -display "$DISPLAY" 2>/dev/null | convert xwd:- "$player_work/failure.png" 2>/dev/null &&
      cp "$player_work/failure.png" "${TMPDIR:-/tmp}/window-play-failure.png" &&
      echo "screen: ${TMPDIR:-/tmp}/window-play-failure.png"
    echo "--- shown"; cat "$player_work/shown.tsv" 2>/dev/null | grep -v '/instance[0-9]*	' | head -150
    echo "--- host, since the step began"; tail -n +"$((player_mark + 1))" "$player_events" 2>/dev/null | cut -c1-300
    echo "--- game"; tail -n 40 "$player_work/game.log"
  fi
  exit 1
}

# player_start WORK PROGRAM ARGS...: a server of its own (the display number chosen by the
# server), then the program with its storage in WORK and its list of shown objects asked for.
player_start() {
  player_work=$1
  shift
  exec 3<>"$player_work/display"
  Xvfb -displayfd 3 -screen 0 "${player_display}x24" -nolisten tcp >"$player_work/xvfb.log" 2>&1 &
  player_xvfb=$!
  for _ in $(seq 100); do [ -s "$player_work/display" ] && break; sleep 0.1; done
  [ -s "$player_work/display" ] || player_fail "Xvfb did not start: $(cat "$player_work/xvfb.log")"
  export DISPLAY=":$(head -n1 "$player_work/display")"
  # The test runner may ask SDL for its dummy video driver; this needs the real X11 window.
  export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy PRAMVALE_STORAGE_DIR="$player_work/storage"
  "$@" --shown-objects="$player_work/shown.tsv" >"$player_work/game.log" 2>&1 &
  player_game=$!
  player_window=$(timeout 30 xdotool search --sync --name '^Pramvale$' | head -n1) || true
  [ -n "$player_window" ] || player_fail "the game's window did not appear"
  player_events="$player_work/storage/velkit-host/host-events.jsonl"
}

# player_end: closes the window and checks that the game ended cleanly.
player_end() {
  kill "$player_game"
  wait "$player_game" || player_fail "the game did not end cleanly"
  player_game=""
}

# Prints the list of what is shown now (one frame after the request).
player_shown() {
  local file="$player_work/shown.tsv"
  rm -f "$file"
  kill -USR1 "$player_game" || player_fail "the game is gone"
  for _ in $(seq 100); do
    [ -s "$file" ] && break
    sleep 0.02
  done
  [ -s "$file" ] || player_fail "the game wrote no list of shown objects"
  cat "$file"
}

# player_line PATH: the first shown line whose path matches, or nothing.
player_line() {
  player_shown | awk -F'\t' -v re="$1" '$1 ~ re { print; exit }'
}

# player_top_line PATH: the last one, drawn over the others (a thing in hand is on top).
player_top_line() {
  player_shown | awk -F'\t' -v re="$1" '$1 ~ re { line = $0 } END { if (line != "") print line }'
}

# player_await SECONDS PATH [CONDITION]: waits until an object whose path matches is shown and
# the awk CONDITION on its line holds (fields: $2 x, $3 y, $4 w, $5 h, $6 drawn, $7 frame, $8
# answers at the centre); prints its line. The default: drawn, its centre on the game's picture,
# and come to rest (within six pixels of where the list before showed it: a wiggle in place is
# fine, a slide is not).
player_await() {
  local seconds=$1 path=$2 condition=${3:-settled} line="" last=""
  local until=$((SECONDS + seconds))
  local rest=0
  if [ "$condition" = settled ]; then
    rest=1
    condition="\$6 == 1 && \$2 + \$4 / 2 >= 0 && \$3 + \$5 / 2 >= 0 &&
               \$2 + \$4 / 2 < $player_screen_w && \$3 + \$5 / 2 < $player_screen_h"
  fi
  while :; do
    line=$(player_shown | awk -F'\t' -v re="$path" "\$1 ~ re && ($condition) { print; exit }")
    if [ -n "$line" ]; then
      [ "$rest" = 0 ] && break
      if [ -n "$last" ] && awk -F'\t' -v a="$last" 'BEGIN { split(a, o, "\t") }
           { d = ($2 + $4 / 2) - (o[2] + o[4] / 2); e = ($3 + $5 / 2) - (o[3] + o[5] / 2)
             exit !(d * d + e * e <= 36) }' <<<"$line"; then
        break
      fi
      # The next list is at least a frame later.
      last=$line
    else
      last=""
      sleep 0.03
    fi
    [ "$SECONDS" -ge "$until" ] && player_fail "nothing shown matches $path ($condition) in ${seconds}s"
  done
  echo "$line"
}

# player_gone SECONDS PATH: waits until nothing drawn matches.
player_gone() {
  local until=$((SECONDS + $1))
  while [ -n "$(player_shown | awk -F'\t' -v re="$2" '$1 ~ re && $6 == 1 { print; exit }')" ]; do
    [ "$SECONDS" -ge "$until" ] && player_fail "$2 is still shown after $1s"
    sleep 0.05
  done
}

# Centre of a line's box, as "x y" in window pixels.
player_centre() {
  awk -F'\t' '{ printf "%d %d\n", $2 + $4 / 2, $3 + $5 / 2 }' <<<"$1"
}

player_frame() {
  cut -f7 <<<"$1"
}

# Remembers where the host's log is now; player_heard looks only at what came after.
player_mark() {
  player_mark=$(wc -l <"$player_events")
}

# player_heard SECONDS TEXT...: waits until the host heard each text since the mark.
player_heard() {
  local seconds=$1
  shift
  local until=$((SECONDS + seconds))
  for wanted in "$@"; do
    until tail -n +"$((player_mark + 1))" "$player_events" | grep -q -- "$wanted"; do
      [ "$SECONDS" -ge "$until" ] && player_fail "the host did not hear $wanted"
      sleep 0.05
    done
  done
}

# The pointer through the window system, in window pixels.
player_press() {
  xdotool mousemove --window "$player_window" "$1" "$2" mousedown 1
}
player_move() {
  xdotool mousemove --window "$player_window" "$1" "$2"
}
player_release() {
  xdotool mouseup 1
}

# player_tap PATH [SECONDS]: waits until the object is drawn at rest and answers at its centre (or
# SECONDS have gone), and taps there; prints the line it tapped.
player_tap() {
  local line
  line=$(player_await_answer "${2:-5}" "$1") || exit 1
  # shellcheck disable=SC2046
  xdotool mousemove --window "$player_window" $(player_centre "$line") click 1
  echo "$line"
}

# player_await_answer SECONDS PATH: the line of PATH at rest on the picture, once it answers at its
# centre, or after SECONDS at rest even if it does not (the press then shows whether it acts).
player_await_answer() {
  local line until=$((SECONDS + $1))
  line=$(player_await "$1" "$2") || exit 1
  while [ "$(cut -f8 <<<"$line")" != 1 ] && [ "$SECONDS" -lt "$until" ]; do
    sleep 0.05
    line=$(player_await "$1" "$2") || exit 1
  done
  [ "$(cut -f8 <<<"$line")" = 1 ] || echo "  (a press at the centre of $2 lands on something else)" >&2
  echo "$line"
}

# player_lift NAME DX DY [LIFTED]: presses at the centre of NAME's drawn picture and moves the
# pointer by (DX, DY); fails unless the object came along (found as LIFTED, by default NAME, on top
# of everything). The pointer stays down; prints the lifted line.
player_lift() {
  local line x y moved
  line=$(player_await_answer 8 "$1") || exit 1
  read -r x y <<<"$(player_centre "$line")"
  player_press "$x" "$y"
  sleep 0.05
  for step in 1 2 3; do
    player_move $((x + $2 * step / 3)) $((y + $3 * step / 3))
    sleep 0.03
  done
  sleep 0.1
  moved=$(player_top_line "${4:-$1}")
  if ! awk -F'\t' -v x="$((x + $2))" -v y="$((y + $3))" \
    '{ d = $2 + $4 / 2 - x; e = $3 + $5 / 2 - y; exit !(d * d + e * e <= 400) }' <<<"$moved"; then
    player_release
    player_fail "a press at the centre of $1 ($x, $y; answering there: $(cut -f8 <<<"$line")) did not take it: now ${moved:-gone}"
  fi
  echo "$moved"
}

# player_drag_to X Y SECONDS CONDITION_PATH CONDITION: moves the held pointer to (X, Y) in steps and
# waits until CONDITION holds for CONDITION_PATH (see player_await), then lets go.
player_drag_to() {
  local from_x from_y
  read -r from_x from_y <<<"$(xdotool getmouselocation --shell | awk -F= '/^[XY]=/ { printf "%s ", $2 }')"
  local geometry wx wy
  geometry=$(xdotool getwindowgeometry --shell "$player_window")
  wx=$(awk -F= '/^X=/ { print $2 }' <<<"$geometry")
  wy=$(awk -F= '/^Y=/ { print $2 }' <<<"$geometry")
  from_x=$((from_x - wx))
  from_y=$((from_y - wy))
  for step in 1 2 3 4 5 6; do
    player_move $((from_x + ($1 - from_x) * step / 6)) $((from_y + ($2 - from_y) * step / 6))
    sleep 0.05
  done
  local line
  line=$(player_await "$3" "$4" "$5") || { player_release; exit 1; }
  player_release
  echo "$line"
}
