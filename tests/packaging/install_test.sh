#!/usr/bin/env bash
# "cmake --install" into a temporary prefix: the program, its desktop entry, icons and
# AppStream metadata land where a desktop looks for them, pass the validators, and the
# installed program answers --version without a display and finds its translations.
# Usage: install_test.sh <build folder> <application id> <version>
set -u
BUILD=$1
ID=$2
VERSION=$3
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed" >&2; exit 77; }
done
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$BUILD" --prefix "$prefix" >"$prefix.log" 2>&1 || { cat "$prefix.log" >&2; rm -f "$prefix.log"; fail "cmake --install failed"; }
rm -f "$prefix.log"

desktop="$prefix/share/applications/$ID.desktop"
metainfo="$prefix/share/metainfo/$ID.metainfo.xml"
expected=("$prefix/bin/tunewell" "$desktop" "$metainfo" "$prefix/share/icons/hicolor/scalable/apps/$ID.svg")
for size in 16 32 48 64 128 256; do
  expected+=("$prefix/share/icons/hicolor/${size}x${size}/apps/$ID.png")
done
for lang in fr de es it nl; do
  expected+=("$prefix/share/tunewell/translations/tunewell_$lang.qm")
done
for f in "${expected[@]}"; do [ -s "$f" ] || fail "not installed: ${f#"$prefix"/}"; done
[ -x "$prefix/bin/tunewell" ] || fail "the installed program is not executable"
# A PNG's header: the signature, then the IHDR chunk with width and height (big-endian).
png_size() {
  local b
  b=($(od -An -tu1 -N24 "$1"))
  [ "${b[1]}${b[2]}${b[3]}" = 807871 ] || { echo "not a PNG"; return; }
  echo "$(( (b[16] << 24) | (b[17] << 16) | (b[18] << 8) | b[19] ))x$(( (b[20] << 24) | (b[21] << 16) | (b[22] << 8) | b[23] ))"
}
for size in 16 32 48 64 128 256; do
  got=$(png_size "$prefix/share/icons/hicolor/${size}x${size}/apps/$ID.png")
  [ "$got" = "${size}x${size}" ] || fail "the ${size}px icon is $got"
done

desktop-file-validate "$desktop" || fail "desktop-file-validate rejects the desktop entry"
grep -qx 'Exec=tunewell %F' "$desktop" || fail "the desktop entry does not start tunewell with files"
grep -qx "Icon=$ID" "$desktop" || fail "the desktop entry does not name the installed icon"
grep -qx 'GenericName=Music transfer to player' "$desktop" || fail "generic name missing"
grep -qx 'Categories=AudioVideo;Audio;' "$desktop" || fail "categories missing"
grep -q '^MimeType=.*audio/mpeg;' "$desktop" || fail "the audio types are not declared"
# Claiming folders would make the program the default for opening any folder.
grep -q '^MimeType=.*inode/directory' "$desktop" && fail "the desktop entry claims folders"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejects the metainfo"
appstreamcli validate-tree --no-net "$prefix" || fail "appstreamcli rejects the installed tree"

out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/tunewell" --version 2>&1)
rc=$?
[ $rc -eq 0 ] && [ "$out" = "tunewell $VERSION" ] || fail "installed tunewell --version: exit $rc, '$out'"
# The installed program finds its translations where they were installed.
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u LC_ALL LANGUAGE=fr "$prefix/bin/tunewell" --help 2>&1)
grep -qF 'Affiche cette aide et quitte.' <<<"$out" || fail "installed tunewell --help is not in French: $out"
echo "PASS: installed ${#expected[@]} files; validators and --version pass"
