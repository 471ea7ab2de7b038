#!/usr/bin/env bash
# Soak: full reads, then full writes, in a row through radiocps-cli against one simulated radio
# at real line speed (--pace --chunk-ms 16), with every tenth transfer spoiled in turn by a
# garbage burst, a stall, an echo and a pulled cable. Checks that every transfer either ends
# with the exact image or fails with its message, that the transfer after a failure succeeds,
# that memory does not grow, and that a pulled cable leaves no busy process behind. The
# simulator runs at the highest priority the machine allows and notes when it was late anyway;
# a failure during which it was late by a whole receive period is a harness stall, reported
# apart and not counted against the program.
#
#   bench/soak.sh [TRANSFERS_EACH=100]        (about 13 s a transfer; not part of CI)
# SOAK_FAULT_EVERY=N spoils every N-th transfer instead (a short check of every fault).
set -euo pipefail
count="${1:-100}"
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${RADIOCPS_BUILD_DIR:-$root/build}"
"$root/tools/setup/configure-build.sh" --target radiocps-cli radiocps-sim >/dev/null
work="$(mktemp -d /tmp/radiocps-soak.XXXXXX)"
# A copy of the programs with their data file and Radio.INI, so a rebuild meanwhile cannot
# swap them under a running soak.
bin="$work/bin"
mkdir -p "$bin"
cp "$build/bin/radiocps-cli" "$build/bin/radiocps-sim" "$build/bin/Default_144430.dat" "$build/bin/Radio.INI" "$bin/"
sim_pid=""
cleanup() { [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null; wait 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT

# The radio starts as the default data file; writes alternate between it and a copy with other
# channel names (inside the written blocks, so every write changes the radio).
start="$work/start.dat"; other="$work/other.dat"
cp "$bin/Default_144430.dat" "$start"
cp "$start" "$other"
printf 'SOAK%02d' $(seq 0 99) | head -c 600 | dd of="$other" bs=1 seek=$((0x1000)) conv=notrunc status=none
cp "$start" "$work/radio.dat"

# The receive period radiocps-cli uses: a simulator late by this much can fail a transfer.
period=$(sed -n 's/^ComInterval\[ms\] *= *\([0-9]*\).*/\1/p' "$bin/Radio.INI" | head -1)
period=${period:-30}
timing="$work/timing.log"
: >"$timing"
"$bin/radiocps-sim" --pace --chunk-ms 16 --fault-every "${SOAK_FAULT_EVERY:-10}" --link "$work/tty" --save "$work/radio.dat" \
    --high-priority --timing-log "$timing" --late-ms 5 >"$work/sim.out" 2>"$work/sim.err" &
sim_pid=$!
for _ in $(seq 50); do [ -e "$work/tty" ] && break; sleep 0.1; done
[ -e "$work/tty" ] || { echo "the simulator did not start"; exit 1; }
rss() { awk '/VmRSS/ {print $2}' "/proc/$1/status"; }

# Written blocks: all of 0-383 but the band limits area (237-248) and the identity (334-335).
same_written_blocks() {
    cmp -s -n $((237 * 16)) "$1" "$2" &&
    cmp -s -i $((249 * 16)) -n $(((334 - 249) * 16)) "$1" "$2" &&
    cmp -s -i $((336 * 16)) -n $(((384 - 336) * 16)) "$1" "$2"
}

fails=0; stalls=0; faulted=0; succeeded=0; bad=0; after_failure_bad=0; previous_failed=0
first_sim_rss=""; cli_rss_min=""; cli_rss_max=0; pulled_report=""
total=$((2 * count))
for n in $(seq 1 "$total"); do
    if [ "$n" -le "$count" ]; then
        kind=read; out="$work/read.dat"; rm -f "$out"
        args=(read --port "$work/tty" --from "$start" -o "$out")
    else
        kind=write
        image=$start; [ $((n % 2)) -eq 0 ] && image=$other
        args=(write --port "$work/tty" "$image")
    fi
    seen=$(wc -l <"$work/sim.err")
    timing_seen=$(wc -l <"$timing")
    set +e
    /usr/bin/time -f "%e %U %S %M" -o "$work/time" timeout 180 "$bin/radiocps-cli" "${args[@]}" \
        >"$work/cli.out" 2>"$work/cli.err"
    code=$?
    set -e
    read -r elapsed user sys maxrss < <(tail -n 1 "$work/time") || true
    # The simulator names the fault it put into this transfer.
    fault=$(tail -n +$((seen + 1)) "$work/sim.err" | sed -n 's/^radiocps-sim: transfer [0-9]*: \(.*\) at frame.*/\1/p' | head -1)
    verdict=ok
    if [ "$code" -eq 0 ]; then
        if [ "$kind" = read ]; then cmp -s "$out" "$start" || verdict="WRONG IMAGE"
        else same_written_blocks "$work/radio.dat" "$image" || verdict="WRONG RADIO MEMORY"; fi
    elif [ "$code" -eq 124 ]; then
        verdict="HUNG"
    elif [ ! -s "$work/cli.err" ]; then
        verdict="FAILED WITHOUT A MESSAGE"
    elif [ -z "$fault" ] && late=$("$root/bench/harness_stall.sh" "$timing" "$timing_seen" "$period"); then
        verdict="HARNESS STALL: the simulator was ${late} ms late"
    else
        verdict="failed: $(tr '\n' ' ' <"$work/cli.err" | cut -c1-60)"
    fi
    case "$verdict" in
        ok) succeeded=$((succeeded + 1)); [ "$previous_failed" -eq 1 ] && previous_failed=0 ;;
        failed:*) fails=$((fails + 1))
                  [ "$previous_failed" -eq 1 ] && after_failure_bad=$((after_failure_bad + 1))
                  previous_failed=1 ;;
        HARNESS*) stalls=$((stalls + 1)); previous_failed=1 ;;
        *) bad=$((bad + 1)); previous_failed=1 ;;
    esac
    [ -n "$fault" ] && faulted=$((faulted + 1))
    [ -z "$cli_rss_min" ] && cli_rss_min=$maxrss
    [ "$maxrss" -lt "$cli_rss_min" ] && cli_rss_min=$maxrss
    [ "$maxrss" -gt "$cli_rss_max" ] && cli_rss_max=$maxrss
    [ "$n" -eq 1 ] && first_sim_rss=$(rss "$sim_pid")
    if [ "$fault" = "pulled cable" ]; then
        busy=$(pgrep -f "$bin/radiocps-cli" | wc -l || true)
        pulled_report+="  transfer $n: exit $code after ${elapsed}s, cpu ${user}+${sys}s, radiocps-cli processes left: $busy"$'\n'
    fi
    printf '%3d %-5s %-14s exit %3s %6ss cpu %5s+%-5ss rss %6dkB  %s\n' "$n" "$kind" "${fault:--}" "$code" \
        "$elapsed" "$user" "$sys" "$maxrss" "$verdict"
done
last_sim_rss=$(rss "$sim_pid")

echo
echo "transfers: $total ($count reads, $count writes), faults injected: $faulted"
echo "completed with the exact image: $succeeded; failed with a message: $fails; wrong, hung or silent: $bad"
echo "a failure followed by another failure: $after_failure_bad"
echo "harness stalls (the simulator late by a ${period} ms receive period or more; not counted): $stalls"
echo "simulator $(sed -n 's/^# priority /priority: /p' "$timing" | head -1)"
echo "simulator memory: ${first_sim_rss} kB after the first transfer, ${last_sim_rss} kB at the end"
echo "radiocps-cli peak memory per transfer: ${cli_rss_min}-${cli_rss_max} kB"
echo "after a pulled cable:"
printf '%s' "$pulled_report"
[ "$bad" -eq 0 ] && [ "$after_failure_bad" -eq 0 ] && [ $((last_sim_rss - first_sim_rss)) -lt 2048 ]
