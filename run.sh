#!/usr/bin/env bash
# Installs what is missing, builds, and starts radiocps.
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
"$root/tools/setup/install-packages.sh"
# Only what it starts: the program, the command line and the simulator (./test.sh builds the rest).
"$root/tools/setup/configure-build.sh" --target radiocps radiocps-cli radiocps-sim
bin="${RADIOCPS_BUILD_DIR:-$root/build}/bin"
if [ -x "$bin/radiocps" ]; then
    exec "$bin/radiocps" "$@"
fi
exec "$bin/radiocps-cli" --help
