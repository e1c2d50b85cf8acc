#!/usr/bin/python3
"""Checks the Ogg files the library test put on the player: every tag of the source
arrived, the cover is a small JPEG, rates and channels are ones a player plays.
Usage: check_library_tags.py <player folder>; prints each fault, exits 1 if any."""
import base64
import io
import struct
import sys

from mutagen.flac import Picture
from mutagen.oggvorbis import OggVorbis

player = sys.argv[1]
faults = []


def fault(text):
    faults.append(text)


def jpeg_size(data):
    """Width and height from a JPEG's frame header, or None."""
    stream = io.BytesIO(data)
    if stream.read(2) != b"\xff\xd8":
        return None
    while True:
        marker = stream.read(2)
        if len(marker) < 2 or marker[0] != 0xFF:
            return None
        length = struct.unpack(">H", stream.read(2))[0]
        if marker[1] in (0xC0, 0xC1, 0xC2):
            stream.read(1)
            height, width = struct.unpack(">HH", stream.read(4))
            return width, height
        stream.read(length - 2)


def check(name, tags, rate, channels, cover):
    try:
        ogg = OggVorbis(f"{player}/{name}")
    except Exception as e:  # noqa: BLE001 - any reading fault is the file's fault
        fault(f"{name}: cannot be read as Ogg Vorbis ({e})")
        return
    for key, value in tags.items():
        got = ogg.get(key)
        if key.startswith("REPLAYGAIN_") and got and len(got) == 1:
            # GStreamer carries gains as numbers: "-6.50 dB" arrives as "-6.500000".
            if abs(float(got[0].split()[0]) - float(value.split()[0])) < 0.005:
                continue
        if got != [value]:
            fault(f"{name}: {key} is {got}, not {value!r}")
    if ogg.info.sample_rate != rate:
        fault(f"{name}: {ogg.info.sample_rate} Hz, not {rate}")
    if ogg.info.channels != channels:
        fault(f"{name}: {ogg.info.channels} channels, not {channels}")
    pictures = ogg.get("METADATA_BLOCK_PICTURE", [])
    if not cover:
        return
    if len(pictures) != 1:
        fault(f"{name}: {len(pictures)} pictures, not one")
        return
    raw = base64.b64decode(pictures[0])
    picture = Picture(raw)
    size = jpeg_size(picture.data)
    if picture.mime != "image/jpeg" or size is None:
        fault(f"{name}: the cover is not a JPEG ({picture.mime})")
    elif size[0] > 300 or size[1] > 300:
        fault(f"{name}: the cover is {size[0]}x{size[1]} px")
    if len(picture.data) > 64 * 1024:
        fault(f"{name}: the cover takes {len(picture.data)} bytes")
    if picture.type != 3:
        fault(f"{name}: the picture is of type {picture.type}, not the front cover")


full = {
    "TITLE": "Восход", "ARTIST": "Band A", "ALBUM": "Album A", "TRACKNUMBER": "2",
    "ALBUMARTIST": "Band A", "TRACKTOTAL": "3", "DISCNUMBER": "1", "DISCTOTAL": "2",
    "COMPOSER": "Кто-то Композитор",
    "REPLAYGAIN_TRACK_GAIN": "-6.50 dB", "REPLAYGAIN_ALBUM_GAIN": "-7.25 dB",
    "REPLAYGAIN_TRACK_PEAK": "0.98765", "REPLAYGAIN_ALBUM_PEAK": "0.99999",
    "MUSICBRAINZ_TRACKID": "0b5a1c1e-1111-4a4a-9a9a-000000000001",
    "MUSICBRAINZ_ALBUMID": "0b5a1c1e-2222-4a4a-9a9a-000000000002",
    "MUSICBRAINZ_ARTISTID": "0b5a1c1e-3333-4a4a-9a9a-000000000003",
}
check("02 Восход.flac.ogg", full, 48000, 2, True)  # 96 kHz -> 48 kHz
check("03 Wide.flac.ogg", {"TITLE": "Wide", "ALBUMARTIST": "Band A", "TRACKTOTAL": "3"}, 48000, 2, False)  # 5.1 -> stereo
check("02 日の出.ogg", {"TITLE": "日の出", "ARTIST": "Band B", "ALBUMARTIST": "Band B", "ALBUM": "Album B",
                      "TRACKNUMBER": "2", "TRACKTOTAL": "5", "COMPOSER": "Komponist B"}, 44100, 2, True)
check("04 Calm.opus.ogg", {}, 48000, 2, False)
check("05 Plain.ogg", {}, 44100, 2, False)
check("05 Plain (2).ogg", {}, 44100, 2, False)
check("03 Song.m4a.ogg", {}, 44100, 2, False)
for fault_text in faults:
    print(fault_text)
sys.exit(1 if faults else 0)
