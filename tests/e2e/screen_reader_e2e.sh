#!/usr/bin/env bash
# What a screen reader hears of the real program with a German and a French player, read
# over the accessibility bus (AT-SPI) under Xvfb: numbers in the player's language (the
# quality "1,0", sizes with grouped digits), the quality control named by its quality and
# following each change, each file one item whose name holds its name, size and class
# (27 files, 27 items; one row selected, one item selected), the keyboard starting in the
# list, no invisible direction marks in any name, and during a run no name-change event
# that repeats a name and one announcement of the summary.
# Usage: screen_reader_e2e.sh <tunewell binary>
set -u
TUNEWELL=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xvfb_lib.sh"
e2e_require gst-launch-1.0 truncate
xvfb_start
wm_start
atspi_start

# The player's files: 10 to play, 10 to convert, 7 others; one of nearly 3 GB (sparse).
make_player() {  # $1 folder, then the language file's lines: the language, the caption, ...
  mkdir -p "$1"
  local folder=$1
  shift
  printf '%s\n' x "$@" >"$folder/convert.dat"
  local i
  for i in 01 02 03 04 05 06 07 08 09 10; do
    echo "song $i" >"$folder/lied $i.ogg"
    echo "song $i" >"$folder/alt $i.mp3"
  done
  for i in 1 2 3 4 5 6; do echo "picture" >"$folder/bild $i.jpg"; done
  truncate -s 3000000000 "$folder/gross.wav"
}
# Any name that carries an invisible direction mark or isolate.
marked() { read_tree texts | perl -CSD -ne 'print if /[\x{061C}\x{200E}\x{200F}\x{202A}-\x{202E}\x{2066}-\x{2069}]/'; }
items() { read_tree items "$1" >"$e2e_tmp/items.txt" || e2e_fail "the list '$1' could not be read: $(read_tree tree 2>&1)"; }
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 LANGUAGE=en LC_ALL=C.UTF-8

# --- German.
make_player "$e2e_tmp/de" Deutsch "Deutscher Testplayer" "Kein Encoder" "Dateien" "Musik hierher ziehen." \
  frei. "MS Sans Serif" Tahoma 14 10 Dateien Größe Info Abspielbar Umwandeln Andere "Hinzufügen: " "Umwandlung..."
export TUNEWELL_DRIVE_E="$e2e_tmp/de"
tw_start
wid=$(wait_window '^Deutscher Testplayer$') || e2e_fail "the German player was not found at start"
xdotool windowactivate --sync "$wid" 2>/dev/null || xdotool windowfocus --sync "$wid"
read_tree wait list '^Dateien auf dem Player$' 10 focused >/dev/null \
  || e2e_fail "the keyboard does not start in the list: $(read_tree focused 2>&1)"
items '^Dateien auf dem Player$'
[ "$(wc -l <"$e2e_tmp/items.txt")" -eq 27 ] || e2e_fail "27 files read as $(wc -l <"$e2e_tmp/items.txt") items: $(cat "$e2e_tmp/items.txt")"
[ "$(grep -vc '^list item|' "$e2e_tmp/items.txt")" -eq 0 ] || e2e_fail "not every item is a list item: $(cat "$e2e_tmp/items.txt")"
grep -q '^list item|gross, 2\.929\.687 KB, Umwandeln|' "$e2e_tmp/items.txt" \
  || e2e_fail "a file's item does not read its name, grouped size and class: $(grep gross "$e2e_tmp/items.txt")"
grep -q '^list item|lied 01, 0 KB, Abspielbar|' "$e2e_tmp/items.txt" || e2e_fail "a song reads: $(grep 'lied 01' "$e2e_tmp/items.txt")"
xdotool key End Home
sleep 0.5
items '^Dateien auf dem Player$'
[ "$(grep -c 'selected' "$e2e_tmp/items.txt")" -eq 1 ] || e2e_fail "one row selected reads as: $(grep selected "$e2e_tmp/items.txt")"
read_tree value slider '^Qualität' >"$e2e_tmp/value.txt" || e2e_fail "no quality slider: $(read_tree tree 2>&1)"
grep -Eq '^Qualität 1,0, etwa [0-9]+ kbit/s\|1\|-1\|10$' "$e2e_tmp/value.txt" || e2e_fail "the quality reads: $(cat "$e2e_tmp/value.txt")"
# A change of quality from the keyboard: the name follows.
xdotool key Tab Right
read_tree wait slider '^Qualität 1,1, etwa [0-9]+ kbit/s$' 5 focused >/dev/null \
  || e2e_fail "the quality's name does not follow a change: $(read_tree value slider '^Qualität' 2>&1)"
bad=$(marked) && [ -z "$bad" ] || e2e_fail "names with invisible marks: $bad"
kill "$tw_pid"
wait "$tw_pid" 2>/dev/null

# --- French, and a run.
make_player "$e2e_tmp/fr" Français "Baladeur d'essai" "Encodeur introuvable" "Fichiers du baladeur" \
  "Déposez la musique ici." libre. "MS Sans Serif" Tahoma 14 10 Fichiers Taille Infos Lisible "À convertir" Autre \
  "Ajout de " "Conversion..."
export TUNEWELL_DRIVE_E="$e2e_tmp/fr"
mkdir -p "$e2e_tmp/music"
gst-launch-1.0 -q audiotestsrc num-buffers=20000 ! audioconvert ! wavenc \
  ! filesink location="$e2e_tmp/music/long tone.wav" || harness_fail "could not make the test tone"
head -c 20000 /dev/urandom >"$e2e_tmp/music/cassé.mp3"
tw_start
wait_window "^Baladeur d'essai$" >/dev/null || e2e_fail "the French player was not found at start"
read_tree value slider '^Qualité' >"$e2e_tmp/value.txt" || e2e_fail "no quality slider: $(read_tree tree 2>&1)"
# The quality set in the German run is kept.
grep -Eq '^Qualité 1,1, environ [0-9]+ kbit/s\|1\.1\|' "$e2e_tmp/value.txt" || e2e_fail "the quality reads: $(cat "$e2e_tmp/value.txt")"
items '^Fichiers sur le baladeur$'
grep -Pq '^list item\|gross, 2[\x{202F}\x{A0} ]929[\x{202F}\x{A0} ]687 Ko, À convertir\|' "$e2e_tmp/items.txt" \
  || e2e_fail "the French size is not grouped: $(grep gross "$e2e_tmp/items.txt")"

read_tree names "$e2e_tmp/stop-listening" >"$e2e_tmp/names.out" 2>&1 &
listener=$!
e2e_pids+=("$listener")
wait_log "$e2e_tmp/names.out" '^listening$' 20 || e2e_fail "the listener did not start: $(cat "$e2e_tmp/names.out")"
TUNEWELL_LOG_STDERR=1 timeout 20 "$TUNEWELL" "$e2e_tmp/music/long tone.wav" "$e2e_tmp/music/cassé.mp3" \
  >/dev/null 2>&1 || e2e_fail "handing the files over failed"
read_tree status '^Ajout de .*long tone\.wav' 30 >/dev/null || e2e_fail "the run is not under way"
items '^Fichiers en cours de transfert$'
[ "$(wc -l <"$e2e_tmp/items.txt")" -eq 2 ] || e2e_fail "2 queued files read as: $(cat "$e2e_tmp/items.txt")"
grep -q '^list item|.*/long tone\.wav, ' "$e2e_tmp/items.txt" || e2e_fail "a queue row reads: $(cat "$e2e_tmp/items.txt")"
bad=$(marked) && [ -z "$bad" ] || e2e_fail "names with invisible marks during the run: $bad"
read_tree status '^1 fichier sur le baladeur' 90 >/dev/null || e2e_fail "the summary is not read"
read_tree wait label "^1 fichier n'a pas atteint le baladeur :$" 30 >/dev/null || e2e_fail "no failure box"
bad=$(marked) && [ -z "$bad" ] || e2e_fail "names with invisible marks after the run: $bad"
sleep 1
touch "$e2e_tmp/stop-listening"
wait "$listener"
unchanged=$(sed -n 's/^unchanged //p' "$e2e_tmp/names.out")
events=$(sed -n 's/^events //p' "$e2e_tmp/names.out")
[ -n "$unchanged" ] || e2e_fail "the listener ended early: $(tail -n 5 "$e2e_tmp/names.out")"
[ "$unchanged" -eq 0 ] || e2e_fail "$unchanged of $events name-change events repeat a name: $(grep '^unchanged|' "$e2e_tmp/names.out" | sort | uniq -c | head)"
summaries=$(grep -c '^changed|status bar|1 fichier sur le baladeur' "$e2e_tmp/names.out")
[ "$summaries" -eq 1 ] || e2e_fail "the summary was announced $summaries times: $(grep '^changed|status bar|' "$e2e_tmp/names.out")"
kill "$tw_pid"
echo "PASS: German and French numbers, the quality, one item per file, no marks, no empty announcements ($events name changes in the run)"
