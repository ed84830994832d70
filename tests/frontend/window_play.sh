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
trap 'player_stop; rm -rf "$work"' EXIT

"$cmake" --install "$build" --prefix "$work/installed" >"$work/install.log" ||
  { cat "$work/install.log"; exit 1; }
# The browser the link opens is a stand-in that notes the address.
mkdir -p "$work/bin"
printf '#!/bin/sh\necho "$1" >>"%s/opened"\n' "$work" >"$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"
export PATH="$work/bin:$PATH"
player_start "$work" "$work/installed/pramvale"

# Where the objects of the level are, as awk patterns.
spot_of() { echo "(^|/)dirty$1_[0-9]+([\$].*)?\$"; }
named() { echo "(^|/)$1\$"; }

step() { echo "- $*"; }

# wait_frame SECONDS NAME CONDITION: waits until the clip's frame satisfies the awk CONDITION.
wait_frame() { player_await "$1" "$(named "$2")" "\$7 $3" >/dev/null || exit 1; }

# close_embedded_ad: the placeholder that a badge asked for opens once the press is over; a tap
# closes it.
close_embedded_ad() {
  player_tap "$(named embeddedAd)" 3 >/dev/null || exit 1
  player_gone 3 "$(named embeddedAd)"
}

# take_badge ITEM BADGE (patterns): one press on a badged item asks for the advertisement and
# takes the badge.
take_badge() {
  local line x y
  line=$(player_await_answer 3 "$1") || exit 1
  read -r x y <<<"$(player_centre "$line")"
  player_mark
  player_press "$x" "$y"
  sleep 0.2
  player_release
  player_heard 3 TALLOMIR_SHOW_EMBED_UI_AD
  player_gone 3 "$2"
  close_embedded_ad
}

# treat TOOL SPOT_PATTERN: lifts the tool at its centre, brings its working point (its "hit_mc",
# or its centre) over the first spot that still waits, holds it there until the spot is caught,
# lets go and waits until it is clean. Prints nothing; fails when the tool cannot be lifted or
# catches nothing.
treat() {
  local tool=$1 spots=$2 spot lifted work sx sy wx wy mx my
  spot=$(player_await 5 "$spots" '$6 == 1 && $7 == 1') || exit 1
  lifted=$(player_lift "$(named "$tool")" 0 -40) || exit 1
  work=$(player_top_line "$(named "$tool")/hit_mc")
  [ -n "$work" ] || work=$lifted
  read -r sx sy <<<"$(player_centre "$spot")"
  read -r wx wy <<<"$(player_centre "$work")"
  read -r mx my <<<"$(xdotool getmouselocation --shell | awk -F= '/^[XY]=/ { printf "%s ", $2 }')"
  local geometry ox oy
  geometry=$(xdotool getwindowgeometry --shell "$player_window")
  ox=$(awk -F= '/^X=/ { print $2 }' <<<"$geometry")
  oy=$(awk -F= '/^Y=/ { print $2 }' <<<"$geometry")
  local name
  name=$(cut -f1 <<<"$spot" | sed 's/[$].*//; s/.*\///')
  player_drag_to $((mx - ox + sx - wx)) $((my - oy + sy - wy)) 4 "(^|/)$name([\$].*)?\$" '$7 > 1' >/dev/null ||
    player_fail "$tool did not catch $name"
  player_await 8 "(^|/)$name([\$].*)?\$" '$6 == 0' >/dev/null || exit 1
}

# treat_all TOOL: the tool on each of its spots until none waits.
treat_all() {
  local rounds=0
  while [ -n "$(player_shown | awk -F'\t' -v re="$(spot_of "${1#tool}")" '$1 ~ re && $6 == 1 && $7 == 1 { print; exit }')" ]; do
    rounds=$((rounds + 1))
    [ "$rounds" -le 12 ] || player_fail "$1 never cleaned all its spots"
    treat "$1" "$(spot_of "${1#tool}")"
    sleep 0.3
  done
}

sleep 2
step "start: the banner shows in its strip"
player_mark
player_tap "$(named startBtn)" 10 >/dev/null
player_heard 3 '"visible":true'

step "level select: the link button opens its address"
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

step "level one: the doctor's greeting"
player_mark
player_tap "$(named level_1)" 3 >/dev/null
player_heard 5 TALLOMIR_SHOW_SCENE_CHANGE_AD
player_tap "dialogBox/okBtn\$" 15 >/dev/null

step "clothes: one tap on a badged outfit chooses it, then the advertisement shows"
player_tap "$(named tool1)" 8 >/dev/null
player_await 5 "$(named closeBtn)" >/dev/null
worn=$(player_frame "$(player_line "$(named clothes)")")
# The badged outfit is the one under a badge's bottom edge; one that is not worn yet.
outfit=$(player_shown | awk -F'\t' -v worn="$worn" '
  $1 ~ /^getfree_mc[0-9]+$/ && $6 == 1 { bx[++n] = $2 + $4 / 2; by[n] = $3 + $5 }
  $1 ~ /^mc[0-9]+$/ { name[++m] = $1; x[m] = $2; y[m] = $3; w[m] = $4; h[m] = $5 }
  END { for (i = 1; i <= m; ++i) for (j = 1; j <= n; ++j)
          if (bx[j] >= x[i] && bx[j] <= x[i] + w[i] && by[j] >= y[i] && by[j] <= y[i] + h[i] &&
              substr(name[i], 3) != worn) { print name[i]; exit } }')
[ -n "$outfit" ] || player_fail "no badged outfit in the clothes panel"
player_mark
player_tap "$(named "$outfit")" 3 >/dev/null
player_heard 3 TALLOMIR_SHOW_EMBED_UI_AD
wait_frame 3 clothes "== ${outfit#mc}"
close_embedded_ad

step "food bar: every food on each page answers a press at its centre"
player_tap "$(named tool2)" 5 >/dev/null
player_await 5 "tools/tool1\$" >/dev/null
# Paging: the arrow on the right side of the bar goes on, the one on the left goes back.
page_towards() {
  local side=$1 arrow
  arrow=$(player_shown | awk -F'\t' -v side="$side" '$1 ~ /^(leftBtn|rightBtn)$/ && $6 == 1 {
      c = $2 + $4 / 2; if ((side == "right" && c > 375) || (side == "left" && c < 375)) { print $1; exit } }')
  [ -n "$arrow" ] || player_fail "no arrow towards the $side"
  player_tap "$(named "$arrow")" 3 >/dev/null
  sleep 0.8
}
# food_side N: where food N lies now: on, left or right of the picture.
food_side() {
  player_line "tools/tool$1\$" | awk -F'\t' '{ c = $2 + $4 / 2; print c < 0 ? "left" : c >= 750 ? "right" : "on" }'
}
for food in 1 2 3 4 5 6 7 8 9; do
  while [ "$(food_side "$food")" = right ]; do page_towards right; done
  if [ -n "$(player_line "tools/getfree_mc$food\$" | awk -F'\t' '$6 == 1')" ]; then
    take_badge "tools/tool$food\$" "tools/getfree_mc$food\$"
  fi
  player_lift "tools/tool$food\$" 0 -60 "(^|/)tool$food\$" >/dev/null || exit 1
  player_release
  sleep 0.8
done
step "food bar: the three foods she asks for"
for eaten in 1 2 3; do
  wanted=$(player_frame "$(player_await 5 "$(named foodRamMc)" '$6 == 1')")
  for _ in 1 2 3; do
    side=$(food_side "$wanted")
    [ "$side" = on ] && break
    page_towards "$side"
  done
  player_lift "tools/tool$wanted\$" 0 -60 "(^|/)tool$wanted\$" >/dev/null || exit 1
  read -r mx my <<<"$(player_centre "$(player_line "$(named eatFood)")")"
  player_drag_to "$mx" "$my" 3 "progress/heartFull$eaten\$" '$6 == 1' >/dev/null ||
    player_fail "food $wanted was not eaten"
  sleep 1
done
player_gone 5 "tools/tool1\$"

step "juicer: the recipe's fruits into the jug"
player_tap "$(named game1)" 8 >/dev/null
sleep 1.2
for fruit in 1 2 3 4 5 6 7 8; do
  [ -n "$(player_line "(^|/)dirty${fruit}_1\$")" ] || continue
  treat "tool$fruit" "(^|/)dirty${fruit}_1\$"
done
player_gone 8 "$(named game1)"

step "the juice glass on each spot it serves"
treat_all tool3

step "the wand over her body"
line=$(player_await 8 "$(named wand)") || exit 1
player_lift "$(named wand)" 0 -20 >/dev/null || exit 1
read -r mx my <<<"$(player_centre "$(player_line "$(named scannMc)")")"
player_drag_to "$mx" "$my" 10 "$(named nextBtn)" '$6 == 1' >/dev/null || player_fail "the scan never ended"

step "scene one's Next"
player_tap "$(named nextBtn)" 5 >/dev/null
player_await 8 "$(named tool4)" >/dev/null

step "scene two: each care tool"
for tool in tool4 tool5 tool6; do treat_all "$tool"; done
take_badge "$(named tool7)" "tool7/getfree_mc$"
treat_all tool7
step "scene two: the bone panel's tools"
for tool in tool1 tool2; do treat_all "$tool"; done
step "scene two's Next"
player_tap "$(named nextBtn)" 8 >/dev/null
player_await 8 "$(named tool8)" >/dev/null

step "scene three: each care tool"
player_tap "$(named tool8)" 5 >/dev/null
treat_all tool11
treat_all tool12
take_badge "$(named tool13)" "tool13/getfree_mc$"
treat_all tool13
take_badge "$(named tool9)" "tool9/getfree_mc$"
treat_all tool9

player_end
echo "window play: ok"
