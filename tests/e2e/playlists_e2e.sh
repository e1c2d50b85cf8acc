#!/usr/bin/env bash
# Playlists and covers with the real program. A 12-song album playlist (.m3u8, relative
# paths, CR LF, a missing entry and a web address) handed over by a second start arrives
# with all its songs and "Album.m3u8" naming them in the playlist's order as the player
# holds them, a song renamed by a clash under its numbered name; handed over again
# unchanged it writes nothing, changed it brings the file up to date. A .pls with absolute
# paths, dropped with a real drag, arrives too, and its songs, which carry no picture,
# carry their folder's cover. A folder with a playlist inside gives the folder's songs once
# and the playlist after them. A hand-written playlist on the player is left alone. A
# playlist that is a pipe or holds a 10 MB line is told, and nothing hangs.
# Usage: playlists_e2e.sh <tunewell binary> <tunewell_drag_source binary>
set -u
TUNEWELL=$1
SOURCE=$2
. "$(dirname "$0")/xvfb_lib.sh"
e2e_require gst-launch-1.0 vorbiscomment
xvfb_start

music="$e2e_tmp/music"
player="$e2e_tmp/player"
mkdir -p "$music/Album" "$music/Loose" "$music/Folder album" "$player"
printf 'x\nEnglish\nPlaylist test player\n' >"$player/convert.dat"
pitch=200
ogg() {  # $1 file, $2 title: an Ogg Vorbis song of 0.7 s, copied as it is
  pitch=$((pitch + 37))
  gst-launch-1.0 -q audiotestsrc num-buffers=30 freq=$pitch ! audioconvert ! vorbisenc ! oggmux \
    ! filesink location="$1" || e2e_skip "cannot make an Ogg fixture"
  vorbiscomment -w -t "TITLE=$2" -t "ARTIST=The Band" "$1" || e2e_skip "cannot tag an Ogg fixture"
}
wav() {  # $1 file: a WAV tone of 1 s, transcoded
  pitch=$((pitch + 37))
  gst-launch-1.0 -q audiotestsrc num-buffers=43 freq=$pitch ! audioconvert ! wavenc \
    ! filesink location="$1" || e2e_skip "cannot make a WAV fixture"
}
for n in 01 02 03 04 05 06 07 08 09 10 11 12; do ogg "$music/Album/$n Song.ogg" "Song $n"; done
# The playlist's order is not the names' order.
{
  printf '#EXTM3U\r\n'
  for n in 12 01 11 02 10 03 09 04 08 05 07 06; do
    printf '#EXTINF:1,The Band - Song %s\r\n%s Song.ogg\r\n' "$n" "$n"
  done
  printf 'not here.ogg\r\nhttp://radio.example/stream\r\n'
} >"$music/Album/Album.m3u8"
# The player holds another file by the name of song 03: the album's song 03 takes a
# numbered name.
head -c 4000 /dev/urandom >"$player/03 Song.ogg"

cd "$e2e_tmp" || exit 1
export TUNEWELL_DRIVE_E="$player"
tw_start
wid=$(wait_window '^Playlist test player$') || e2e_fail "the player was not found at start"

# Waits for the pass that follows a hand-over or a drop to end; $1: how many passes have
# ended before it.
passes_ended() { grep -cE '^([0-9]+ files? on the player|[0-9]+ files? already there|Nothing was transferred)' "$tw_log"; }
more_passes_ended() { [ "$(passes_ended)" -gt "$1" ]; }
wait_pass() {
  wait_until 120 more_passes_ended "$1" || e2e_fail "the pass did not end: $(tail -n 5 "$tw_log")"
}

# 1. A .pls with absolute paths, dragged from a real drag source: two WAV songs from a
#    folder with "Cover.JPG" and no picture of their own carry that cover on the player.
#    First, while no box of a later pass covers the window.
wav "$music/Loose/b side.wav"
wav "$music/Loose/a side.wav"
gst-launch-1.0 -q videotestsrc num-buffers=1 ! video/x-raw,width=640,height=480 ! jpegenc \
  ! filesink location="$music/Loose/Cover.JPG" || e2e_skip "cannot make a JPEG fixture"
printf '[playlist]\nFile1=%s\nTitle1=B\nFile2=%s\nNumberOfEntries=2\n' "$music/Loose/b side.wav" "$music/Loose/a side.wav" \
  >"$music/Loose/Sides.pls"
before=$(passes_ended)
"$SOURCE" 900 500 "$music/Loose/Sides.pls" >"$e2e_tmp/drag.out" 2>&1 &
e2e_pids+=("$!")
sid=$(wait_window '^Tunewell drag source$') || e2e_fail "the drag source did not show"
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$wid")"
tx=$((X + 450)) ty=$((Y + 200))
eval "$(xdotool getwindowgeometry --shell "$sid")"
xdotool mousemove $((X + 80)) $((Y + 40)) mousedown 1
sleep 0.3
for i in $(seq 1 12); do
  xdotool mousemove $((X + 80 + (tx - X - 80) * i / 12)) $((Y + 40 + (ty - Y - 40) * i / 12))
  sleep 0.05
done
sleep 0.3
xdotool mouseup 1
wait_log "$e2e_tmp/drag.out" "^drag ended: accepted" 10 || e2e_fail "the window did not take the drop: $(cat "$e2e_tmp/drag.out")"
wait_pass "$before"
[ "$(sed -n '4,$p' "$player/Sides.m3u8")" = "$(printf '#EXTINF:1,b side\nb side.ogg\n#EXTINF:1,a side\na side.ogg')" ] \
  || e2e_fail "the .pls became: $(cat "$player/Sides.m3u8")"
for side in a b; do
  vorbiscomment -l "$player/$side side.ogg" | grep -q '^METADATA_BLOCK_PICTURE=' \
    || e2e_fail "$side side.ogg carries no cover"
done

# 2. The album's playlist, handed over by a second start.
before=$(passes_ended)
timeout 20 "$TUNEWELL" "$music/Album/Album.m3u8" || e2e_fail "handing the playlist over failed"
wait_pass "$before"
want=$(printf '#EXTM3U\n#PLAYLIST:Album\n#TUNEWELL-SOURCE:file://%s/Album/Album.m3u8\n' "$(printf '%s' "$music" | sed 's/ /%20/g')"
  for n in 12 01 11 02 10 03 09 04 08 05 07 06; do
    name="$n Song.ogg"
    [ "$n" = 03 ] && name="03 Song (2).ogg"
    printf '#EXTINF:1,The Band - Song %s\n%s\n' "$n" "$name"
  done)
[ "$(cat "$player/Album.m3u8" 2>/dev/null)" = "$want" ] || e2e_fail "the playlist on the player is not as expected:
$(cat "$player/Album.m3u8" 2>/dev/null)"
for n in 01 02 04 05 06 07 08 09 10 11 12; do
  cmp -s "$music/Album/$n Song.ogg" "$player/$n Song.ogg" || e2e_fail "$n Song.ogg did not arrive"
done
cmp -s "$music/Album/03 Song.ogg" "$player/03 Song (2).ogg" || e2e_fail "song 03 is not under its numbered name"
grep -qF "Playlist $music/Album/Album.m3u8: 12 songs. Not found: 1 file named in Album.m3u8. Left out, not files: 1 web address line in Album.m3u8." "$tw_log" \
  || e2e_fail "what the playlist left out was not told: $(grep '^Playlist' "$tw_log")"
grep -qF "Playlist written: $player/Album.m3u8" "$tw_log" || e2e_fail "the playlist's write was not logged"
# Songs the playlist names once each: twelve entries, one per song.
[ "$(grep -c "^$music/Album/.* -> " "$tw_log")" -eq 12 ] || e2e_fail "the songs were not taken once each"

# 3. Again, unchanged: nothing is written.
stamp=$(stat -c '%i %Y' "$player/Album.m3u8")
sleep 1
before=$(passes_ended)
timeout 20 "$TUNEWELL" "$music/Album/Album.m3u8" || e2e_fail "handing the playlist over again failed"
wait_pass "$before"
grep -qF "Playlist unchanged: $player/Album.m3u8" "$tw_log" || e2e_fail "the unchanged playlist was not found unchanged"
grep -q '^12 files already there' "$tw_log" || e2e_fail "the songs were not all found on the player"
[ "$(stat -c '%i %Y' "$player/Album.m3u8")" = "$stamp" ] || e2e_fail "the unchanged playlist was written again"

# 4. Changed (song 06 taken out): the file on the player is brought up to date.
grep -v '^06 Song.ogg' "$music/Album/Album.m3u8" >"$e2e_tmp/changed" && mv "$e2e_tmp/changed" "$music/Album/Album.m3u8"
before=$(passes_ended)
timeout 20 "$TUNEWELL" "$music/Album/Album.m3u8" || e2e_fail "handing the changed playlist over failed"
wait_pass "$before"
grep -qF "Playlist brought up to date: $player/Album.m3u8" "$tw_log" || e2e_fail "the changed playlist was not brought up to date"
[ "$(cat "$player/Album.m3u8")" = "$(printf '%s\n' "$want" | head -n -2)" ] || e2e_fail "the changed playlist reads:
$(cat "$player/Album.m3u8")"

# 5. A folder with a playlist inside (its songs and one from elsewhere) and a pipe and a
#    playlist with a 10 MB line beside it; the player holds a hand-written "Mix.m3u8".
ogg "$music/Folder album/1 first.ogg" "First"
ogg "$music/Folder album/2 second.ogg" "Second"
ogg "$music/elsewhere.ogg" "Elsewhere"
printf '2 second.ogg\n../elsewhere.ogg\n1 first.ogg\n' >"$music/Folder album/Mix.m3u"
printf '#EXTM3U\nmine.ogg\n' >"$player/Mix.m3u8"
mkfifo "$music/pipe.m3u"
{ head -c 10485760 /dev/zero | tr '\0' 'x'; printf '\n1 first.ogg\n'; } >"$music/Folder album/Long.m3u"
before=$(passes_ended)
timeout 20 "$TUNEWELL" "$music/Folder album" "$music/pipe.m3u" || e2e_fail "handing the folder over failed"
wait_pass "$before"
[ "$(cat "$player/Mix.m3u8")" = "$(printf '#EXTM3U\nmine.ogg')" ] || e2e_fail "the hand-written playlist was changed"
[ "$(grep -v '^#' "$player/Mix (2).m3u8")" = "$(printf '2 second.ogg\nelsewhere.ogg\n1 first.ogg')" ] \
  || e2e_fail "the folder's playlist became: $(cat "$player/Mix (2).m3u8" 2>/dev/null)"
order=$(grep -E "^$music/.* -> " "$tw_log" | tail -n 3 | sed 's/ -> .*//; s|.*/||' | tr '\n' '|')
[ "$order" = "1 first.ogg|2 second.ogg|elsewhere.ogg|" ] || e2e_fail "the folder's songs came as $order"
grep -qF "Playlist $music/pipe.m3u: 0 songs, not a regular file." "$tw_log" || e2e_fail "the pipe was not told"
grep -qF "Playlist $music/Folder album/Long.m3u: 1 song. Left out, unreadable: 1 line of Long.m3u." "$tw_log" \
  || e2e_fail "the 10 MB line was not told: $(grep '^Playlist' "$tw_log")"
kill -0 "$tw_pid" 2>/dev/null || e2e_fail "the program died"
echo "PASS: playlists handed over, dragged and found in a folder arrived with their songs, in order, under the names on the player; unchanged they wrote nothing, changed they were updated; a hand-written playlist was left alone; hostile playlists were told; songs without a picture carry their folder's cover"
