#!/usr/bin/python3
"""Prints each line of standard input that is one of Tunewell's English texts.

  english_left.py FILE.ts < texts

The English texts are the sources of FILE.ts whose translation differs from them; a
source with placeholders (%1, %n) matches any line it could have made, except a line that
is itself one of the translations ("OK"). Exit 1 when a line matched, 0 otherwise.
"""
import re
import sys
import xml.etree.ElementTree as ET

PLACEHOLDER = re.compile(r"%L?(\d+|n)")


def translations(path):
    found = set()
    for translation in ET.parse(path).getroot().iter("translation"):
        forms = [f.text or "" for f in translation.findall("numerusform")] or [translation.text or ""]
        found.update(form for form in forms if not PLACEHOLDER.search(form))
    return found


def english_patterns(path):
    for message in ET.parse(path).getroot().iter("message"):
        source = message.findtext("source") or ""
        translation = message.find("translation")
        forms = [f.text or "" for f in translation.findall("numerusform")] or [translation.text or ""]
        if not source.strip() or source in forms:
            continue
        # A text split over lines in a box or a status line shows line by line.
        for part in source.splitlines():
            if not part.strip() or part in forms:
                continue
            pieces = PLACEHOLDER.split(part)
            # split keeps the captured placeholder names at odd positions
            pattern = "".join(re.escape(p) if i % 2 == 0 else ".+" for i, p in enumerate(pieces))
            yield part, re.compile("^" + pattern + "$")


def main():
    patterns = list(english_patterns(sys.argv[1]))
    translated = translations(sys.argv[1])
    found = False
    for line in sys.stdin.read().splitlines():
        if line in translated:
            continue
        for source, pattern in patterns:
            if pattern.match(line):
                print("%r (English %r)" % (line, source))
                found = True
                break
    sys.exit(1 if found else 0)


if __name__ == "__main__":
    main()
