#!/usr/bin/env python3
"""radiocps-cli's help, manual page and bash completion, as installed, agree.

Installs the build into a scratch folder and checks, for every command the installed program
lists: `COMMAND --help` works and its options are in the command's part of the manual page
(as `man -l` shows it) and are offered by the completion, with the values, files and ports
each option takes.

    cli_docs_test.py BUILD_DIR STAGE_DIR
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

BUILD, STAGE = sys.argv[1], sys.argv[2]
PREFIX = os.path.join(STAGE, "usr")
CLI = os.path.join(PREFIX, "bin", "radiocps-cli")
MANUAL = os.path.join(PREFIX, "share", "man", "man1", "radiocps-cli.1.gz")
COMPLETION = os.path.join(PREFIX, "share", "bash-completion", "completions", "radiocps-cli")


def install():
    shutil.rmtree(STAGE, ignore_errors=True)
    subprocess.run(["cmake", "--install", BUILD, "--prefix", "/usr"], check=True,
                   stdout=subprocess.DEVNULL, env=dict(os.environ, DESTDIR=STAGE))


def run(*args):
    return subprocess.run([CLI, *args], capture_output=True, text=True)


def listed_commands():
    text = run("--help").stdout
    body = text.split("commands:\n", 1)[1]
    names = [re.match(r"^  (\S+)", line) for line in body.splitlines()]
    return [name.group(1) for name in names if name and name.group(1) != "--help"]


def help_options(command):
    """The option spellings of `command --help`, e.g. ["-o", "--output", "--lang"]."""
    text = run(command, "--help").stdout
    if "options:\n" not in text:
        return []
    section = text.split("options:\n", 1)[1].split("\n\n", 1)[0]
    names = []
    for line in section.splitlines():
        match = re.match(r"^  (-[^\s,]+)(?:, (-[^\s,]+))?", line)
        if match:
            names += [name for name in match.groups() if name]
    return names


def manual_text():
    shown = subprocess.run(["man", "-l", MANUAL], capture_output=True, text=True, check=True,
                           env=dict(os.environ, MANWIDTH="200", MAN_KEEP_FORMATTING="",
                                    PAGER="cat"))
    return subprocess.run(["col", "-b"], input=shown.stdout, capture_output=True, text=True,
                          check=True).stdout


def manual_parts(text, section):
    """The subsections of one section of the page, by name."""
    body = text.split("\n" + section + "\n", 1)[1]
    body = re.split(r"\n[A-Z][A-Z ]+\n", body, 1)[0]
    parts, name = {}, None
    for line in body.splitlines():
        header = re.match(r"^   (\S+)$", line)
        if header:
            name = header.group(1)
            parts[name] = ""
        elif name:
            parts[name] += line + "\n"
    return parts


def complete(line, folder=None, env=None):
    """What the installed completion offers for `line` (the cursor at its end)."""
    script = f'''
        source "$1"
        complete -p radiocps-cli >/dev/null || exit 3
        read -r -a COMP_WORDS <<< "$2"
        [[ $2 == *" " ]] && COMP_WORDS+=("")
        COMP_CWORD=$((${{#COMP_WORDS[@]}} - 1))
        COMP_WORDS[0]="$3"
        _radiocps_cli
        printf '%s\\n' "${{COMPREPLY[@]}}"
    '''
    result = subprocess.run(["bash", "-c", script, "bash", COMPLETION, line, CLI],
                            capture_output=True, text=True, cwd=folder, env=env)
    if result.returncode != 0:
        raise AssertionError(f"completion of {line!r} failed: {result.stderr}")
    return set(result.stdout.split("\n")) - {""}


class CliDocs(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        install()
        cls.commands = listed_commands()
        cls.manual = manual_text()

    def test_every_command_has_help_and_every_option_is_documented_and_completed(self):
        self.assertIn("export", self.commands)
        self.assertEqual(complete("radiocps-cli ex"), {"export"})
        self.assertTrue(set(self.commands) <= complete("radiocps-cli "))
        commands = manual_parts(self.manual, "COMMANDS")
        exits = manual_parts(self.manual, "EXIT STATUS")
        for command in self.commands:
            with self.subTest(command=command):
                result = run(command, "--help")
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertTrue(result.stdout.startswith("usage: radiocps-cli " + command))
                self.assertIn("exit status:", result.stdout)
                self.assertIn(command, commands)
                self.assertIn(command, exits)
                offered = complete(f"radiocps-cli {command} -")
                for option in help_options(command):
                    self.assertRegex(commands[command], r"(^|\s)" + re.escape(option) + r"\b",
                                     option)
                    self.assertIn(option, offered)

    def test_option_values_complete_to_their_words_files_and_ports(self):
        with tempfile.TemporaryDirectory() as folder:
            for name in ["radio.dat", "OLD.DAT", "config.json", "list.csv", "notes.txt"]:
                open(os.path.join(folder, name), "w").close()
            os.mkdir(os.path.join(folder, "sub"))
            cases = [
                ("radiocps-cli export --lang ", {"en", "zh"}),
                ("radiocps-cli print x.dat --paper ", {"a4", "letter"}),
                ("radiocps-cli export ", {"radio.dat", "OLD.DAT", "sub"}),
                ("radiocps-cli import ", {"config.json", "sub"}),
                ("radiocps-cli import c.json --base ", {"radio.dat", "OLD.DAT", "sub"}),
                ("radiocps-cli csv-import ", {"list.csv", "sub"}),
                ("radiocps-cli read --port 1 --log ", {"list.csv", "sub"}),
                ("radiocps-cli write --port 1 --backup ", {"sub"}),
                ("radiocps-cli diff radio.dat r", {"radio.dat"}),
            ]
            for line, wanted in cases:
                with self.subTest(line=line):
                    self.assertEqual(complete(line, folder), wanted)
        ports = complete("radiocps-cli read --port ")
        self.assertTrue({str(n) for n in range(1, 21)} <= ports, ports)
        self.assertIn(run("ports").stdout.split("\n")[1].split()[2], ports)

    def test_port_completion_never_expands_a_device_name(self):
        with tempfile.TemporaryDirectory() as folder:
            mark = os.path.join(folder, "ran")
            os.makedirs(os.path.join(folder, "config", "radiocps"))
            with open(os.path.join(folder, "config", "radiocps", "Radio.INI"), "w") as ini:
                ini.write(f"[Ports]\n3=/tmp/$(touch {mark})\n4=/tmp/has space\n5=/tmp/*\n")
            env = dict(os.environ, HOME=folder, XDG_CONFIG_HOME=os.path.join(folder, "config"),
                       XDG_DATA_HOME=os.path.join(folder, "data"))
            offered = complete("radiocps-cli read --port /tmp/", env=env)
            self.assertFalse(os.path.exists(mark))
            self.assertIn(f"/tmp/$(touch {mark})", offered)
            self.assertIn("/tmp/has space", offered)
            self.assertIn("/tmp/*", offered)

    def test_help_command_and_option_equals_value(self):
        self.assertEqual(run("help", "export").stdout, run("export", "--help").stdout)
        self.assertNotEqual(run("help", "bogus").returncode, 0)
        # --option=value is --option value; a value holding '=' stays whole.
        with tempfile.TemporaryDirectory() as folder:
            data = os.path.join(BUILD, "bin", "Default_144430.dat")
            spaced = run("export", data, "--lang", "zh")
            joined = run("export", data, "--lang=zh")
            self.assertEqual(spaced.returncode, 0, spaced.stderr)
            self.assertEqual((joined.returncode, joined.stdout), (0, spaced.stdout))
            self.assertNotEqual(run("export", data, "--lang=fr").returncode, 0)
            register = os.path.join(folder, "a=b.sqlite")
            self.assertEqual(run("history", "--register=" + register).returncode, 0)
            self.assertTrue(os.path.exists(register))

    def test_a_wrong_option_is_named_in_every_command(self):
        data = os.path.join(BUILD, "bin", "Default_144430.dat")
        cases = [
            (("export", data, "--bogus"), 'radiocps-cli export: unknown option "--bogus"'),
            (("print", data, "-o", "x.pdf", "--lang", "fr"),
             'radiocps-cli print: --lang takes en or zh, not "fr"'),
            (("print", data, "-o", "x.pdf", "--paper=a5"),
             'radiocps-cli print: --paper takes a4 or letter, not "a5"'),
            (("read", "--port"), "radiocps-cli read: --port needs a value"),
            (("ports", "-x"), 'radiocps-cli ports: unknown option "-x"'),
            (("write", "--port", "1", data, "--log", "--verify"),
             "radiocps-cli write: --log needs a value"),
            (("print", data, "-o", "a.pdf", "--output", "b.pdf"), "radiocps-cli print: --output is given twice"),
            (("export", data, "\u2014lang", "zh"),
             'radiocps-cli export: unknown option "\u2014lang" (a typographic dash: did you mean --lang?)'),
        ]
        for args, message in cases:
            with self.subTest(args=args):
                result = run(*args)
                self.assertEqual(result.returncode, 64)
                self.assertTrue(result.stderr.startswith(message), result.stderr)
                self.assertIn("usage: radiocps-cli " + args[0], result.stderr)
        # --help among other arguments asks for the help.
        self.assertEqual(run("export", data, "--lang", "zh", "--help").stdout, run("help", "export").stdout)

    def test_the_simulators_manual_lists_its_options(self):
        sim = os.path.join(PREFIX, "bin", "radiocps-sim")
        options = set(re.findall(r"^  (--[a-z-]+)", subprocess.run(
            [sim, "--help"], capture_output=True, text=True).stdout, re.M))
        self.assertGreater(len(options), 10)
        shown = subprocess.run(["man", "-l", os.path.join(PREFIX, "share", "man", "man1",
                                                           "radiocps-sim.1.gz")],
                               capture_output=True, text=True, check=True,
                               env=dict(os.environ, MANWIDTH="200", PAGER="cat")).stdout
        for option in options:
            self.assertIn(option, shown)

    def test_import_help_says_identity_is_never_written(self):
        self.assertIn("\"identity\" (the radio's ESN) is shown by export but never written",
                      run("import", "--help").stdout)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=1)
