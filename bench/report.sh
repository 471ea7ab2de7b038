#!/usr/bin/env bash
# Builds in release mode, runs every benchmark program and the clone timings against the
# simulated radio, and prints one table: each figure, its target and whether it is met.
#
#   bench/report.sh            REPORT_READS=N: reads in a row for the false-failure check (20)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${RADIOCPS_RELEASE_DIR:-$root/build-release}"
reads="${REPORT_READS:-20}"
RADIOCPS_BUILD_DIR="$build" RADIOCPS_BUILD_TYPE=Release RADIOCPS_CMAKE_ARGS="-DRADIOCPS_BUILD_TESTS=OFF" \
    "$root/tools/setup/configure-build.sh" >/dev/null
bin="$build/bin"
work="$(mktemp -d /tmp/radiocps-report.XXXXXX)"
sim_pid=""
stop_sim() { if [ -n "$sim_pid" ]; then kill "$sim_pid" 2>/dev/null || true; wait "$sim_pid" 2>/dev/null || true; sim_pid=""; fi; }
trap 'stop_sim; rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen

rows="$work/rows"
: >"$rows"
# row FIGURE VALUE UNIT TARGET(less than, same unit; empty: none)
row() {
    local verdict="no target"
    if [ -n "$4" ]; then
        verdict=$(awk -v v="$2" -v t="$4" 'BEGIN { if (v == "" || v == "-") print "not measured";
                   else if (v + 0 < t + 0) print "met"; else printf "MISSED by %.0f%%", (v / t - 1) * 100 }')
    fi
    printf '%s\t%s\t%s\t%s\t%s\n' "$1" "$2" "$3" "${4:+< $4 $3}" "$verdict" >>"$rows"
}

# Targets of the benchmarks, by name (extended regular expression), in milliseconds.
target_for() {
    case "$1" in
        *RefreshData*|*RefreshAll*) echo 16 ;;
        *BatchApply*) echo 16 ;;
        *MemoryMap_Open*) echo 50 ;;
        *ChannelCsv*|*ConfigurationJson*) echo 5 ;;
        *[Ss]tart[Uu]p*|*ProcessStart*) echo 300 ;;
        *) echo "" ;;
    esac
}

# --- every Google Benchmark program ---
for program in "$bin"/*_bench; do
    [ -x "$program" ] || continue
    # The clone timings are taken below through the command-line tool, as a dealer would run them.
    [ "$(basename "$program")" = clone_bench ] && continue
    "$program" --benchmark_format=csv --benchmark_min_time=0.2 2>/dev/null >"$work/bench.csv" || {
        row "$(basename "$program")" "-" "" "" ; continue; }
    # name,iterations,real_time,cpu_time,time_unit,...
    while IFS=, read -r name _ real _ unit _; do
        name="${name//\"/}"
        case "$unit" in ns) scale=0.000001 ;; us) scale=0.001 ;; ms) scale=1 ;; s) scale=1000 ;; *) continue ;; esac
        ms=$(awk -v r="$real" -v s="$scale" 'BEGIN { printf "%.4f", r * s }')
        row "$(basename "$program") $name" "$ms" ms "$(target_for "$name")"
    done < <(grep -E '^"?BM_|^"?[A-Za-z]' "$work/bench.csv" | grep -v '^name,')
done

# --- clone timings through radiocps-cli against the simulated radio ---
start_sim() {
    stop_sim
    rm -f "$work/tty"
    "$bin/radiocps-sim" "$@" --link "$work/tty" --high-priority --timing-log "$work/timing.log" --late-ms 5 \
        >/dev/null 2>&1 &
    sim_pid=$!
    for _ in $(seq 50); do [ -e "$work/tty" ] && return 0; sleep 0.1; done
    echo "the simulator did not start" >&2
    exit 1
}
seconds_of() {  # runs the command, prints its wall time in seconds or "-" when it failed
    local t0 t1
    t0=$(date +%s.%N)
    if "$@" >/dev/null 2>"$work/cli.err"; then
        t1=$(date +%s.%N)
        awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.2f", b - a }'
    else
        echo "-"
    fi
}
image="$bin/Default_144430.dat"
read_limit=9.62; write_limit=8.14
for mode in pace chunk; do
    if [ "$mode" = pace ]; then start_sim --pace; target=1.3; label="--pace"
    else start_sim --pace --chunk-ms 16; target=2.0; label="--pace --chunk-ms 16"; fi
    r=$(seconds_of "$bin/radiocps-cli" read --port "$work/tty" --from "$image" -o "$work/read.dat")
    w=$(seconds_of "$bin/radiocps-cli" write --port "$work/tty" "$image")
    row "full read, $label (x the 9.62 s wire limit)" \
        "$(awk -v s="$r" -v l="$read_limit" 'BEGIN { if (s == "-") print "-"; else printf "%.2f", s / l }')" x "$target"
    row "full write, $label (x the 8.14 s wire limit)" \
        "$(awk -v s="$w" -v l="$write_limit" 'BEGIN { if (s == "-") print "-"; else printf "%.2f", s / l }')" x "$target"
done
# A failed read during which the simulator was a receive period late is a harness stall.
period=$(sed -n 's/^ComInterval\[ms\] *= *\([0-9]*\).*/\1/p' "$bin/Radio.INI" | head -1)
failures=0; stalls=0
for _ in $(seq "$reads"); do
    seen=$(wc -l <"$work/timing.log")
    if "$bin/radiocps-cli" read --port "$work/tty" --from "$image" -o "$work/read.dat" >/dev/null 2>&1; then
        cmp -s "$work/read.dat" "$image" || failures=$((failures + 1))
    elif "$root/bench/harness_stall.sh" "$work/timing.log" "$seen" "${period:-30}" >/dev/null; then
        stalls=$((stalls + 1))
    else
        failures=$((failures + 1))
    fi
done
stop_sim
printf '%s\t%s\t%s\t%s\t%s\n' "false failures in $reads reads, --pace --chunk-ms 16" "$failures" "" "none" \
    "$([ "$failures" -eq 0 ] && echo met || echo MISSED)" >>"$rows"
printf '%s\t%s\t%s\t%s\t%s\n' "harness stalls in those reads (simulator late; not counted)" "$stalls" "" "" \
    "no target" >>"$rows"

# --- figures asked for that no benchmark on this branch measures yet ---
for wanted in "Start-up:[Ss]tart" "RefreshAll:RefreshAll"; do
    label="${wanted%%:*}"; pattern="${wanted#*:}"
    grep -qE "$pattern" "$rows" || printf '%s\t-\t\t%s\tnot measured (no benchmark on this branch)\n' \
        "$label" "$(target_for "$label") ms" >>"$rows"
done

printf '%-72s %12s %-3s %-12s %s\n' "figure" "value" "" "target" "verdict"
while IFS=$'\t' read -r figure value unit target verdict; do
    printf '%-72s %12s %-3s %-12s %s\n' "$figure" "$value" "$unit" "$target" "$verdict"
done <"$rows"
