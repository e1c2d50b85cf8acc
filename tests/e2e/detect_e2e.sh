#!/usr/bin/env bash
# Finding the player with the real program under a private X server: a player folder
# pinned to E: sets the language and shows its files; removing it makes the program log
# the loss, show the waiting title and minimise; a new player folder on F: attaches.
# As root, the same with a real tmpfs volume under a volume folder.
# Usage: detect_e2e.sh <tunewell binary> <build folder>
set -u
TUNEWELL=$1
BUILD=$2
. "$(dirname "$0")/xvfb_lib.sh"
shots="$BUILD/screenshots"

xvfb_start
e2e_require xprop convert

# A window manager, where one is installed, makes the minimised state visible (WM_STATE).
wm_start

# Writes a language file: line 1 ignored, line 2 the language, lines 3..22 the texts.
# $1 folder, $2 language, $3 first text (the caption); the others get a prefix.
language_file() {
  {
    echo "language file"
    echo "$2"
    echo "$3"                     # 0: caption
    echo "$2: encoder missing"    # 1
    echo "$2: ready"              # 2, 3: status lines with a player
    echo "$2: drop music here"
    echo "$2 free"                # 4: chart label word
    echo "Tahoma"                 # 5, 6: fonts
    echo "Tahoma"
    echo "18"                     # 7, 8: status sizes
    echo "10"
    local i
    for i in $(seq 9 16); do echo "$2 text $i"; done
    echo "$2: attach the player"  # 17, 18: status lines while waiting
    echo "$2: waiting"
    echo "$2 text 19"
  } >"$1/convert.dat"
}

# A player folder with a blank and a non-ASCII letter in its path.
player() {
  # A new folder is built aside and renamed into place, so the drive appears with all
  # its files at once (the program attaches a new drive the moment its folder exists).
  # An existing folder (a fresh mount point) is filled in place.
  local target="$1"
  [ -d "$1" ] || target="$1.staging"
  mkdir -p "$target"
  language_file "$target" "$2" "$3"
  head -c 40000 /dev/urandom >"$target/chanson.ogg"
  head -c 3000 /dev/urandom >"$target/piste.mp3"
  echo notes >"$target/liste.txt"
  [ "$target" = "$1" ] || mv "$target" "$1"
}

# The darkness of the file list's area (248,72 473x305) in a screenshot: 0 when all
# white, larger the more is drawn there.
list_ink() {
  convert "$1" -crop 473x305+248+72 +repage -colorspace Gray -negate -format '%[fx:mean*1000]' info: \
    | cut -d. -f1
}

# A window property as text (xprop escapes the backslashes of UTF-8 strings).
prop() {
  xprop -id "$wid" "$1" 2>/dev/null | sed -e 's/^[^=]*= //' -e 's/^"//' -e 's/"$//' -e 's/\\\\/\\/g'
}

# Waits (up to 15 seconds) until the log holds at least $2 lines matching the regex $1.
wait_lines() {
  local deadline=$((SECONDS + 15))
  while [ $SECONDS -lt $deadline ]; do
    [ "$(grep -Ec "$1" "$tw_log")" -ge "$2" ] && return 0
    sleep 0.1
  done
  return 1
}
lost='^Current disk is no longer present\.$'
detected='^New disk detected: '

# WM_STATE 3 is iconic (minimised); 1 is normal.
wait_wm_state() {
  [ -n "$wm" ] || return 0
  local deadline=$((SECONDS + 10))
  while [ $SECONDS -lt $deadline ]; do
    xprop -id "$wid" WM_STATE 2>/dev/null | grep -q "window state: $1" && return 0
    sleep 0.1
  done
  return 1
}

vol="$e2e_tmp/volumes"
mkdir -p "$vol"
export TUNEWELL_VOLUME_DIRS="$vol"   # keeps the machine's own mounts out of the test
one="$e2e_tmp/player ä one"
two="$e2e_tmp/player ö two"
export TUNEWELL_DRIVE_E="$one" TUNEWELL_DRIVE_F="$two"
player "$one" Français "Tunewell - Déposez votre musique"

work="$e2e_tmp/cwd"
mkdir -p "$work"
cd "$work" || exit 1
tw_start

# Attached at start: the caption is the language's first text, without a drive prefix.
wid=$(wait_window '^Tunewell - Déposez votre musique$') || e2e_fail "no window with the player's caption; log: $(cat "$tw_log")"
wait_log "$tw_log" "^Trying to load UTF-8 international strings from $one/convert.dat\$" \
  || e2e_fail "the language file was not read from E:"
grep -q '^The file claims to be in language: Français$' "$tw_log" || e2e_fail "language line missing"
[ "$(prop _NET_WM_ICON_NAME)" = "Tunewell" ] || e2e_fail "title at start: $(prop _NET_WM_ICON_NAME)"
sleep 0.5
screenshot "$wid" "$shots/detect-attached.png"
ink=$(list_ink "$shots/detect-attached.png")
[ "$ink" -gt 0 ] || e2e_fail "the file list shows nothing"

# The player goes: loss logged, waiting title, minimised.
rm -rf "$one"
wait_lines "$lost" 1 || e2e_fail "the loss was not noticed"
[ "$(prop _NET_WM_ICON_NAME)" = "Tunewell - Looking for player..." ] \
  || e2e_fail "title after the loss: $(prop _NET_WM_ICON_NAME)"
[ "$(prop _NET_WM_NAME)" = "Tunewell - Déposez votre musique" ] \
  || e2e_fail "the caption changed on the loss: $(prop _NET_WM_NAME)"
wait_wm_state Iconic || e2e_fail "the window was not minimised after the loss"
# Without a tray the minimised window stays reachable: the user brings it back.
if [ -n "$wm" ]; then
  xdotool windowmap "$wid"
  wait_wm_state Normal || e2e_fail "the minimised window could not be brought back"
fi
# The next poll tick puts up the waiting texts and hides the list.
list_shows() { screenshot "$wid" "$shots/$1.png"; [ "$(list_ink "$shots/$1.png")" "$2" 0 ]; }
wait_until 10 list_shows detect-waiting -eq || e2e_fail "the file list is still shown while waiting"

# A new player on F:, after the first poll tick has recorded the drives: attached.
sleep 2
player "$two" Deutsch "Tunewell - Musik hierher ziehen"
wait_lines '^New disk detected: F$' 1 || e2e_fail "the new drive was not detected"
wait_log "$tw_log" "^Trying to load UTF-8 international strings from $two/convert.dat\$" 5 \
  || e2e_fail "the new player's language was not read"
caption='F:\ - Tunewell - Musik hierher ziehen'
deadline=$((SECONDS + 5))
while [ "$(prop WM_NAME)" != "$caption" ] && [ $SECONDS -lt $deadline ]; do sleep 0.1; done
[ "$(prop WM_NAME)" = "$caption" ] || e2e_fail "caption after attaching: $(prop WM_NAME)"
[ "$(prop _NET_WM_ICON_NAME)" = "$caption" ] || e2e_fail "title after attaching: $(prop _NET_WM_ICON_NAME)"
wait_wm_state Normal || e2e_fail "the window was not restored on attaching"
wait_until 10 list_shows detect-reattached -gt || e2e_fail "the new player's files are not shown"

# A real volume: a tmpfs mounted under the volume folder (root only).
mounted=""
if [ "$(id -u)" -ne 0 ]; then
  echo "NOTE: not root: the tmpfs volume is not tried" >&2
else
  rm -rf "$two"
  wait_lines "$lost" 2 || e2e_fail "the second loss was not noticed"
  sleep 2.5
  mnt="$vol/PLAYER é"
  stage="$e2e_tmp/tmpfs-stage"
  mkdir -p "$mnt" "$stage"
  # The tmpfs is filled first and then bound into the volume folder, so the volume
  # appears with its marker already on it (a new drive is attached at once).
  if mount -t tmpfs -o size=4m tunewell-e2e "$stage" 2>/dev/null; then
    e2e_at_exit 'umount "$mnt" 2>/dev/null; umount "$stage" 2>/dev/null'
    player "$stage" Italiano "Tunewell - Trascina la musica"
    mount --bind "$stage" "$mnt" || e2e_fail "cannot bind the tmpfs into the volume folder"
    mounted=$mnt
    wait_lines "$detected" 2 || e2e_fail "the tmpfs volume was not detected"
    letter=$(grep -E "$detected" "$tw_log" | tail -n 1 | sed 's/.*: //')
    [ "$letter" = D ] || e2e_fail "the volume took $letter:, not the lowest free letter D:"
    volume_caption() { [ "$(prop WM_NAME)" = "$letter:\\ - Tunewell - Trascina la musica" ]; }
    wait_until 10 volume_caption || e2e_fail "caption for the volume: $(prop WM_NAME)"
    umount "$mnt"
    mounted=""
    wait_lines "$lost" 3 || e2e_fail "unmounting was not noticed"
    umount "$stage"
  else
    echo "NOTE: mounting is not allowed here: the tmpfs volume is not tried" >&2
  fi
fi

kill -0 "$tw_pid" 2>/dev/null || e2e_fail "the program ended"
kill "$tw_pid"
echo "PASS: found, lost and found again; screenshots in $shots"
