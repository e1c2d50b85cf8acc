#!/usr/bin/env bash
# Installs the Debian 12 packages Tunewell needs to build, run and test.
# Uses sudo when not run as root. Safe to run again: installed packages are kept.
set -euo pipefail

packages=(
  # build (ccache keeps CI's sanitizer objects between runs on one machine)
  cmake g++ make pkg-config ccache
  # lld: the test command and CI link with it (-DTUNEWELL_LINKER=lld); linking each of the
  # many test programs with the whole program takes a fraction of the default linker's time
  lld
  qt6-base-dev qt6-base-dev-tools libgl-dev
  # translations: lupdate and lrelease (CMake's LinguistTools), and Qt's own translations,
  # so standard buttons and the command-line parser's texts match the language shown
  qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
  libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev
  # a source's tags and length are read without decoding it
  libtag1-dev
  # run: Qt's X11 platform plugin, GStreamer decoders and encoders, fonts
  qt6-qpa-plugins
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-ugly
  gstreamer1.0-libav gstreamer1.0-tools
  fonts-liberation2 fonts-dejavu-core
  # package: dpkg-shlibdeps declares the .deb's dependencies from the linked libraries,
  # and CPack finds the binaries to give it with file
  dpkg-dev file
  # the end-to-end hand-over tests drive raw sockets from Python
  python3
  # test: GoogleTest, a private X server, a window manager and its bitmap fonts (twm
  # exits at start without them), tools to drive the server, Ogg checks, fuzzing,
  # FAT images, the desktop-entry and AppStream validators
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb x11-utils xdotool twm xfonts-base xfonts-75dpi imagemagick vorbis-tools
  clang libclang-rt-14-dev
  fusefat dosfstools
  desktop-file-utils appstream
  # the end-to-end test that a file is flushed before it is named traces the program
  strace
  # the end-to-end test of safe removal runs a system bus, udev and udisks2 of its own and
  # attaches an ext4 image as a loop device
  dbus udev udisks2 e2fsprogs
  # the library test tags its fixtures and reads the tags back
  python3-mutagen
  # the accessibility test reads the program's accessibility tree over AT-SPI; the tray
  # test docks the icon in a standalone tray host and captures notifications with a
  # small notification service of its own (python3-dbus, python3-gi) on a private bus
  at-spi2-core python3-pyatspi gir1.2-atspi-2.0 trayer python3-dbus python3-gi
)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  echo "All packages Tunewell needs are installed."
  exit 0
fi
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
