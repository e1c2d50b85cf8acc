#!/usr/bin/env bash
# The translation check itself: it passes a complete file and names each fault of a file
# with untranslated, empty, misnumbered or missing plural texts, and of a text wrapped in
# the code that was never added to the .ts files.
# Usage: check_translations_test.sh <lupdate>
set -u
LUPDATE=$1
here=$(dirname "$0")
check="python3 $here/check_translations.py"
fixtures=$here/fixtures
fail() { echo "FAIL: $*" >&2; exit 1; }

out=$($check "$fixtures/complete_de.ts" 2>&1) || fail "a complete file is rejected: $out"

out=$($check "$fixtures/faults_fr.ts" 2>&1) && fail "a file with faults passes: $out"
while IFS= read -r expected; do
  grep -qF -- "$expected" <<<"$out" || fail "fault not reported: '$expected' in: $out"
done <<'EXPECTED'
"Not translated yet": not translated
"Empty": empty translation
"File %1 of %2": placeholders ['%1', '%1']
"%n files": 1 plural forms, the language has 2
"%n songs": empty translation
EXPECTED
[ "$(wc -l <<<"$out")" -eq 5 ] || fail "a fault reported more than once, or one too many: $out"

out=$($check --lupdate "$LUPDATE" --source "$fixtures/Sample.cpp" "$fixtures/complete_de.ts" 2>&1) \
  && fail "a wrapped text missing from the .ts file passes: $out"
grep -qF '"Wrapped, never added": not translated' <<<"$out" || fail "missing text not named: $out"
[ "$(wc -l <<<"$out")" -eq 1 ] || fail "more than the missing text reported: $out"

out=$($check "$fixtures/no_such_file_it.ts" 2>&1) && fail "a missing .ts file passes"
echo "PASS"
