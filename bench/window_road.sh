#!/usr/bin/env bash
# The whole game's road in the installed program's real window, measured. The road is the one
# bench_game_road drives headless: the start screen, level select, levels 2, 3 and 4 entered and
# left from scene one, level 1 played through its three scenes and the mini game to the end panel,
# home, and back to the start screen. Here it is played on a virtual X display of its own by
# pointer events at the centre of what the program draws (learnt through --shown-objects, as the
# window tests do), with SDL's dummy sound driver. At the end of each run it reads the program's
# peak resident set (VmHWM) and resident set (VmRSS) from /proc/PID/status and the CPU it used
# (user and system time, /proc/PID/stat), and prints the median of the runs.
#   bench/window_road.sh [build folder (default build-release)] [runs (default 5)]
# WINDOW_ROAD_KEEP=FOLDER keeps each run's log and the program's smaps at the end there.
# WINDOW_ROAD_PREFIX="COMMAND..." starts the program through COMMAND, which must exec it (so that
# the process measured and signalled is the program's): a profiler's preload, say.
# shellcheck source-path=SCRIPTDIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build-release}
runs=${2:-5}
frontend="$here/../tests/frontend"
installed=$(mktemp -d)
trap 'rm -rf "$installed"' EXIT
cmake --install "$build" --prefix "$installed" >"$installed/install.log" ||
  { cat "$installed/install.log"; exit 1; }
grep -q 'CMAKE_BUILD_TYPE:STRING=Release' "$build/CMakeCache.txt" ||
  echo "note: $build is not a Release build; the figures are not representative"

# memory_of PID: "peak resident" in KiB.
memory_of() {
  awk '/^VmHWM:/ { peak = $2 } /^VmRSS:/ { now = $2 } END { print peak, now }' "/proc/$1/status"
}
# cpu_of PID: user and system time in seconds.
cpu_of() {
  sed 's/.*) //' "/proc/$1/stat" | awk -v hz="$(getconf CLK_TCK)" '{ printf "%.2f\n", ($12 + $13) / hz }'
}

# One run, in a subshell of its own (the player keeps its server and program in globals); prints
# its "peak resident cpu seconds" as the last line.
one_run() (
  work=$(mktemp -d)
  # shellcheck source=../tests/frontend/window_player.sh
  . "$frontend/window_player.sh"
  # shellcheck source=../tests/frontend/window_level_one.sh
  . "$frontend/window_level_one.sh"
  trap 'player_stop; [ -n "${WINDOW_ROAD_KEEP:-}" ] && cp "$work/game.log" "$WINDOW_ROAD_KEEP/" 2>/dev/null; rm -rf "$work"' EXIT
  # shellcheck disable=SC2086
  player_start "$work" ${WINDOW_ROAD_PREFIX:-} "$installed/pramvale"
  milestone() {
    read -r peak now <<<"$(memory_of "$player_game")"
    printf '  %-32s peak %6s MiB, resident %6s MiB\n' "$1" "$(mib "$peak")" \
      "$(mib "$now")"
  }
  started=$SECONDS
  sleep 2
  milestone "start screen"
  step "start"
  player_tap "$(named startBtn)" 10 >/dev/null
  player_await 10 "$(named level_1)" >/dev/null
  milestone "level select"
  for level in 2 3 4; do
    step "level $level: entered, then left from scene one"
    player_mark
    # The locked look of levels 2 to 4 is drawn through a mask that the list does not count as
    # drawn: they are pressed once they answer at their centre.
    line=$(player_await 8 "$(named "level_$level")" '$8 == 1') || exit 1
    # shellcheck disable=SC2046
    xdotool mousemove --window "$player_window" $(player_centre "$line") click 1
    player_heard 5 TALLOMIR_SHOW_SCENE_CHANGE_AD
    player_tap "dialogBox/okBtn\$" 15 >/dev/null
    # The home button's picture is named, the button round it is not.
    line=$(player_await 8 "$(named homeArt)") || exit 1
    # shellcheck disable=SC2046
    xdotool mousemove --window "$player_window" $(player_centre "$line") click 1
    player_await 10 "$(named level_1)" >/dev/null
    milestone "level $level left"
  done
  play_level_one
  milestone "level 1 at its end panel"
  step "home, then the start screen"
  player_tap "$(named home_btn)" 8 >/dev/null
  player_tap "$(named AssetshomeBtn)" 10 >/dev/null
  player_await 10 "$(named startBtn)" >/dev/null
  sleep 1
  milestone "back at the start screen"
  if [ -n "${WINDOW_ROAD_KEEP:-}" ]; then
    cp "/proc/$player_game/smaps" "$WINDOW_ROAD_KEEP/smaps.$BASHPID"
  fi
  read -r peak now <<<"$(memory_of "$player_game")"
  cpu=$(cpu_of "$player_game")
  player_end
  echo "$peak $now $cpu $((SECONDS - started))"
)

mib() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

echo "Whole-game road in the window, $runs runs; load: $(cut -d' ' -f1-3 /proc/loadavg)"
figures=()
for run in $(seq "$runs"); do
  echo "run $run"
  log=$(mktemp)
  if ! one_run >"$log" 2>&1; then
    cat "$log"
    rm -f "$log"
    exit 1
  fi
  grep '^  ' "$log" | grep -E 'peak|[0-9] taps' || true
  [ -n "${WINDOW_ROAD_KEEP:-}" ] && cp "$log" "$WINDOW_ROAD_KEEP/run$run.log"
  last=$(tail -n1 "$log")
  rm -f "$log"
  read -r peak now cpu wall <<<"$last"
  printf '  peak %s MiB, resident at the end %s MiB, CPU %.1f s over %d s\n' \
    "$(mib "$peak")" "$(mib "$now")" "$cpu" "$wall"
  figures+=("$last")
done
column_median() { printf '%s\n' "${figures[@]}" | awk -v c="$1" '{ print $c }' | median; }
echo "load at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
printf 'median of %d: peak (VmHWM) %s MiB, resident at the end (VmRSS) %s MiB, CPU %.1f s over %.0f s\n' \
  "$runs" "$(mib "$(column_median 1)")" "$(mib "$(column_median 2)")" \
  "$(column_median 3)" "$(column_median 4)"
