#!/usr/bin/env bash
# The installed game in a real window on a virtual display, with the banner showing in its strip,
# played by pointer events sent through the window system at the centre of what is drawn, as a
# child would: the level-select screen's link and app-wall buttons, then level one from its
# first scene to its end panel — an outfit with a watch-an-ad badge, every food of the food bar
# on each of its pages (the badged ones first give their badge), the juicer, the juice glass, the
# wand, each care tool of scenes two and three, each Next button, and the mini game's two tap
# buttons. Each press must do what it is for; the step that saw it fail says what was shown.
#   window_play.sh <cmake> <build folder>
set -euo pipefail
cmake=$1
build=$2
here=$(dirname "$0")
work=$(mktemp -d)
# shellcheck source=window_player.sh
. "$here/window_player.sh"
# shellcheck source=window_level_one.sh
. "$here/window_level_one.sh"
trap 'player_stop; rm -rf "$work"' EXIT

"$cmake" --install "$build" --prefix "$work/installed" >"$work/install.log" ||
  { cat "$work/install.log"; exit 1; }
# The browser the link opens is a stand-in that notes the address.
mkdir -p "$work/bin"
printf '#!/bin/sh\necho "$1" >>"%s/opened"\n' "$work" >"$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"
export PATH="$work/bin:$PATH"
player_start "$work" "$work/installed/pramvale"

sleep 2
step "start: the banner shows in its strip"
player_mark
player_tap "$(named startBtn)" 10 >/dev/null
player_heard 3 '"visible":true'

step "level select: the link button opens its address"
banner_shows
player_mark
player_tap "$(named linkBtn)" 10 >/dev/null
player_heard 3 umg_click
for _ in $(seq 30); do [ -s "$work/opened" ] && break; sleep 0.1; done
grep -q '^https://' "$work/opened" 2>/dev/null || player_fail "the link opened no address"

step "level select: the app-wall button opens the wall"
player_mark
player_tap "$(named appWallBtn)" 10 >/dev/null
player_heard 3 TALLOMIR_OPEN_APP_STORE
player_tap "appWall/closeButton\$" 3 >/dev/null
player_gone 3 "$(named appWall)"

play_level_one

player_end
echo "window play: ok"
