#!/usr/bin/env bash
# The real program's command-line texts in the desktop's language, chosen from LANGUAGE,
# LC_ALL, LC_MESSAGES and LANG the way a desktop sets them, with Qt's own texts ("Usage:",
# "Unknown option") in the same language. No display is needed.
# Usage: command_line_language_test.sh <tunewell binary>
set -u
TUNEWELL=$1
fail() { echo "FAIL: $*" >&2; exit 1; }
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT

# Runs tunewell with only the locale variables given; sets rc.
run() {
  local vars=$1
  shift
  env -u DISPLAY -u WAYLAND_DISPLAY -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG $vars \
    "$TUNEWELL" "$@" >"$out" 2>"$err"
  rc=$?
}

# locale variables | arguments | exit code | stream | a line it must hold
while IFS='|' read -r vars args code stream line; do
  [ -z "$vars" ] && continue
  run "$vars" $args
  text=$(cat "$([ "$stream" = out ] && echo "$out" || echo "$err")")
  [ "$rc" -eq "$code" ] && grep -qxF -- "$line" <<<"$text" \
    || fail "$vars tunewell $args: exit $rc, expected '$line' in: $text"
done <<'CASES'
LANGUAGE=fr LANG=C.UTF-8|--help|0|out|Utilisation : tunewell [options] [--] [fichiers...]
LANGUAGE=fr LANG=C.UTF-8|--help|0|out|  -h, --help     Affiche cette aide et quitte.
LANG=de_DE.UTF-8|--no-such-option|2|err|Weitere Informationen mit „tunewell --help“.
LANG=de_DE.UTF-8|--no-such-option|2|err|tunewell: Unbekannte Option 'no-such-option'.
LC_MESSAGES=nl_NL.UTF-8 LANG=en_GB.UTF-8|--help|0|out|Gebruik: tunewell [opties] [--] [bestanden...]
LC_ALL=it_IT.UTF-8 LANG=fr_FR.UTF-8|--eject a.mp3|2|err|tunewell: «--eject» non accetta file.
LANGUAGE=ja:es LANG=ja_JP.UTF-8|--eject a.mp3|2|err|tunewell: «--eject» no admite archivos.
LANGUAGE=en:fr LANG=fr_FR.UTF-8|--help|0|out|  -h, --help     Shows this help and exits.
LANGUAGE=ja LANG=ja_JP.UTF-8|--help|0|out|Usage: tunewell [options] [--] [files...]
LANG=C|--help|0|out|Usage: tunewell [options] [--] [files...]
CASES
echo "PASS"
