#!/usr/bin/python3
"""Builds a small music library for the end-to-end library test: two albums in
Artist/Album/NN Title.ext folders with names that clash between them (an .ogg with its
.lrc in each, "05 Plain" a WAV in one and an MP3 in the other), full tags (album artist, totals, disc, composer, ReplayGain, MusicBrainz,
non-Latin titles), a cover of several megabytes, a 96 kHz FLAC and a 5.1 FLAC.
Usage: make_library.py <folder> <big cover image>"""
import base64
import os
import subprocess
import sys

from mutagen.flac import FLAC, Picture
from mutagen.id3 import APIC, COMM, ID3, TALB, TCOM, TIT2, TPE1, TPE2, TPOS, TRCK, TXXX
from mutagen.oggvorbis import OggVorbis

root, cover_path = sys.argv[1], sys.argv[2]
with open(cover_path, "rb") as f:
    cover = f.read()


def tone(path, chain, rate=44100, channels=2, seconds=2, freq=440):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    caps = f"audio/x-raw,rate={rate},channels={channels}"
    if channels > 2:
        caps += ",channel-mask=(bitmask)0x3f"
    buffers = seconds * 10
    pipeline = (f"audiotestsrc num-buffers={buffers} samplesperbuffer={rate // 10} freq={freq} "
                f"! {caps} ! audioconvert ! {chain} ! filesink location=\"{path}\"")
    subprocess.run(["gst-launch-1.0", "-q"] + _split(pipeline), check=True)


def _split(pipeline):
    # gst-launch takes the description as separate words; the location is kept whole.
    words, current, quoted = [], "", False
    for ch in pipeline:
        if ch == '"':
            quoted = not quoted
        elif ch == " " and not quoted:
            if current:
                words.append(current)
            current = ""
        else:
            current += ch
    if current:
        words.append(current)
    return words


FULL = {
    "ALBUMARTIST": "Band A",
    "TRACKTOTAL": "3",
    "DISCNUMBER": "1",
    "DISCTOTAL": "2",
    "COMPOSER": "Кто-то Композитор",
    "REPLAYGAIN_TRACK_GAIN": "-6.50 dB",
    "REPLAYGAIN_TRACK_PEAK": "0.98765",
    "REPLAYGAIN_ALBUM_GAIN": "-7.25 dB",
    "REPLAYGAIN_ALBUM_PEAK": "0.99999",
    "MUSICBRAINZ_TRACKID": "0b5a1c1e-1111-4a4a-9a9a-000000000001",
    "MUSICBRAINZ_ALBUMID": "0b5a1c1e-2222-4a4a-9a9a-000000000002",
    "MUSICBRAINZ_ARTISTID": "0b5a1c1e-3333-4a4a-9a9a-000000000003",
}


def flac_tags(path, title, track, extra):
    audio = FLAC(path)
    audio["TITLE"] = title
    audio["ARTIST"] = "Band A"
    audio["ALBUM"] = "Album A"
    audio["TRACKNUMBER"] = str(track)
    audio["DATE"] = "2021"
    for key, value in extra.items():
        audio[key] = value
    audio.save()


a = os.path.join(root, "Band A", "Album A")
b = os.path.join(root, "Band B", "Album B")

# Album A: an .ogg with lyrics, a 96 kHz FLAC with every tag and the big cover, a 5.1
# FLAC, a WAV.
tone(f"{a}/01 Intro.ogg", "vorbisenc ! oggmux", freq=300)
with open(f"{a}/01 Intro.lrc", "w") as f:
    f.write("[00:00.00] Band A intro\n")
tone(f"{a}/02 Восход.flac", "flacenc", rate=96000, freq=500)
flac_tags(f"{a}/02 Восход.flac", "Восход", 2, FULL)
audio = FLAC(f"{a}/02 Восход.flac")
picture = Picture()
picture.type = 3
picture.mime = "image/png" if cover[:4] == b"\x89PNG" else "image/jpeg"
picture.desc = "front"
picture.data = cover
audio.add_picture(picture)
audio.save()
tone(f"{a}/03 Wide.flac", "flacenc", rate=48000, channels=6, freq=600)
flac_tags(f"{a}/03 Wide.flac", "Wide", 3, {"ALBUMARTIST": "Band A", "TRACKTOTAL": "3"})
tone(f"{a}/05 Plain.wav", "wavenc", freq=1200)

# Album B: another "01 Intro" (.ogg and .lrc), an MP3 with ID3v2.4 tags and a non-Latin
# title, an M4A, an Opus file, and an MP3 that lands under the name Album A's WAV gets.
tone(f"{b}/01 Intro.ogg", "vorbisenc ! oggmux", freq=700)
tags = OggVorbis(f"{b}/01 Intro.ogg")
tags["TITLE"] = "Intro"
tags["ARTIST"] = "Band B"
tags.save()
with open(f"{b}/01 Intro.lrc", "w") as f:
    f.write("[00:00.00] Band B intro\n")
tone(f"{b}/02 日の出.mp3", "lamemp3enc", freq=800)
id3 = ID3()
id3.add(TIT2(encoding=3, text="日の出"))
id3.add(TPE1(encoding=3, text="Band B"))
id3.add(TPE2(encoding=3, text="Band B"))
id3.add(TALB(encoding=3, text="Album B"))
id3.add(TRCK(encoding=3, text="2/5"))
id3.add(TPOS(encoding=3, text="1/1"))
id3.add(TCOM(encoding=3, text="Komponist B"))
id3.add(COMM(encoding=3, lang="eng", desc="", text="a comment"))
id3.add(TXXX(encoding=3, desc="REPLAYGAIN_TRACK_GAIN", text="-3.10 dB"))
id3.add(TXXX(encoding=3, desc="MusicBrainz Album Id", text="0b5a1c1e-4444-4a4a-9a9a-000000000004"))
id3.add(APIC(encoding=3, mime="image/jpeg", type=3, desc="front", data=cover))
id3.save(f"{b}/02 日の出.mp3", v2_version=4)
tone(f"{b}/03 Song.m4a", "avenc_aac ! mp4mux", freq=900)
tone(f"{b}/04 Calm.opus", "opusenc ! oggmux", rate=48000, freq=1000)
# Another song than Album A's "05 Plain": longer, and tagged.
tone(f"{b}/05 Plain.mp3", "lamemp3enc", seconds=3, freq=1100)
id3 = ID3()
id3.add(TIT2(encoding=3, text="Plain"))
id3.add(TPE1(encoding=3, text="Band B"))
id3.add(TALB(encoding=3, text="Album B"))
id3.save(f"{b}/05 Plain.mp3", v2_version=3)
