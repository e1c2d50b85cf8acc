#!/usr/bin/env python3
"""Checks that shipped translations are complete.

For each .ts file given: every message has a translation (not "unfinished", not empty),
its placeholders (%1, %2, %L1, %n) are those of the English text, and a plural message
has every form its language needs, each filled. With --lupdate and --source, the .ts
files are first brought up to date with the code in a temporary copy, so a text wrapped
in tr() but never added to the .ts files counts as untranslated too.

Usage: check_translations.py [--lupdate LUPDATE --source DIR...] FILE.ts...
Exit status 0 when every file is complete, 1 with one line per fault otherwise.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

# How many plural forms Qt's numerus rules give each language.
PLURAL_FORMS = {"fr": 2, "de": 2, "es": 2, "it": 2, "nl": 2}
PLACEHOLDER = re.compile(r"%L?(\d+|n)")


def placeholders(text):
    return sorted(m.group(0).replace("%L", "%") for m in PLACEHOLDER.finditer(text or ""))


def check_file(path, shown_as):
    faults = []
    try:
        root = ET.parse(path).getroot()
    except ET.ParseError as error:
        return [f"{shown_as}: not a readable .ts file ({error})"]
    language = (root.get("language") or "").split("_")[0]
    forms = PLURAL_FORMS.get(language)
    if forms is None:
        faults.append(f"{shown_as}: no plural rule known for language '{language}'")
    for context in root.iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            source = message.findtext("source") or ""
            where = f"{shown_as}: {name}: \"{source}\""
            translation = message.find("translation")
            kind = translation.get("type") if translation is not None else None
            if kind in ("vanished", "obsolete"):
                continue  # no longer in the code
            if translation is None or kind == "unfinished":
                faults.append(f"{where}: not translated")
                continue
            if message.get("numerus") == "yes":
                texts = [form.text or "" for form in translation.findall("numerusform")]
                if forms is not None and len(texts) != forms:
                    faults.append(f"{where}: {len(texts)} plural forms, the language has {forms}")
            else:
                texts = [translation.text or ""]
            for text in texts:
                if not text.strip():
                    faults.append(f"{where}: empty translation")
                elif placeholders(text) != placeholders(source):
                    faults.append(f"{where}: placeholders {placeholders(text)} in \"{text}\", "
                                  f"the English text has {placeholders(source)}")
    return faults


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--lupdate")
    parser.add_argument("--source", action="append", default=[])
    parser.add_argument("ts", nargs="+")
    args = parser.parse_args()
    faults = []
    with tempfile.TemporaryDirectory() as work:
        for path in args.ts:
            if not os.path.isfile(path):
                faults.append(f"{path}: missing")
                continue
            checked = path
            if args.lupdate:
                checked = os.path.join(work, os.path.basename(path))
                shutil.copyfile(path, checked)
                run = subprocess.run([args.lupdate, "-silent", "-extensions", "cpp,h", "-no-obsolete",
                                      "-locations", "none", *args.source, "-ts", checked],
                                     capture_output=True, text=True)
                if run.returncode != 0:
                    faults.append(f"{path}: lupdate failed: {run.stderr.strip()}")
                    continue
            faults += check_file(checked, os.path.basename(path))
    for fault in faults:
        print(fault)
    if not faults:
        print(f"{len(args.ts)} translations complete")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
