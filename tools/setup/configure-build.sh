#!/usr/bin/env bash
# Configures (once) and builds the project in build/. Extra arguments go to the build tool.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${RADIOCPS_BUILD_DIR:-$root/build}"
if [ ! -f "$build/CMakeCache.txt" ]; then
    launcher=()
    command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${RADIOCPS_BUILD_TYPE:-RelWithDebInfo}" \
          "${launcher[@]}" ${RADIOCPS_CMAKE_ARGS:-}
fi
cmake --build "$build" --parallel "$(nproc)" "$@"
