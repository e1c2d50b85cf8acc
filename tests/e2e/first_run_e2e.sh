#!/usr/bin/env bash
# The README's first-run recipe, run as written (with this build's program and a home
# folder of the test's own): the folder becomes the player and the window comes up with
# its title. The README's French file is whole: 22 lines, its line 18 keeps its blank.
# Usage: first_run_e2e.sh <tunewell binary> <README.md>
set -u
TUNEWELL=$1
README=$2
. "$(dirname "$0")/xvfb_lib.sh"

# The first indented block after the line matching $1, unindented.
block_after() {
  awk -v start="$1" '
    !found { if ($0 ~ start) found = 1; next }
    /^    / { inside = 1; print substr($0, 5); next }
    /^$/ { if (inside) print ""; next }
    { if (inside) exit }' "$README"
}

xvfb_start
recipe=$(block_after '^## First run$')
grep -q '^TUNEWELL_DRIVE_E=~/player \./build/tunewell$' <<<"$recipe" || harness_fail "no recipe found in $README"
export HOME="$e2e_tmp/home"
mkdir -p "$HOME"
tw_log="$e2e_tmp/first-run.log"
TUNEWELL_LOG_STDERR=1 bash -c "${recipe/.\/build\/tunewell/exec \"\$0\"}" "$TUNEWELL" >"$tw_log" 2>&1 &
tw_pid=$!
e2e_pids+=("$tw_pid")
wait_window '^Sonorine$' 20 >/dev/null || e2e_fail "the recipe's player was not attached"
grep -qx 'The file claims to be in language: English' "$tw_log" || e2e_fail "the recipe's file was not read"
[ "$(wc -l <"$HOME/player/convert.dat")" -eq 22 ] || e2e_fail "the recipe's file has $(wc -l <"$HOME/player/convert.dat") lines"
[ "$(sed -n 18p "$HOME/player/convert.dat")" = "Adding " ] || e2e_fail "the recipe's line 18 lost its blank"

french=$(block_after '^The French file in full')
[ "$(printf '%s\n' "$french" | wc -l)" -eq 21 ] || e2e_fail "the French file has $(printf '%s\n' "$french" | wc -l) lines before its empty last one"
[ "$(sed -n 2p <<<"$french")" = "Français" ] || e2e_fail "the French file's language line: $(sed -n 2p <<<"$french")"
[ "$(sed -n 18p <<<"$french")" = "Ajout de " ] || e2e_fail "the French file's line 18 lost its blank"
echo "PASS: the README's first run attaches its player"
