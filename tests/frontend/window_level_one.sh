# Level one played in the game's window as a child would, by pointer events at the centre of what
# is drawn: the doctor's greeting, an outfit with a watch-an-ad badge, every food of the food bar on
# each of its pages (the badged ones first give their badge), the juicer, the juice glass, the
# wand, each care tool of scenes two and three, each Next button, and the mini game's two tap
# buttons, to the end panel. Sourced after window_player.sh, once the level-select screen shows;
# play_level_one fails (player_fail) at the first press that does not do what it is for.

# Where the objects of the level are, as awk patterns.
spot_of() { echo "(^|/)dirty$1_[0-9]+([\$].*)?\$"; }
named() { echo "(^|/)$1\$"; }

step() { echo "- [$SECONDS s] $*"; }

# banner_shows: the host's last word on the banner was to show it (in its strip below the game).
banner_shows() {
  grep TALLOMIR_SET_BANNER_AD_VISIBLE "$player_events" | tail -n1 | grep -q '"visible":true' ||
    player_fail "the banner is not showing"
}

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
  sleep 0.1
  player_release
  player_heard 3 TALLOMIR_SHOW_EMBED_UI_AD
  player_gone 3 "$2"
  close_embedded_ad
}

# bring TOOL LIFTED TARGET_LINE DONE_PATH DONE_CONDITION: lifts the tool (pattern) at its centre,
# brings its working point (its "hit_mc", or its centre) over the centre of the target (a line of
# the list) and holds it there until DONE_CONDITION holds for DONE_PATH (see player_await), then
# lets go.
bring() {
  local tool=$1 lifted=$2 target=$3 work tx ty wx wy mx my ox oy geometry
  work=$(player_lift "$tool" 0 -40 "$lifted") || exit 1
  local point
  point=$(player_top_line "${lifted%\$}/hit_mc\$")
  [ -n "$point" ] && work=$point
  read -r tx ty <<<"$(player_centre "$target")"
  read -r wx wy <<<"$(player_centre "$work")"
  read -r mx my <<<"$(xdotool getmouselocation --shell | awk -F= '/^[XY]=/ { printf "%s ", $2 }')"
  geometry=$(xdotool getwindowgeometry --shell "$player_window")
  ox=$(awk -F= '/^X=/ { print $2 }' <<<"$geometry")
  oy=$(awk -F= '/^Y=/ { print $2 }' <<<"$geometry")
  player_drag_to $((mx - ox + tx - wx)) $((my - oy + ty - wy)) 4 "$4" "$5" >/dev/null ||
    player_fail "$tool over $(cut -f1 <<<"$target") did not do its work"
}

# treat TOOL SPOT_PATTERN: the care tool, once usable (on its first frame), on the first of its
# spots that still waits, until the spot is caught (it then cleans itself).
treat() {
  local spot name
  player_await 8 "$(named "$1")" '$6 == 1 && $7 == 1' >/dev/null || exit 1
  spot=$(player_await 5 "$2" '$6 == 1 && $7 == 1') || exit 1
  name="(^|/)$(cut -f1 <<<"$spot" | sed 's/[$].*//; s/.*\///')([\$].*)?\$"
  # Aimed at where it rests (a panel may still be dropping in).
  spot=$(player_await 5 "$name") || exit 1
  bring "$(named "$1")" "$(named "$1")" "$spot" "$name" '$7 > 1'
}

# treat_all TOOL: the tool on each of its spots until none waits.
treat_all() {
  local rounds=0
  while [ -n "$(player_shown | awk -F'\t' -v re="$(spot_of "${1#tool}")" '$1 ~ re && $6 == 1 && $7 == 1 { print; exit }')" ]; do
    rounds=$((rounds + 1))
    [ "$rounds" -le 12 ] || player_fail "$1 never cleaned all its spots"
    treat "$1" "$(spot_of "${1#tool}")"
  done
}

# Paging: the arrow on the right side of the bar goes on, the one on the left goes back.
page_towards() {
  local side=$1 arrow
  arrow=$(player_shown | awk -F'\t' -v side="$side" -v half=$((player_screen_w / 2)) '$1 ~ /^(leftBtn|rightBtn)$/ && $6 == 1 {
      c = $2 + $4 / 2; if ((side == "right" && c > half) || (side == "left" && c < half)) { print $1; exit } }')
  [ -n "$arrow" ] || player_fail "no arrow towards the $side"
  player_tap "$(named "$arrow")" 3 >/dev/null
  sleep 0.65
}

# food_side N: where food N lies now: on, left or right of the picture.
food_side() {
  player_line "tools/tool$1\$" | awk -F'\t' -v w="$player_screen_w" '{ c = $2 + $4 / 2; print (c < 0 ? "left" : (c >= w ? "right" : "on")) }'
}

blocks() {
  player_shown | awk -F'\t' '$1 ~ /StorageMc\/(leftBlock|rightBlock)$/ && $6 == 1'
}

play_level_one() {
  local worn outfit food eaten wanted side item fruit line mx my tool start left_at right_at
  local left right stack tap button at before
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
  banner_shows
  player_tap "$(named tool2)" 5 >/dev/null
  player_await 5 "tools/tool1\$" >/dev/null
  for food in 1 2 3 4 5 6 7 8 9; do
    while [ "$(food_side "$food")" = right ]; do page_towards right; done
    echo "  food $food: $(player_line "tools/tool$food\$" | cut -f1-5 | tr "\t" " ")"
    if [ -n "$(player_line "tools/getfree_mc$food\$" | awk -F'\t' '$6 == 1')" ]; then
      take_badge "tools/tool$food\$" "tools/getfree_mc$food\$"
    fi
    player_lift "tools/tool$food\$" 0 -60 "(^|/)tool$food\$" >/dev/null || exit 1
    player_release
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
  sleep 1.1
  for item in 1 2 3; do
    fruit=$(player_frame "$(player_await 3 "items/item$item\$")")
    bring "tools/tool$fruit\$" "(^|/)tool$fruit\$" "$(player_line "dirtys/dirty${fruit}_1\$")" \
      "items/item$item/yesMc\$" '$6 == 1'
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
  banner_shows
  for tool in tool4 tool5 tool6; do treat_all "$tool"; done
  take_badge "$(named tool7)" "tool7/getfree_mc$"
  # Its spot comes back once treated; the bone panel drops in.
  bring "$(named tool7)" "$(named tool7)" "$(player_await 5 "$(spot_of 7)" '$6 == 1 && $7 == 1')" "$(spot_of 7)" '$7 > 1'
  step "scene two: the bone panel's tools"
  player_await 5 "tools/tool1\$" >/dev/null
  for tool in tool1 tool2; do treat_all "$tool"; done
  step "scene two's Next"
  player_tap "$(named nextBtn)" 8 >/dev/null
  player_await 8 "$(named tool8)" >/dev/null

  step "scene three: each care tool"
  banner_shows
  player_tap "$(named tool8)" 5 >/dev/null
  treat_all tool11
  treat_all tool12
  take_badge "$(named tool13)" "tool13/getfree_mc$"
  treat_all tool13
  take_badge "$(named tool9)" "tool9/getfree_mc$"
  treat_all tool9

  step "the mini game: its start, then the tap button on the side the lowest block points to"
  player_tap "$(named game)" 5 >/dev/null
  # The prompt's start button: its close button, drawn as a start button (the play screen beneath
  # has a close button of its own).
  player_await 10 "closeBtn/startArt\$" >/dev/null
  for _ in $(seq 60); do
    start=$(player_shown | awk -F'\t' '$1 ~ /(^|\/)closeBtn$/ { button = $0 } $1 ~ /closeBtn\/startArt$/ { print button; exit }')
    [ "$(cut -f8 <<<"$start")" = 1 ] && break
    sleep 0.05
  done
  # shellcheck disable=SC2046
  xdotool mousemove --window "$player_window" $(player_centre "$start") click 1
  player_gone 3 "closeBtn/startArt\$"
  sleep 1
  # The prompt gave the banner back as it closed.
  banner_shows
  # The buttons stay where they are: found once, each pressed at the centre of its picture.
  left_at=$(player_centre "$(player_await_answer 3 "$(named leftBtn)")")
  right_at=$(player_centre "$(player_await_answer 3 "$(named rightBtn)")")
  left=0
  right=0
  stack=$(blocks)
  for tap in $(seq 40); do
    [ -n "$stack" ] || player_fail "no block left before tap $tap"
    # The lowest block is the first one drawn; its picture says where it belongs.
    case $(head -n1 <<<"$stack" | cut -f1) in
      */leftBlock) button=leftBtn at=$left_at left=$((left + 1)) ;;
      *) button=rightBtn at=$right_at right=$((right + 1)) ;;
    esac
    before=$(grep -c . <<<"$stack")
    # shellcheck disable=SC2086
    xdotool mousemove --window "$player_window" $at click 1
    # A right tap takes the lowest block away.
    for _ in $(seq 40); do
      stack=$(blocks)
      [ "$(grep -c . <<<"$stack")" -lt "$before" ] && break
      sleep 0.03
    done
    [ "$(grep -c . <<<"$stack")" -lt "$before" ] || player_fail "tap $tap on $button took no block"
  done
  echo "  $left taps on the left button, $right on the right one"
  [ "$left" -gt 0 ] && [ "$right" -gt 0 ] || player_fail "the stack never asked for both buttons"
  player_tap "$(named doneBtn)" 8 >/dev/null

  step "scene three: the last tool, usable once the mini game is won, then the end panel"
  player_await 10 "$(named tool10)" '$6 == 1 && $7 == 1' >/dev/null
  treat_all tool10
  player_await 10 "$(named replay_btn)" >/dev/null
}
