#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the program need, when missing.
set -euo pipefail

packages=(cmake ninja-build ccache g++ pkg-config qt6-base-dev qt6-serialport-dev
          nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev
          xvfb xdotool imagemagick fonts-noto-cjk poppler-utils qt6-translations-l10n
          python3-jsonschema)
# The tests of the manual page, the completion and the package (cpack needs dpkg-shlibdeps and file).
packages+=(python3 man-db bsdextrautils appstream lintian dpkg-dev file)
# The fleet register: Qt's SQLite and PostgreSQL drivers, and a PostgreSQL server the tests
# start in a temporary folder of their own.
packages+=(libqt6sql6-sqlite libqt6sql6-psql postgresql)
# The accessibility test: the desktop's accessibility bus and its Python client, on a session bus.
packages+=(at-spi2-core python3-pyatspi gir1.2-atspi-2.0 dbus-daemon)
# Extra packages named on the command line (e.g. clang for fuzzing).
packages+=("$@")

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "Please run as root or install sudo: missing ${missing[*]}" >&2; exit 1; }
    sudo="sudo"
fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
