#!/usr/bin/env bash
# Builds the Debian package and checks that it installs with what it declares and runs.
# The packages this script installs to build it are removed again before the package is
# installed, so on a fresh Debian 12 the package has to bring in everything it needs:
#
#   bash ../shared/fresh-debian.sh "bash scripts/package-test.sh"
#
# Elsewhere nothing that was installed before is removed; the package itself is removed
# at the end unless it was installed before.
set -euo pipefail
cd "$(dirname "$0")/.."
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
installed() { dpkg-query -W -f '${Package} ${Status}\n' | awk '$NF == "installed" {print $1}' | sort; }

before=$(installed)
bash scripts/install-deps.sh
cmake -S . -B build-package -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTUNEWELL_TESTS=OFF -DTUNEWELL_BENCH=OFF
cmake --build build-package -j"$(nproc)" --target package
deb=$(ls build-package/tunewell_*.deb)
echo "== $deb"
dpkg-deb --field "$deb" Package Version Depends Recommends

added=$(comm -13 <(echo "$before") <(installed))
if [ -n "$added" ]; then
  echo "== removing the $(wc -w <<<"$added") packages installed for the build"
  # shellcheck disable=SC2086
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get purge -y -qq $added >/dev/null
fi
had_tunewell=$(grep -qx tunewell <<<"$before" && echo yes || echo no)

echo "== apt-get install ./$deb"
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "./$deb" >/dev/null
fail() { echo "FAIL: $*" >&2; exit 1; }
version=$(env -u DISPLAY -u WAYLAND_DISPLAY tunewell --version) || fail "tunewell --version failed"
echo "tunewell --version: $version"
[[ $version =~ ^tunewell\ [0-9]+\.[0-9]+$ ]] || fail "unexpected version line: $version"
[ -f /usr/share/applications/org.tunewell.Tunewell.desktop ] || fail "the desktop entry is not installed"
[ -f /usr/share/icons/hicolor/256x256/apps/org.tunewell.Tunewell.png ] || fail "the icons are not installed"
[ -f /usr/share/tunewell/translations/tunewell_fr.qm ] || fail "the translations are not installed"
env -u DISPLAY -u WAYLAND_DISPLAY -u LC_ALL LANGUAGE=fr tunewell --help | grep -qF 'Affiche cette aide et quitte.' \
  || fail "tunewell --help is not in French with LANGUAGE=fr"
# The program starts with what the package brought in: Qt's offscreen platform stands in
# for a desktop, and it keeps running until it is stopped.
log=$(mktemp)
rc=0
QT_QPA_PLATFORM=offscreen TUNEWELL_LOG_STDERR=1 TUNEWELL_AUDIO_SINK=fakesink \
  timeout 5 tunewell >"$log" 2>&1 || rc=$?
[ $rc -eq 124 ] && grep -q '^Trying to load player bitmap image from dev_img.bmp$' "$log" \
  || { cat "$log" >&2; fail "the installed program did not start (exit $rc)"; }
rm -f "$log"
if [ "$had_tunewell" = no ]; then
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get remove -y -qq tunewell >/dev/null
fi
echo "PASS: the package installs with its declared dependencies, and tunewell runs"
