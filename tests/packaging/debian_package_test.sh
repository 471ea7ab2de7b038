#!/usr/bin/env bash
# Builds the Debian package as a user would (cpack) into a scratch folder and checks it the way
# Debian and a software centre do: lintian without errors, warnings or pedantic tags, and the AppStream
# description in the package without errors or warnings (no network: its URLs are not fetched).
#   debian_package_test.sh BUILD_DIR SCRATCH_DIR
set -euo pipefail
build=$1
scratch=$2
rm -rf "$scratch"
mkdir -p "$scratch"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch" >"$scratch/cpack.log" 2>&1 ||
    { cat "$scratch/cpack.log"; exit 1; }
deb=$(ls "$scratch"/*.deb)

# Root may run lintian here: the package is only read.
lintian --allow-root --pedantic --fail-on error,warning,pedantic --tag-display-limit 0 "$deb"

dpkg-deb -x "$deb" "$scratch/root"
metainfo=("$scratch"/root/usr/share/metainfo/*.metainfo.xml)
appstreamcli validate --no-net "${metainfo[@]}"
# The description names the desktop entry the package installs.
id=$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "${metainfo[@]}")
test -f "$scratch/root/usr/share/applications/$id" ||
    { echo "the metainfo names $id, which the package lacks"; exit 1; }
rm -rf "$scratch"
