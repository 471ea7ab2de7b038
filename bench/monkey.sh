#!/usr/bin/env bash
# Random-input stress run: drives build/bin/radiocps on a virtual X display with random clicks
# (left, right, double, in the program's windows and anywhere on the screen), keys and texts,
# menu commands (by their accelerator keys and by clicks on the items), and texts put on the
# clipboard from outside (channel rows, spreadsheet rows, the program's own channels, junk),
# and stops at the first crash (process gone with a non-zero status or a signal, a sanitizer
# report) or hang (the program does not answer a window-manager ping for MONKEY_HANG_SECONDS).
#
#   bench/monkey.sh [EVENTS=2000] [SEED=1]      random run
#   MONKEY_REPLAY=LOG bench/monkey.sh           replays the events of a kept log
#   MONKEY_TRACE=1 ...                          prints the windows open after each event
#
# Every run keeps its event log in MONKEY_KEEP (default /tmp/radiocps-monkey-SEED); a failure
# leaves there events.log (replayable), the program's stderr and, for a hang, a backtrace.
# Each program session gets a fresh copy of the bin folder (its Radio.INI names a simulated radio
# as port 1), its own HOME and working folder under a temporary folder, and its own radiocps-sim.
# File dialogs are answered at once with a path under that folder (data files, channel lists
# and configurations that are good, damaged, too deep, too big or missing; the backups folder
# beside Radio.INI holds backups) or Esc; printing has no print server to reach (CUPS_SERVER
# points at a missing socket), so at most a PDF lands in HOME.
# A session the monkey ends through the program's own Exit is restarted and the run goes on.
# RADIOCPS_BUILD_DIR selects the build (e.g. build-asan for an AddressSanitizer build); the
# sanitizers run with the options of the sanitizer suite, leaks checked at every clean exit,
# except strict string checks: the X keyboard library trips them as the program connects.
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
    for tool in xvfb-run xdotool xclip cc; do
        command -v "$tool" >/dev/null || { echo "monkey: needs $tool"; exit 2; }
    done
    for program in radiocps radiocps-sim radiocps-cli; do
        [ -x "$build/bin/$program" ] ||
            { echo "monkey: build radiocps, radiocps-sim and radiocps-cli first (tools/setup/configure-build.sh)"; exit 2; }
    done
    export MONKEY_IN_XVFB=1
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

work="$(mktemp -d /tmp/radiocps-monkey.XXXXXX)"
mkdir -p "$keep"
rm -f "$keep"/events.log "$keep"/failure.txt
app_pid=""; sim_pid=""; main_win=""; session=0; ws=""; dialog=""; dialog_win=""; last_popup=""
cleanup() {
    [ -n "$app_pid" ] && kill -9 "$app_pid" 2>/dev/null
    [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
for probe in monkey_ping monkey_windows; do
    cc -O1 -o "$work/$probe" "$root/bench/$probe.c" -lX11 || { echo "monkey: cannot build $probe"; exit 2; }
done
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

# The menus as the program lays them out ("-" a separator, ">" a submenu, named by the array
# "menu_<item>"), each with the key that opens it. Keep in step with app/tool_layout.cpp: a
# click on an item is aimed by the item's place in its menu.
menu_names=(File Edit Program View Setup Help)
declare -A menu_key=([File]=alt+f [Edit]=alt+e [Program]=alt+p [View]=alt+v [Setup]=alt+s [Help]=alt+h)
menu_File=("New" "Open…" "Open Backup…" ">Recent" "Compare With…" "Save…" - ">Import" ">Export" -
           "Print…" "Print Preview" "Export PDF…" - "Exit")
menu_Recent=("A recent file")  # the files change: any row of them will do
menu_Import=("Channels (CSV)…" "Configuration (JSON)…")
menu_Export=("Channels (CSV)…" "Configuration (JSON)…")
menu_Edit=("Undo" "Redo" - "Cut" "Copy" "Paste" "Delete Channels" - "Insert Empty Channel"
           "Remove Channels" "Move Up" "Move Down" "Sort by RX Freq" - "Channel Information"
           "Optional Features…" - "DTMF…" "FSK…" "2-Tone…" "5-Tone…" - "Radio…" "AM…"
           "Embedded Message…" - "Batch Edit…")
menu_Program=("Read from Radio" "Write to Radio" "Verify with Radio" - "Programming Bench…"
              "Radio History…")
menu_View=("Navigation Tree" "Tool Bar" "Status Bar")
menu_Setup=("Communication Port…" ">Language" "Verify after writing" "Back up the radio before writing")
menu_Language=("English" "中文")
menu_Help=("About…")
# Items reached by their accelerator letter once their menu is open.
declare -A menu_letters=([File]="n o b f w s i e p v d x" [Edit]="u t y p l i m v w s c o d r e b"
                         [Program]="r w v b h" [View]="t b s" [Setup]="c l v b" [Help]="a")

# Texts put on the clipboard by another program, by kind (the same bytes in every run).
clip_kinds=(rows sheet own own-broken junk chinese many empty)
clip_text() {
    case "$1" in
        rows) printf 'CH\tRX Freq\tTX Freq\tDecode\tEncode\tW/N\tName\n5\t145.50000\t145.50000\t67.0\tNone\tWide\tALPHA\n6\t435.12500\t440.12500\tD023N\tD023N\tNarrow\tBETA\n7\t\t\t\t\t\t\n' ;;
        sheet) printf '"146.52"\t"146.52"\r\n150.0000\t\tNone\r\n1e9\t-5\r\n\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\n' ;;
        own) printf 'radiocps-channels 1\n'
             head -c 48 "$session_dir/files/good.dat" | od -An -v -tx1 | tr -d ' \n' | fold -w 32 |
                 while read -r record; do echo "$record 414243444546 11"; done ;;
        own-broken) printf 'radiocps-channels 1\n0011 zz 2\n' ;;
        junk) junk_bytes 700 2 ;;
        chinese) printf '信道一\t中文名称很长的名字\n测试\t、。\n' ;;
        many) for n in $(seq 0 230); do printf '%d\t%s\t%s\tNone\tNone\tWide\n' "$n" 146.52 146.52; done ;;
        empty) ;;
    esac
}

# Windows of the program that are on the screen, with their titles.
# The program's windows on the screen, bottom to top: their ids into $ws (one a line), and
# window_geometry[ID]="X Y WIDTH HEIGHT" and window_title[ID].
declare -A window_geometry window_title
scan_windows() {
    local id x y width height title
    window_geometry=(); window_title=(); ws=""
    while read -r id x y width height title; do
        window_geometry[$id]="$x $y $width $height"
        window_title[$id]="$title"
        ws+="$id"$'\n'
    done < <("$work/monkey_windows" "$app_pid" 2>/dev/null)
}

# Bytes that are the same in every run, for the junk files and clipboard texts.
junk_bytes() { LC_ALL=C awk -v n="$1" -v seed="$2" 'BEGIN { srand(seed); for (i = 0; i < n; i++) printf "%c", int(rand() * 256) }'; }

# Files for the program's open dialogs: good ones, damaged ones, and ones at the limits.
make_files() {
    local files="$1" bin="$2" cli="$2/radiocps-cli"
    cp "$bin/Default_144430.dat" "$files/good.dat"
    : >"$files/empty.dat"
    junk_bytes 1234 1 >"$files/junk.dat"
    head -c 2000 "$bin/Default_144430.dat" >"$files/short.dat"
    ASAN_OPTIONS=detect_leaks=0 "$cli" csv-export "$files/good.dat" -o "$files/good.csv" 2>/dev/null
    ASAN_OPTIONS=detect_leaks=0 "$cli" export "$files/good.dat" >"$files/good.json" 2>/dev/null
    printf 'No,Name,RX\n1,"x,2\n\xff\xfe,,,,\n' >"$files/broken.csv"
    printf 'Location,Name,Frequency\n7,信道七,145.5\n8,中文名称很长,435.1\n9,,\n300,x,150\n' >"$files/chinese.csv"
    # Lists of other layouts, and one of no layout: the import's preview, its placement and near
    # choices, and the window that maps a header's columns.
    printf 'CALLSIGN,DOWNLINK_FREQUENCY,UPLINK_FREQUENCY,OFFSET,UPLINK_CTCSS,DOWNLINK_CTCSS,NEAR_CITY,LATITUDE,LONGITUDE\nW1ABC,146.940,146.340,-,100.0,,Springfield,42.10,-72.59\nKB2XYZ,444.100,449.100,+,131.8,131.8,Hartford,41.77,-72.67\nAIR,118.1,118.1,s,,,Airport,,\n' >"$files/directory.csv"
    printf 'Channel #\tName\tRx freq\tTx freq\tRx tone\tTx tone\n198\tYard\t464.55\t469.55\tD023N\t023N\n199\tGate\t462.5625\t\tOff\t\n' >"$files/dealer.csv"
    printf 'Kanal;Freq;Ton;Rufname\n5;145,5;88,5;Club\n6;438,0;D023N;Relais\n' >"$files/unknown.csv"
    # Over the 1 MB an import takes.
    { echo "Location,Name,Frequency"; yes "1,ABCDEF,145.50000" | head -n 60000; } >"$files/big.csv"
    printf '{"channels": [1, {"name": null}], "x": [' >"$files/broken.json"
    printf '[]' >"$files/array.json"
    printf '{"channels": [{"channel": 7, "rxFreq": "145.50000", "name": "PART"}], "dtmf": {}}' >"$files/partial.json"
    # Nesting far deeper than any configuration: must be refused, not overflow the stack.
    { printf '{"channels": '; printf '%.0s[' $(seq 60000); printf '%.0s]' $(seq 60000); printf '}'; } >"$files/deep.json"
}

# Backups as the program names them, beside its settings file: whole ones and a cut one.
make_backups() {
    local backups="$1" image="$2"
    mkdir -p "$backups"
    cp "$image" "$backups/20240102-030405-136-174+400-470-noesn.dat"
    cp "$image" "$backups/20240102-030405-136-174+400-470-noesn-2.dat"
    cp "$image" "$backups/20250607-080910-400-470-ESN_123.dat"
    head -c 4096 "$image" >"$backups/20250101-000000-136-174-cut.dat"
    echo "not a backup" >"$backups/notes.txt"
}

start_session() {
    session=$((session + 1))
    local s="$work/s$session"
    mkdir -p "$s/home" "$s/files"
    cp -r "$build/bin" "$s/bin"
    rm -rf "$s/bin/backups"
    make_files "$s/files" "$s/bin"
    make_backups "$s/bin/backups" "$s/files/good.dat"
    "$s/bin/radiocps-sim" --link "$s/tty" >"$s/sim.out" 2>"$s/sim.err" &
    sim_pid=$!
    for _ in $(seq 50); do [ -e "$s/tty" ] && break; sleep 0.1; done
    sed -i "/^\[Ports\]/a 1=$s/tty" "$s/bin/Radio.INI"
    (cd "$s/home" && HOME="$s/home" XDG_CONFIG_HOME="$s/home/.config" XDG_DATA_HOME="$s/home/.local/share" \
        XDG_CACHE_HOME="$s/home/.cache" TMPDIR="$s/home" CUPS_SERVER="$s/no-print-server" \
        QT_QPA_PLATFORMTHEME="" XDG_CURRENT_DESKTOP="" \
        ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1}" \
        LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$root/.ci/lsan.supp:print_suppressions=0}" \
        UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}" \
        exec "$s/bin/radiocps" >"$s/app.out" 2>"$s/app.err") &
    app_pid=$!
    main_win=""
    for _ in $(seq 300); do
        scan_windows
        main_win="${ws%%$'\n'*}"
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
        title="${window_title[$w]}"
        case "$title" in
            # The print preview is a window to click in like the others.
            Open|"Save As"|Save|Print|Print\ Setup|Export*|打开*|保存*|另存为*|打印|导出*) dialog="$title"; dialog_win="$w" ;;
        esac
    done
}

# A command by the keyboard: the menu's Alt key, then an item's letter or arrows and Return.
menu_event() {
    pick menu_names
    local m="$picked" keys="${menu_key[$picked]}" i n
    if [ $((RANDOM % 2)) -eq 0 ]; then
        local letters=(${menu_letters[$m]})
        pick letters
        keys+=" $picked"
        # Recent Files, Import, Export and Language open a submenu: take one of its items.
        case "$m:$picked" in
            File:f | File:i | File:e | Setup:l) [ $((RANDOM % 2)) -eq 0 ] && keys+=" Down"; keys+=" Return" ;;
        esac
    else
        n=$((RANDOM % 8))
        for ((i = 0; i < n; i++)); do keys+=" Down"; done
        [ $((RANDOM % 4)) -eq 0 ] && keys+=" Right Down"
        keys+=" Return"
    fi
    line="menu $keys"
}

# A command by the mouse: "menuclick MENU|ITEM" or "menuclick MENU|SUBMENU|ITEM".
menuclick_event() {
    pick menu_names
    local m="$picked" item
    local -n items="menu_$m"
    while item="${items[RANDOM % ${#items[@]}]}"; [ "$item" = - ]; do :; done
    if [[ "$item" == ">"* ]]; then
        local -n sub="menu_${item#>}"
        line="menuclick $m|${item#>}|${sub[RANDOM % ${#sub[@]}]}"
    else
        line="menuclick $m|$item"
    fi
}

# Clicks the item of an open popup menu: the popup is the program's window that is not in
# $1, the items those of the array named $2. Rows are aimed by the menu's height: items of
# equal height, separators 2 pixels, as the program's style draws them.
click_menu_item() {
    local before="$1" text="$3" popup="" w try
    local -n entries="$2"
    for try in 1 2 3 4 5 6 7 8 9 10; do
        sleep 0.05
        scan_windows
        for w in $ws; do grep -qx "$w" <<<"$before" || popup="$w"; done
        [ -n "$popup" ] && break
    done
    [ -n "$popup" ] || return 1
    last_popup="$popup"
    local X Y WIDTH HEIGHT
    read -r X Y WIDTH HEIGHT <<<"${window_geometry[$popup]}"
    [ -n "$HEIGHT" ] || return 1
    local items=0 separators=0 place=-1 separators_before=0 e
    for e in "${entries[@]}"; do
        if [ "$e" = - ]; then
            separators=$((separators + 1))
        else
            if [ "$place" -lt 0 ] && { [ "$e" = "$text" ] || [ "$e" = ">$text" ]; }; then
                place=$items; separators_before=$separators
            fi
            items=$((items + 1))
        fi
    done
    [ "$place" -ge 0 ] || return 1
    local row=$(((HEIGHT - 2 * separators) * 100 / items))
    local y=$((Y + (place * row + row / 2) / 100 + 2 * separators_before))
    xdotool mousemove "$((X + WIDTH / 3))" "$y" click 1
}

# The next event, into $line: answers a file or print dialog at once, otherwise something random.
next_event() {
    scan_windows
    find_dialog
    if [ -n "$dialog" ]; then
        file_dialog_rounds=$((file_dialog_rounds + 1))
        [ "$file_dialog_rounds" -gt 30 ] && fail "stuck dialog" "\"$dialog\" stays open after 30 answers"
        # Most dialogs get a file: the paths behind them are what the run is after.
        if [ $((RANDOM % 5)) -lt 4 ] && [ "$file_dialog_rounds" -lt 4 ] && [[ "$dialog" != Print* ]]; then
            local files=(good.dat empty.dat junk.dat short.dat good.csv broken.csv chinese.csv big.csv
                         directory.csv dealer.csv unknown.csv
                         good.json broken.json array.json partial.json deep.json missing.csv
                         missing.json no-folder/x.json "out$RANDOM.dat" "out$RANDOM.csv"
                         "out$RANDOM.json" "out$RANDOM.pdf")
            local backups=(20240102-030405-136-174+400-470-noesn.dat
                           20240102-030405-136-174+400-470-noesn-2.dat
                           20250607-080910-400-470-ESN_123.dat 20250101-000000-136-174-cut.dat
                           notes.txt)
            case $((RANDOM % 6)) in
                0) pick backups; line="path $session_dir/bin/backups/$picked" ;;
                1) pick backups; line="path $picked" ;;  # a name in the folder the dialog shows
                *) pick files; line="path $session_dir/files/$picked" ;;
            esac
        else
            line="dialog-key Escape"
        fi
        return
    fi
    file_dialog_rounds=0
    local r=$((RANDOM % 100))
    if [ "$r" -lt 35 ] || [ "$r" -ge 95 ]; then
        local x y width=1280 height=1024 left=0 top=0
        if [ "$r" -lt 35 ] && [ -n "$ws" ]; then
            local list=($ws) geometry target
            target="${list[RANDOM % ${#list[@]}]}"
            local X="" Y="" WIDTH="" HEIGHT=""
            read -r X Y WIDTH HEIGHT <<<"${window_geometry[$target]}"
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
    elif [ "$r" -lt 45 ]; then
        menu_event
    elif [ "$r" -lt 53 ]; then
        menuclick_event
    elif [ "$r" -lt 57 ]; then
        pick clip_kinds; line="clip $picked"
    elif [ "$r" -lt 85 ]; then
        pick keys; line="key $picked"
    else
        pick texts; line="type $picked"
    fi
}

# Menu keys go to the program, as they do for a user working in it: without a window manager
# a closed dialog leaves the keyboard to no window. An open dialog keeps it.
focus_program() {
    local w target="$main_win"
    scan_windows
    for w in $ws; do [ "$w" != "$main_win" ] && target="$w"; done
    [ -n "$target" ] && xdotool windowfocus "$target" && sleep 0.05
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
            scan_windows; find_dialog
            if [ -n "$dialog_win" ]; then
                xdotool windowfocus "$dialog_win"; sleep 0.05
            fi
            if [ "$verb" = path ]; then
                xdotool key ctrl+a; xdotool type --delay 4 -- "$rest"; xdotool key Return
            else
                xdotool key --clearmodifiers "$rest"
            fi ;;
        menu)
            focus_program
            for k in $rest; do xdotool key --clearmodifiers "$k"; sleep 0.05; done ;;
        menuclick)
            local m item subitem before
            IFS='|' read -r m item subitem <<<"$rest"
            focus_program
            before="$ws"
            xdotool key --clearmodifiers "${menu_key[$m]}"
            click_menu_item "$before" "menu_$m" "$item" || return 0
            # The submenu opens beside its item: the popup that is neither the main window nor
            # the menu.
            [ -n "$subitem" ] &&
                { click_menu_item "$before"$'\n'"$last_popup" "menu_$item" "$subitem" || xdotool key Escape Escape; } ;;
        clip)
            local type=UTF8_STRING
            [[ "$rest" == own* ]] && type=application/x-radiocps-channels
            clip_text "$rest" >"$work/clip"
            xclip -selection clipboard -t "$type" -i "$work/clip" >/dev/null 2>&1
            sleep 0.05
            xdotool key --clearmodifiers ctrl+v ;;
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
    if [ -n "${MONKEY_TRACE:-}" ]; then  # which windows each event left open
        scan_windows
        for w in $ws; do printf '%s | ' "${window_title[$w]}"; done
        echo
    fi
    [ $((event_no % 500)) -eq 0 ] && echo "monkey: $event_no events, session $session"
done
echo "monkey: $events events (seed $seed, $session sessions), no crash and no hang"
