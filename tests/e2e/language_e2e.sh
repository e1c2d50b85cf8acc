#!/usr/bin/env bash
# A French player on a desktop set to English gives a French window: everything a screen
# reader reads of the real program over AT-SPI under Xvfb (the window, a run's rows and
# status lines while it runs, the summary and the failure box after it) is French, and
# none of Tunewell's own English texts shows. The list's menu is not on the accessibility
# bus (Qt keeps popup menus off it): the window's unit test reads it.
# Usage: language_e2e.sh <tunewell binary> <source folder>
set -u
TUNEWELL=$1
source_dir=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xvfb_lib.sh"
e2e_require gst-launch-1.0
xvfb_start
wm_start
atspi_start
# What the tree reads now ($1 names the moment), then any of it that is English.
english_left() {
  read_tree texts >"$e2e_tmp/$1.txt" || e2e_fail "the accessibility tree could not be read ($1)"
  /usr/bin/python3 "$here/english_left.py" "$source_dir/translations/tunewell_fr.ts" <"$e2e_tmp/$1.txt"
}
reads() { grep -qxF -- "$2" "$e2e_tmp/$1.txt"; }

player="$e2e_tmp/baladeur"
mkdir -p "$player" "$e2e_tmp/music"
# A French language file: the marker, the language line, then the player's texts.
printf '%s\n' x Français "Baladeur d'essai" "Encodeur introuvable" "Fichiers du baladeur" \
  "Déposez la musique ici." libre. "MS Sans Serif" Tahoma 14 10 Fichiers Taille Infos \
  Lisible "À convertir" Autre "Ajout de " "Conversion..." "Branchez le baladeur." \
  "Débranchez-le d'abord." >"$player/convert.dat"
# Long enough that the run is seen under way; the second file is no music it can read.
gst-launch-1.0 -q audiotestsrc num-buffers=40000 ! audioconvert ! wavenc \
  ! filesink location="$e2e_tmp/music/long tone.wav" || harness_fail "could not make the test tone"
head -c 20000 /dev/urandom >"$e2e_tmp/music/cassé.mp3"
export TUNEWELL_DRIVE_E="$player" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 LANGUAGE=en LC_ALL=C.UTF-8
tw_start
wait_window "^Baladeur d'essai$" >/dev/null || e2e_fail "the player was not found at start"
read_tree status '^Fichiers du baladeur\nDéposez la musique ici\.$' 10 >/dev/null \
  || e2e_fail "the idle status lines are not exposed"

left=$(english_left idle) || e2e_fail "English in the idle window: $left"
reads idle "Choisir le lecteur :" || e2e_fail "the drive caption is not French; the tree reads: $(cat "$e2e_tmp/idle.txt")"
reads idle "Lecteur E:" || e2e_fail "the drive links are not French"
grep -q '^Qualité .* environ [0-9]* kbit/s$' "$e2e_tmp/idle.txt" || e2e_fail "the quality is not told in French"

# A run of two files: one converted, one that fails.
TUNEWELL_LOG_STDERR=1 timeout 20 "$TUNEWELL" "$e2e_tmp/music/long tone.wav" "$e2e_tmp/music/cassé.mp3" \
  >/dev/null 2>&1 || e2e_fail "handing the files over failed"
read_tree status '^Ajout de .*long tone\.wav.*\n+Fichier 1 sur 2' 30 >/dev/null \
  || e2e_fail "the progress is not told in French"
left=$(english_left running) || e2e_fail "English during the run: $left"
# Each queued file is one item: its path, figure and state.
grep -Eq ', (En attente|Conversion)\.\.\.$' "$e2e_tmp/running.txt" \
  || e2e_fail "the run's rows are not French; the tree reads: $(cat "$e2e_tmp/running.txt")"

# The end: the summary in the status lines and the box listing the file that failed.
read_tree status '^1 fichier sur le baladeur' 90 >/dev/null || e2e_fail "the summary is not French"
read_tree wait label "^1 fichier n'a pas atteint le baladeur :$" 30 >/dev/null \
  || e2e_fail "the failure box is not French; the tree reads: $(read_tree texts)"
left=$(english_left ended) || e2e_fail "English after the run: $left"
kill "$tw_pid"
echo "PASS: a French player gives a French window, run, summary and failure box"
