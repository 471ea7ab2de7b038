#!/usr/bin/env bash
# Builds every fuzz target with clang's libFuzzer and runs each for its share of SECONDS.
# New corpus entries stay in build-fuzz/; a crash input is left in build-fuzz/artifacts/<target>/
# and should be copied to tests/fuzz/regressions/<target>/ once fixed.
set -euo pipefail
seconds="${1:-60}"
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="${RADIOCPS_FUZZ_BUILD_DIR:-$root/build-fuzz}"
"$root/tools/setup/install-packages.sh" clang libclang-rt-14-dev
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --parallel "$(nproc)"
targets=$(sed -n 's/^set(RADIOCPS_FUZZ_TARGETS \(.*\))$/\1/p' "$here/CMakeLists.txt")
count=$(wc -w <<<"$targets")
share=$(( seconds / count > 0 ? seconds / count : 1 ))
status=0
for t in $targets; do
    corpus="$build/corpus/$t"; artifacts="$build/artifacts/$t"
    mkdir -p "$corpus" "$artifacts"
    # The text imports take files up to 1 MB (and refuse larger ones): inputs may grow that far.
    max_len=()
    case "$t" in json_import|channel_csv) max_len=(-max_len=1048577) ;; esac
    echo "== fuzz_$t for ${share}s"
    if ! "$build/fuzz_$t" -max_total_time="$share" -print_final_stats=1 -artifact_prefix="$artifacts/" \
            "${max_len[@]}" "$corpus" "$here/corpus/$t" 2>"$build/$t.log"; then
        status=1
        echo "fuzz_$t found a failure: see $build/$t.log and $artifacts/"
    fi
    grep -E 'stat::number_of_executed_units|stat::peak_rss_mb' "$build/$t.log" | sed "s/^/fuzz_$t /"
done
exit $status
