#!/usr/bin/python3
"""The program as a screen reader meets it, through the desktop's accessibility bus (AT-SPI).

Starts radiocps in a virtual X server with a private D-Bus session and a simulated radio on a
pseudo-terminal, then, in English and again in Chinese: every window the menus open is walked and
no control that takes the focus may be without a name (a combo box, whose name on this desktop is
its value, needs a label); the channel table reads a cell with its row and column headers; a read
from the radio announces its phase and its result.

usage: accessibility_bus_test.py BIN_DIR

Exit 77 (skipped) when the tools are missing on a developer's machine. Under CI (CI=true), which
installs them, a missing tool or a bus that does not start is a failure.
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIP = 77
IN_SESSION = "RADIOCPS_A11Y_SESSION"
OVERALL_SECONDS = 150


def give_up(message):
    """Skips on a developer's machine; fails where the tools must be there."""
    if os.environ.get("CI", "").lower() in ("1", "true", "yes"):
        print(f"FAIL: {message}")
        sys.exit(1)
    print(f"SKIPPED: {message}")
    sys.exit(SKIP)


def start_session():
    """Runs this script again inside an X server of its own and a private D-Bus session."""
    for tool in ("Xvfb", "dbus-run-session"):
        if not shutil.which(tool):
            give_up(f"{tool} is missing (tools/setup/install-packages.sh installs it)")
    if not os.path.exists("/usr/libexec/at-spi-bus-launcher"):
        give_up("at-spi2-core is missing (tools/setup/install-packages.sh installs it)")
    # The server picks a free display itself and says which (several may run at once).
    read_end, write_end = os.pipe()
    # In a session of its own: an X server resets on a hang-up, and one sent to the test run's
    # process group (a terminal closing, or the kernel's to a group with a stopped member, as
    # another test stops a simulator) would take the display away from the program.
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
                             "-nolisten", "tcp"], pass_fds=(write_end,),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                            start_new_session=True)
    os.close(write_end)
    try:
        with os.fdopen(read_end) as answer:
            display = answer.readline().strip()
        if not display:
            give_up("the X server did not start")
        env = dict(os.environ, DISPLAY=f":{display}", **{IN_SESSION: "1"})
        command = ["dbus-run-session", "--", sys.executable, os.path.abspath(__file__)] + sys.argv[1:]
        try:
            result = subprocess.run(command, env=env, timeout=OVERALL_SECONDS + 30)
        except subprocess.TimeoutExpired:
            print(f"FAIL: no result after {OVERALL_SECONDS + 30} s")
            sys.exit(1)
        sys.exit(result.returncode)
    finally:
        xvfb.terminate()
        xvfb.wait(10)


if not os.environ.get(IN_SESSION):
    start_session()

try:
    import pyatspi
    from gi.repository import Atspi, GLib
except ImportError as error:
    give_up(f"python3-pyatspi is missing ({error})")

# Roles whose children are items (cells, entries, menu items): the container is checked, the
# items are named by their texts.
CONTAINERS = {"table", "tree table", "tree", "list", "list box", "menu bar", "menu", "popup menu",
              "page tab list"}
ITEMS = {"table cell", "list item", "menu item", "table column header", "table row header",
         "tree item", "check menu item", "radio menu item", "page tab"}
CLOSE_BUTTONS = ("Cancel", "取消", "Close", "关闭", "退出", "OK", "确定")

failures = []


def fail(message):
    failures.append(message)
    print(f"  FAIL: {message}", flush=True)


def pump(seconds):
    """Lets the bus deliver events for a while."""
    end = time.time() + seconds
    context = GLib.MainContext.default()
    while time.time() < end:
        while context.pending():
            context.iteration(False)
        time.sleep(0.02)


def wait_for(what, find, seconds=15):
    end = time.time() + seconds
    while time.time() < end:
        found = find()
        if found:
            return found
        pump(0.05)
    return None


def children(acc):
    try:
        return [c for c in (acc.getChildAtIndex(i) for i in range(acc.childCount)) if c]
    except Exception:
        return []


def role(acc):
    try:
        return acc.getRoleName()
    except Exception:
        return ""


def states(acc):
    try:
        return acc.getState()
    except Exception:
        return None


def labels_of(acc):
    names = []
    try:
        for relation in acc.getRelationSet():
            if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
                for k in range(relation.getNTargets()):
                    target = relation.getTarget(k)
                    if target and target.name.strip():
                        names.append(target.name.strip())
    except Exception:
        pass
    return names


def heard_name(acc):
    """What a screen reader says a control is called; empty when it has no name."""
    if labels_of(acc):
        return labels_of(acc)[0]
    if role(acc) == "combo box":
        return ""  # its name is its value
    return acc.name.strip()


def unnamed_controls(acc, path=""):
    found = []
    r = role(acc)
    st = states(acc)
    here = f"{path}/{r}"
    if st and st.contains(pyatspi.STATE_SHOWING) and st.contains(pyatspi.STATE_FOCUSABLE) \
            and r not in ITEMS and not heard_name(acc):
        found.append(f"{here} (value {acc.name!r})")
    if r in CONTAINERS:
        return found
    for child in children(acc):
        found += unnamed_controls(child, here)
    return found


def find(acc, predicate, depth=0):
    if predicate(acc):
        return acc
    if role(acc) in CONTAINERS - {"menu bar", "menu", "popup menu"} or depth > 40:
        return None
    for child in children(acc):
        hit = find(child, predicate, depth + 1)
        if hit:
            return hit
    return None


def showing_windows(app):
    return [w for w in children(app) if states(w) and states(w).contains(pyatspi.STATE_SHOWING)]


def press(acc):
    """Presses a button or menu item. One that opens a modal window answers only once that
    window closes: the press is not waited for."""
    Atspi.set_timeout(300, 300)
    try:
        acc.queryAction().doAction(0)
    except GLib.Error as error:
        # No reply yet (a modal window opened), or none at all (the window it closed is gone).
        if "reply" not in str(error) and "No such object" not in str(error):
            raise
    finally:
        Atspi.set_timeout(10000, 15000)


def menu_item(app, menu_index, item_index, sub_index=None):
    bar = find(app, lambda a: role(a) == "menu bar")
    menu = children(bar)[menu_index]
    popup = children(menu)[0]
    item = children(popup)[item_index]
    if sub_index is not None:
        item = children(children(item)[0])[sub_index]
    return item


def menu_indices(app, menu_name, item_name):
    bar = find(app, lambda a: role(a) == "menu bar")
    for m, menu in enumerate(children(bar)):
        if menu.name.replace("&", "") != menu_name:
            continue
        for i, item in enumerate(children(children(menu)[0])):
            if item.name.split("\t")[0].replace("(", "").startswith(item_name):
                return m, i
    raise SystemExit(f"FAIL: no menu item {menu_name} > {item_name}")


def caption(acc):
    """A button's text without its mnemonic: "取消(C)" is "取消"."""
    name = acc.name.strip()
    if len(name) > 3 and name[-3] == "(" and name[-1] == ")":
        name = name[:-3]
    return name


def button_named(window, captions):
    return find(window, lambda a: role(a) == "push button" and caption(a) in captions
                and states(a).contains(pyatspi.STATE_SHOWING)
                and states(a).contains(pyatspi.STATE_ENABLED))


def close_window(window):
    for name in CLOSE_BUTTONS:
        button = button_named(window, (name,))
        if button:
            press(button)
            return True
    return False


def open_and_check(app, main, indices, label):
    before = {hash(w) for w in showing_windows(app)}
    press(menu_item(app, *indices))
    window = wait_for(label, lambda: next(
        (w for w in showing_windows(app) if hash(w) not in before and w != main), None))
    if not window:
        fail(f"{label}: no window opened")
        return
    pump(0.1)  # the window fills its lists as it opens
    title = window.name.strip()
    if not title:
        fail(f"{label}: the window has no title")
    for control in unnamed_controls(window):
        fail(f"{label} ({title}): a control without a name: {control}")
    # Windows that open a message of their own over them (a port that is busy) close it first.
    for _ in range(3):
        if close_window(window):
            break
        pump(0.3)
    if not wait_for("closed", lambda: not (states(window) and
                                           states(window).contains(pyatspi.STATE_SHOWING)), 10):
        fail(f"{label}: did not close")


def check_table(app):
    table = find(app, lambda a: role(a) == "table" and a.name == "Channels")
    if not table:
        fail("the channel table has no name 'Channels'")
        return
    cells = table.queryTable()
    row, column = 7, 0
    cell = cells.getAccessibleAt(row, column)
    row_header = cells.getRowHeader(row)
    column_header = cells.getColumnHeader(column)
    heard = (cell.name if cell else None, row_header.name if row_header else None,
             column_header.name if column_header else None)
    print(f"  channel table cell (7, 0) reads {heard}")
    if not heard[1] or not heard[1].startswith("Channel "):
        fail(f"the row header of a channel row reads {heard[1]!r}, not 'Channel N'")
    if heard[2] != "RX Freq":
        fail(f"the first column's header reads {heard[2]!r}, not 'RX Freq'")
    if not cells.getRowHeader(0) or cells.getRowHeader(0).name != "VFO0":
        fail("the first row is not read as VFO0")


def check_read_is_announced(app, main, indices):
    heard = []

    def listen(event):
        try:
            heard.append((role(event.source), event.source.name))
        except Exception:
            pass

    pyatspi.Registry.registerEventListener(listen, "object:property-change:accessible-name")
    press(menu_item(app, *indices))
    result = None
    end = time.time() + 40
    while time.time() < end and not result:
        pump(0.2)
        for window in showing_windows(app):
            if window == main:
                continue
            # The question before a read, and the message after it: OK.
            button = button_named(window, ("OK", "确定"))
            if button:
                press(button)
        # The end as the message that follows the transfer says it.
        result = next((n for r, n in heard if "Complete" in n or "Fail" in n), None)
    pyatspi.Registry.deregisterEventListener(listen, "object:property-change:accessible-name")
    print(f"  the transfer window announced {[n for r, n in heard if r == 'label']}")
    if not any(n.startswith("Reading") for r, n in heard):
        fail("the read's phase was not announced")
    if not result or not result.startswith("Reading Complete!"):
        fail(f"the read's result was announced as {result!r}, not 'Reading Complete!'")
    # A message still open after the read.
    message = wait_for("message", lambda: next(
        (w for w in showing_windows(app) if w != main), None), 1)
    if message:
        close_window(message)
        pump(0.3)


def main_test(bin_dir):
    started = time.time()

    def out_of_time(*_):
        raise SystemExit(f"FAIL: not done after {OVERALL_SECONDS} s")

    signal.signal(signal.SIGALRM, out_of_time)
    signal.alarm(OVERALL_SECONDS)
    work = tempfile.mkdtemp(prefix="radiocps-a11y-")
    program = sim = None
    try:
        folder = os.path.join(work, "bin")
        os.makedirs(folder)
        for name in os.listdir(bin_dir):
            if name in ("radiocps", "radiocps-sim", "Radio.INI") or name.endswith(".dat"):
                shutil.copy(os.path.join(bin_dir, name), folder)
        tty = os.path.join(work, "tty")
        sim = subprocess.Popen([os.path.join(folder, "radiocps-sim"), "--link", tty],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if not wait_for("radio", lambda: os.path.exists(tty), 10):
            raise SystemExit("FAIL: the simulated radio did not start")
        ini = os.path.join(folder, "Radio.INI")
        with open(ini, encoding="utf-8") as f:
            text = f.read()
        with open(ini, "w", encoding="utf-8") as f:
            f.write(text.replace("[Ports]\n", f"[Ports]\n1={tty}\n", 1))
        home = os.path.join(work, "home")
        os.makedirs(home)
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=home + "/.config",
                   XDG_DATA_HOME=home + "/.local/share", XDG_CACHE_HOME=home + "/.cache",
                   QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                   QT_QPA_PLATFORMTHEME="", RADIOCPS_REGISTER=os.path.join(work, "register.sqlite"),
                   # The X keyboard library trips the sanitizers' strict string checks.
                   ASAN_OPTIONS=os.environ.get("ASAN_OPTIONS", "") + ":strict_string_checks=0")
        env.pop(IN_SESSION, None)
        log = open(os.path.join(work, "radiocps.log"), "wb")
        program = subprocess.Popen([os.path.join(folder, "radiocps")], cwd=home, env=env,
                                   stdout=log, stderr=log)

        def the_program():
            if program.poll() is not None:
                raise SystemExit(f"FAIL: the program ended at start ({program.returncode})")
            desktop = pyatspi.Registry.getDesktop(0)
            return next((a for a in children(desktop) if a.name == "radiocps"), None)

        app = wait_for("program", the_program, 30)
        if not app:
            give_up("the program did not appear on the accessibility bus")
        main = wait_for("main window", lambda: next(
            (w for w in showing_windows(app) if role(w) == "frame"), None), 15)
        if not main:
            raise SystemExit("FAIL: no main window")
        print(f"on the bus after {time.time() - started:.1f} s")

        windows = [("Edit", "Optional Features"), ("Edit", "DTMF"), ("Edit", "FSK"),
                   ("Edit", "2-Tone"), ("Edit", "5-Tone"), ("Edit", "Radio"), ("Edit", "AM"),
                   ("Edit", "Embedded Message"), ("Edit", "Batch Edit"),
                   ("Program", "Programming Bench"), ("Program", "Radio History"),
                   ("Setup", "Communication Port"), ("Help", "About")]
        indices = [(f"{m} > {i}", menu_indices(app, m, i)) for m, i in windows]
        read = menu_indices(app, "Program", "Read from Radio")
        setup, language = menu_indices(app, "Setup", "Language")

        for lang in ("English", "Chinese"):
            print(f"{lang}:", flush=True)
            for control in unnamed_controls(main):
                fail(f"{lang} main window: a control without a name: {control}")
            for label, where in indices:
                opened = time.time()
                open_and_check(app, main, where, f"{lang} {label}")
                print(f"  {label}: {time.time() - opened:.1f} s", flush=True)
            if lang == "English":
                check_table(app)
                check_read_is_announced(app, main, read)
                press(menu_item(app, setup, language, 1))  # 中文
                pump(0.5)
        print(f"walked in {time.time() - started:.1f} s")
    finally:
        for process in (program, sim):
            if process and process.poll() is None:
                process.terminate()
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    process.kill()
        if failures or (program and program.returncode not in (None, 0, -signal.SIGTERM)):
            with open(os.path.join(work, "radiocps.log"), errors="replace") as f:
                print("the program said:\n" + f.read()[-3000:])
        shutil.rmtree(work, ignore_errors=True)
    if failures:
        print(f"{len(failures)} failure(s)")
        return 1
    print("accessibility: every window named in both languages")
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 2:
        print(__doc__)
        sys.exit(2)
    sys.exit(main_test(os.path.abspath(sys.argv[1])))
