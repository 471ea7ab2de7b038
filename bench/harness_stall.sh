#!/usr/bin/env bash
# Tells a harness stall from a program failure: did the simulated radio note, in its timing
# log (radiocps-sim --timing-log), that it was late by a whole receive period or more since
# line FROM? A real radio is never late, so such a transfer failed because the machine held the
# simulator back, not because of the program.
#
#   bench/harness_stall.sh TIMING_LOG FROM_LINE PERIOD_MS
# Prints the worst lateness in ms and exits 0 when it was a stall; exits 1 otherwise.
set -euo pipefail
log="$1"; from="$2"; period="$3"
[ -f "$log" ] || exit 1
tail -n +"$((from + 1))" "$log" |
    awk -v p="$period" '$1 == "late" && $2 + 0 > worst { worst = $2 + 0 }
                        END { if (worst >= p) { print worst; exit 0 } exit 1 }'
