#!/usr/bin/env bash
# Random-input stress run: drives build/bin/radiocps on a virtual X display with random clicks
# (left, right, double, in the program's windows and anywhere on the screen), keys and texts,
# and stops at the first crash (process gone with a non-zero status or a signal, a sanitizer
# report) or hang (the program does not answer a window-manager ping for MONKEY_HANG_SECONDS).
#
#   bench/monkey.sh [EVENTS=2000] [SEED=1]      random run
#   MONKEY_REPLAY=LOG bench/monkey.sh           replays the events of a kept log
#
# Every run keeps its event log in MONKEY_KEEP (default /tmp/radiocps-monkey-SEED); a failure
# leaves there events.log (replayable), the program's stderr and, for a hang, a backtrace.
# Each program session gets a fresh copy of the bin folder (its Radio.INI names a simulated radio
# as port 1), its own HOME and working folder under a temporary folder, and its own radiocps-sim.
# File dialogs are answered at once with a path under that folder or Esc; printing has no print
# server to reach (CUPS_SERVER points at a missing socket), so at most a PDF lands in HOME.
# A session the monkey ends through the program's own Exit is restarted and the run goes on.
# RADIOCPS_BUILD_DIR selects the build (e.g. build-asan for an AddressSanitizer build).
set -uo pipefail
events="${1:-2000}"
seed="${2:-1}"
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${RADIOCPS_BUILD_DIR:-$root/build}"
[[ "$build" = /* ]] || build="$root/$build"
keep="${MONKEY_KEEP:-/tmp/radiocps-monkey-$seed}"
hang_seconds="${MONKEY_HANG_SECONDS:-8}"
replay="${MONKEY_REPLAY:-}"
[ -n "$replay" ] && replay="$(realpath "$replay")"

if [ -z "${MONKEY_IN_XVFB:-}" ]; then
    for tool in xvfb-run xdotool cc; do
        command -v "$tool" >/dev/null || { echo "monkey: needs $tool"; exit 2; }
    done
    [ -x "$build/bin/radiocps" ] && [ -x "$build/bin/radiocps-sim" ] ||
        { echo "monkey: build radiocps and radiocps-sim first (tools/setup/configure-build.sh)"; exit 2; }
    export MONKEY_IN_XVFB=1
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

work="$(mktemp -d /tmp/radiocps-monkey.XXXXXX)"
mkdir -p "$keep"
rm -f "$keep"/events.log "$keep"/failure.txt
app_pid=""; sim_pid=""; main_win=""; session=0; ws=""; dialog=""; dialog_win=""
cleanup() {
    [ -n "$app_pid" ] && kill -9 "$app_pid" 2>/dev/null
    [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
cc -O1 -o "$work/monkey_ping" "$root/bench/monkey_ping.c" -lX11 || { echo "monkey: cannot build the ping probe"; exit 2; }
RANDOM=$seed
# Random choices stay in this shell (no $(...)), so a seed always gives the same run.
pick() { local -n list=$1; picked="${list[RANDOM % ${#list[@]}]}"; }

keys=(Return Escape Tab shift+Tab Up Down Left Right Delete BackSpace space Home End Prior Next
      ctrl+z ctrl+y ctrl+c ctrl+v ctrl+x ctrl+a alt+Up alt+Down shift+Down shift+Up ctrl+Home
      ctrl+End F1 F2 F3 F4 F5 F6 F7 F8 F9 F10 F11 F12 Menu alt+f alt+e alt+p alt+s alt+v alt+h
      alt+w alt+o alt+t ctrl+s ctrl+o ctrl+n ctrl+p ctrl+e ctrl+r ctrl+w ctrl+f ctrl+d ctrl+i
      0 1 2 3 4 5 6 7 8 9 a b c d e f x y z A Z minus period plus)
texts=("145.125" "136" "174.0000" "400.5" "0" "-5" "99999999" "1e9" "12.34567" "abcdefghijklmnop"
       "信道一" "中文名称很长的名字" "测试" "CH 01" "ÄÖÜ é" "%s%n%d" "<b>x</b>" "\\x00" "  "
       "88.5" "D023N" "254.1" "67" "1234567890123456789012345678901234567890" "A1-B2_C3" "、。")

# Windows of the program that are on the screen, with their titles.
windows() { xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null; }

start_session() {
    session=$((session + 1))
    local s="$work/s$session"
    mkdir -p "$s/home" "$s/files"
    cp -r "$build/bin" "$s/bin"
    # Files for the program's open dialogs: one good, some damaged.
    cp "$s/bin/Default_144430.dat" "$s/files/good.dat"
    : >"$s/files/empty.dat"
    head -c 1234 /dev/urandom >"$s/files/junk.dat"
    head -c 2000 "$s/bin/Default_144430.dat" >"$s/files/short.dat"
    printf 'No,Name,RX\n1,"x,2\n\xff\xfe,,,,\n' >"$s/files/broken.csv"
    printf '{"channels": [1, {"name": null}], "x": [' >"$s/files/broken.json"
    printf '[]' >"$s/files/array.json"
    "$s/bin/radiocps-sim" --link "$s/tty" >"$s/sim.out" 2>"$s/sim.err" &
    sim_pid=$!
    for _ in $(seq 50); do [ -e "$s/tty" ] && break; sleep 0.1; done
    sed -i "/^\[Ports\]/a 1=$s/tty" "$s/bin/Radio.INI"
    (cd "$s/home" && HOME="$s/home" XDG_CONFIG_HOME="$s/home/.config" XDG_DATA_HOME="$s/home/.local/share" \
        XDG_CACHE_HOME="$s/home/.cache" TMPDIR="$s/home" CUPS_SERVER="$s/no-print-server" \
        QT_QPA_PLATFORMTHEME="" XDG_CURRENT_DESKTOP="" \
        ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}" \
        UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}" \
        exec "$s/bin/radiocps" >"$s/app.out" 2>"$s/app.err") &
    app_pid=$!
    main_win=""
    for _ in $(seq 300); do
        main_win="$(windows | head -1)"
        [ -n "$main_win" ] && break
        kill -0 "$app_pid" 2>/dev/null || break
        sleep 0.1
    done
    echo "session $session" >>"$keep/events.log"
    session_dir="$s"
}

end_session() {
    [ -n "$app_pid" ] && kill -9 "$app_pid" 2>/dev/null
    [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null
    wait "$app_pid" "$sim_pid" 2>/dev/null
    app_pid=""; sim_pid=""
}

fail() {
    local kind="$1" detail="$2"
    {
        echo "monkey: $kind after event $event_no (seed $seed, session $session): $detail"
        echo "replay: MONKEY_REPLAY=$keep/failure-events.log $0"
    } | tee "$keep/failure.txt"
    # The failing session's events alone: a replay starts a fresh program as that session did.
    awk '/^session /{buf=""} {buf=buf $0 "\n"} END{printf "%s", buf}' "$keep/events.log" >"$keep/failure-events.log"
    cp "$session_dir/app.err" "$keep/app.err" 2>/dev/null
    end_session
    exit 1
}

sanitizer_report() { grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:|SUMMARY: UndefinedBehaviorSanitizer' "$session_dir/app.err"; }

# Checks that the program still runs and answers; restarts it after a clean exit.
check() {
    if ! kill -0 "$app_pid" 2>/dev/null; then
        wait "$app_pid"; local status=$?
        app_pid=""
        sanitizer_report && fail crash "sanitizer report (see app.err)"
        [ "$status" -ne 0 ] && fail crash "exit status $status"
        echo "exit 0" >>"$keep/events.log"
        end_session
        start_session
        return
    fi
    local waited=0
    until "$work/monkey_ping" "$main_win" 1000; do
        kill -0 "$app_pid" 2>/dev/null || { check; return; }
        waited=$((waited + 1))
        if [ "$waited" -ge "$hang_seconds" ]; then
            grep -E '^State' "/proc/$app_pid/status" >"$keep/hang.txt" 2>/dev/null
            command -v gdb >/dev/null &&
                timeout 60 gdb -p "$app_pid" -batch -ex "thread apply all bt" >>"$keep/hang.txt" 2>&1
            fail hang "no answer for $hang_seconds s (see hang.txt)"
        fi
    done
    sanitizer_report && fail crash "sanitizer report (see app.err)"
}

file_dialog_rounds=0
# The last file or print dialog on the screen: window in $dialog_win, title in $dialog.
find_dialog() {
    local w title
    dialog=""; dialog_win=""
    for w in $ws; do
        [ "$w" = "$main_win" ] && continue
        title="$(xdotool getwindowname "$w" 2>/dev/null)"
        case "$title" in
            Open|"Save As"|Save|Print*|Export*|打开*|保存*|另存为*|打印*|导出*) dialog="$title"; dialog_win="$w" ;;
        esac
    done
}

# The next event, into $line: answers a file or print dialog at once, otherwise something random.
next_event() {
    ws="$(windows)"
    find_dialog
    if [ -n "$dialog" ]; then
        file_dialog_rounds=$((file_dialog_rounds + 1))
        [ "$file_dialog_rounds" -gt 30 ] && fail "stuck dialog" "\"$dialog\" stays open after 30 answers"
        if [ $((RANDOM % 5)) -lt 2 ] && [ "$file_dialog_rounds" -lt 4 ] && [[ "$dialog" != Print* ]]; then
            local files=(good.dat empty.dat junk.dat short.dat broken.csv broken.json array.json
                         "out$RANDOM.dat" "out$RANDOM.csv" "out$RANDOM.json" "out$RANDOM.pdf")
            pick files
            line="path $session_dir/files/$picked"
        else
            line="dialog-key Escape"
        fi
        return
    fi
    file_dialog_rounds=0
    local r=$((RANDOM % 100))
    if [ "$r" -lt 45 ] || [ "$r" -ge 95 ]; then
        local x y width=1280 height=1024 left=0 top=0
        if [ "$r" -lt 45 ] && [ -n "$ws" ]; then
            local list=($ws) geometry target
            target="${list[RANDOM % ${#list[@]}]}"
            geometry="$(xdotool getwindowgeometry --shell "$target" 2>/dev/null | grep -E '^(X|Y|WIDTH|HEIGHT)=[0-9-]+$')"
            local X="" Y="" WIDTH="" HEIGHT=""
            eval "$geometry"
            left=$X; top=$Y; width=$WIDTH; height=$HEIGHT
            [ -n "$width" ] && [ "$width" -gt 0 ] && [ "$height" -gt 0 ] || { width=1280; height=1024; left=0; top=0; }
            # The main window's menus, tool bar and side panel lead to everything else: aim there
            # more often than their share of its area.
            if [ "$target" = "$main_win" ]; then
                case $((RANDOM % 5)) in
                    0) height=$((height < 80 ? height : 80)) ;;
                    1) width=$((width / 5)) ;;
                esac
            fi
        fi
        x=$((left + RANDOM % width)); y=$((top + RANDOM % height))
        local b=$((RANDOM % 10))
        if [ "$b" -lt 7 ]; then line="click $x $y 1 1"
        elif [ "$b" -lt 9 ]; then line="click $x $y 3 1"
        else line="click $x $y 1 2"; fi
    elif [ "$r" -lt 85 ]; then
        pick keys; line="key $picked"
    else
        pick texts; line="type $picked"
    fi
}

perform() {
    local verb="${1%% *}" rest="${1#* }"
    case "$verb" in
        click) set -- $rest; xdotool mousemove "$1" "$2" click --repeat "$4" --delay 40 "$3" ;;
        key) xdotool key --clearmodifiers "$rest" ;;
        type) xdotool type --delay 8 -- "$rest" ;;
        # Keys for a file or print dialog go to it: without a window manager, X gives the
        # keyboard to whatever window the program or the pointer left it with.
        path | dialog-key)
            ws="$(windows)"; find_dialog
            if [ -n "$dialog_win" ]; then
                xdotool windowfocus "$dialog_win"; sleep 0.05
            fi
            if [ "$verb" = path ]; then
                xdotool key ctrl+a; xdotool type --delay 4 -- "$rest"; xdotool key Return
            else
                xdotool key --clearmodifiers "$rest"
            fi ;;
        *) ;;
    esac 2>/dev/null
}

if [ -n "$replay" ]; then
    mapfile -t script < <(grep -E '^[0-9]+ ' "$replay" | cut -d' ' -f2-)
    events=${#script[@]}
fi
start_session
for ((event_no = 1; event_no <= events; event_no++)); do
    if [ -n "$replay" ]; then
        line="${script[event_no - 1]}"
        # A path into an earlier session's folder is a path into this one's.
        line="$(sed -E "s#/tmp/radiocps-monkey\.[^/]+/s[0-9]+/#$session_dir/#" <<<"$line")"
    else
        next_event
    fi
    echo "$event_no $line" >>"$keep/events.log"
    perform "$line"
    sleep 0.03
    check
    [ $((event_no % 500)) -eq 0 ] && echo "monkey: $event_no events, session $session"
done
echo "monkey: $events events (seed $seed, $session sessions), no crash and no hang"
