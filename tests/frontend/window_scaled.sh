#!/usr/bin/env bash
# A phone on a desktop smaller than it: the window keeps the device's screen and shows it smaller,
# and the list of shown objects still gives window pixels, so presses at the centres it lists
# reach the start button and then the level select's small app-wall button.
#   window_scaled.sh <path to pramvale>
set -euo pipefail
here=$(dirname "$0")
work=$(mktemp -d)
# shellcheck source=window_player.sh
. "$here/window_player.sh"
trap 'player_stop; rm -rf "$work"' EXIT

player_display=800x700
player_start "$work" "$1" --device=phone
read -r width height <<<"$(xdotool getwindowgeometry --shell "$player_window" |
  awk -F= '/^WIDTH=/ { w = $2 } /^HEIGHT=/ { h = $2 } END { print w, h }')"
[ "$height" -le 700 ] || player_fail "the window is not shown smaller: $width x $height"
# A control counts as on the picture when its centre lies in the window.
player_screen_w=$width
player_screen_h=$height

sleep 2
player_mark
player_tap "(^|/)startBtn\$" 10 >/dev/null
player_heard 3 '"visible":true'
player_mark
player_tap "(^|/)appWallBtn\$" 10 >/dev/null
player_heard 3 TALLOMIR_OPEN_APP_STORE
player_end
echo "window shown smaller: ok"
