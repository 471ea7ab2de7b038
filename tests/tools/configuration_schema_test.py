#!/usr/bin/env python3
"""The configuration's JSON Schema against what export prints and import reads.

Every document export prints validates (the default data file and random images, in both
languages), and a document the schema refuses is refused by import too: a table of such
documents, and random changes of an exported document.

    configuration_schema_test.py BIN_DIR
"""
import copy
import json
import os
import random
import subprocess
import sys
import tempfile
import unittest

import jsonschema

BIN = sys.argv[1]
CLI = os.path.join(BIN, "radiocps-cli")
DEFAULT = os.path.join(BIN, "Default_144430.dat")

# Bytes that make valid codes (BCD frequencies, tone codes, fill, name characters), so random
# images reach the decoders' deeper paths.
CODE_BYTES = [0x00, 0x01, 0x08, 0x10, 0x13, 0x14, 0x17, 0x23, 0x25, 0x40, 0x41, 0x45, 0x47,
              0x50, 0x54, 0x64, 0x80, 0x85, 0x99, 0x9A, 0xC7, 0xFE, 0xFF, 0x20, 0x41, 0x7A,
              0x7B, 0x30, 0x39, 0x0D, 0x0E, 0x0F]


def cli(*args, stdin=None):
    return subprocess.run([CLI, *args], input=stdin, capture_output=True, text=True)


def export(path, lang):
    result = cli("export", path, "--lang", lang)
    if result.returncode != 0:
        raise AssertionError(f"export {path} failed: {result.stderr}")
    return json.loads(result.stdout)


def import_exit(document, lang="en"):
    """import's exit code for the document onto the default data file (nothing kept)."""
    with tempfile.TemporaryDirectory() as folder:
        result = cli("import", "-", "--base", DEFAULT, "--lang", lang, "-o",
                     os.path.join(folder, "out.dat"), stdin=json.dumps(document))
    return result.returncode, result.stderr


def random_image(rng):
    return bytes(rng.choice(CODE_BYTES) if rng.random() < 0.5 else rng.randrange(256)
                 for _ in range(8192))


class ConfigurationSchema(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        result = cli("schema")
        assert result.returncode == 0, result.stderr
        cls.schema = json.loads(result.stdout)
        jsonschema.Draft202012Validator.check_schema(cls.schema)
        cls.validator = jsonschema.Draft202012Validator(cls.schema)

    def assertValid(self, document, what):
        errors = sorted(self.validator.iter_errors(document), key=lambda e: list(e.path))
        self.assertEqual([], [f"{list(e.path)}: {e.message[:200]}" for e in errors[:5]], what)

    def assertRefusedByBoth(self, document, what):
        self.assertFalse(self.validator.is_valid(document), f"the schema takes {what}")
        code, errors = import_exit(document)
        self.assertEqual(code, 65, f"import takes {what}: {errors}")

    def test_every_export_validates(self):
        for lang in ["en", "zh"]:
            self.assertValid(export(DEFAULT, lang), f"default data file, {lang}")
        rng = random.Random(23)
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "random.dat")
            for n in range(100):
                with open(path, "wb") as f:
                    f.write(random_image(rng))
                for lang in ["en", "zh"]:
                    self.assertValid(export(path, lang), f"random image {n}, {lang}")

    def test_an_export_with_its_schema_named_imports(self):
        document = {"$schema": "file:///usr/share/radiocps/configuration.schema.json"}
        document.update(export(DEFAULT, "en"))
        self.assertValid(document, "export with $schema")
        self.assertEqual(import_exit(document)[0], 0)

    def test_documents_the_schema_refuses_import_refuses(self):
        cases = {
            "a list": [],
            "an unknown section": {"channel": []},
            "$schema as a number": {"$schema": 1},
            "bandType 3": {"bands": {"bandType": 3}},
            "band0 as a text": {"bands": {"band0": "136-174"}},
            "a third VFO": {"vfos": [{}, {}, {}]},
            "a channel without its number": {"channels": [{"rxFreq": "145.00000"}]},
            "channel 200": {"channels": [{"channel": 200}]},
            "channel as a text": {"channels": [{"channel": "5"}]},
            "an unknown channel key": {"channels": [{"channel": 0, "power": "High"}]},
            "a frequency with a comma": {"channels": [{"channel": 0, "rxFreq": "145,5"}]},
            "a negative frequency": {"channels": [{"channel": 0, "rxFreq": -145.5}]},
            "a frequency of 10 characters, not ending in a zero": {
                "channels": [{"channel": 0, "txFreq": "145.000001"}]},
            "a frequency of 10 digits": {"channels": [{"channel": 0, "txFreq": "1450000000"}]},
            "a frequency as true": {"channels": [{"channel": 0, "rxFreq": True}]},
            "a tone not in the list": {"channels": [{"channel": 0, "decode": "88.6"}]},
            "a bandwidth not in the list": {"channels": [{"channel": 0, "wn": "W"}]},
            "a name of 7 characters": {"channels": [{"channel": 0, "name": "ABCDEFG"}]},
            "a name with '{'": {"channels": [{"channel": 0, "name": "A{"}]},
            "an ESN as a number": {"identity": {"esn": 42}},
            "a check box as a text": {"optionalFeatures": {"amCheck": "true"}},
            "a feature entry not in the list": {"optionalFeatures": {"timeOutTimer": "61"}},
            "an unknown feature": {"optionalFeatures": {"turbo": True}},
            "22 FM radio channels": {"fmRadio": ["88.0"] * 22},
            "an AM channel as a list": {"am": [["1000"]]},
            "an ANI code with a letter": {"dtmf": {"aniCode": "12A"}},
            "a DTMF code of 15 digits": {"dtmf": {"remotelyStun": "1" * 15}},
            "a DTMF call without its number": {"dtmf": {"callList": [{"code": "123"}]}},
            "DTMF call 17": {"dtmf": {"callList": [{"no": 17, "code": "1"}]}},
            "a DTMF call with a letter E": {"dtmf": {"callList": [{"no": 1, "code": "12E"}]}},
            "available as a text": {"dtmf": {"callList": [{"no": 1, "available": "yes"}]}},
            "a 2-Tone tone with a letter": {"twoTone": {"encode": [{"no": 1, "toneA": "1000a"}]}},
            "a 2-Tone list entry not in the list": {"twoTone": {"sideTone": "Loud"}},
            "a 5-Tone ID of 4 characters": {"fiveTone": {"ids": [{"no": 1, "id": "1234"}]}},
            "a 5-Tone standard not in the list": {
                "fiveTone": {"ids": [{"no": 1, "id": "12345", "standard": "XYZ"}]}},
            "an FSK code of 9 characters": {"fsk": {"idCode": "123456789"}},
            "an FSK local name with a tilde": {"fsk": {"localName": "A~"}},
            "an FSK call with a letter G": {"fsk": {"callList": [{"no": 1, "callId": "12G"}]}},
            "a whole channel list without the list": {"unlistedChannels": "empty"},
        }
        for what, document in cases.items():
            with self.subTest(what):
                self.assertRefusedByBoth(document, what)

    def test_random_changes_the_schema_refuses_import_refuses(self):
        rng = random.Random(2023)
        exported = export(DEFAULT, "en")
        values = [None, True, False, 0, -1, 1, 200, 1.5, -0.5, 1e6, "", "x", "A", "a", "*",
                  "0", "145.00000", "12345", "1234567", "ABCDEFGHIJ", "\u5173", "Off", "On",
                  [], {}, ["1"], {"no": 1}, {"typo": 1}]

        def leaves(node, path):
            yield path
            if isinstance(node, dict):
                for key, value in node.items():
                    yield from leaves(value, path + [key])
            elif isinstance(node, list):
                for index, value in enumerate(node):
                    yield from leaves(value, path + [index])

        paths = [p for p in leaves(exported, []) if p]
        refused = 0
        for n in range(300):
            document = copy.deepcopy(exported)
            path = rng.choice(paths)
            parent = document
            for step in path[:-1]:
                parent = parent[step]
            if isinstance(parent, dict) and rng.random() < 0.1:
                parent["typo"] = rng.choice(values)
            else:
                parent[path[-1]] = copy.deepcopy(rng.choice(values))
            if self.validator.is_valid(document):
                continue
            refused += 1
            code, errors = import_exit(document)
            self.assertEqual(code, 65, f"the schema refuses {path} = {parent.get(path[-1]) if isinstance(parent, dict) else parent[path[-1]]!r} "
                                       f"but import takes it: {errors}")
        self.assertGreater(refused, 100)


# Refusals the schema cannot foresee: the reason import gives, and the words the schema's
# description names it by.
NOT_IN_THE_SCHEMA = [
    (("outside the radio's bands", "\u8d85\u51fa\u7535\u53f0\u9891\u6bb5"),
     "inside the radio's bands"),
    (("outside the receiver's range", "\u8d85\u51fa\u63a5\u6536\u8303\u56f4"),
     "inside its receiver's range"),
    (("not in use", "\u672a\u4f7f\u7528"), "not in use takes its rxFreq first"),
    (("no encode tone without a txFreq", "\u6ca1\u6709\u53d1\u5c04\u9891\u7387"),
     "an encode tone needs a txFreq"),
    (("(Invalid value!)", "\u503c\u65e0\u6548"), "from 400.0 to 2550.0 Hz"),
    (("give toneA first", "toneA"), "a B tone after its A tone"),
    (("give the id first", "\u8bf7\u5148\u7ed9\u51fa id"), "a 5-Tone standard only with an id"),
    (('.standard: "": ',), "and empty only without one"),
    (("entries 9-12 are never available", "9-12"), "DTMF call entries 9-12 are never available"),
    (("band type", "\u9891\u6bb5\u7c7b\u578b"), "bands only those of a band type"),
    (("given twice", "\u91cd\u590d"), "each channel and each row number at most once"),
]


def kept_only_unchanged(path, value):
    """Values a radio may hold that the schema takes and import keeps only unchanged."""
    if not isinstance(value, str):
        return False
    key = path[-1]
    if path[0] == "vfos" and key == "txFreq":
        return value.startswith("-") or len(value) > 9
    if key in ("idCode", "callId"):
        return len(value) in (1, 2, 5, 6, 7, 8) or "E" in value
    return False


class SchemaTakesWhatImportTakes(unittest.TestCase):
    """A document the schema takes, import takes, but for what the description lists."""

    @classmethod
    def setUpClass(cls):
        cls.schema = json.loads(cli("schema").stdout)
        cls.validator = jsonschema.Draft202012Validator(cls.schema)

    def test_the_description_names_what_the_schema_cannot_say(self):
        for _, words in NOT_IN_THE_SCHEMA:
            self.assertIn(words, self.schema["description"])

    def test_documents_the_schema_takes_import_takes(self):
        cases = {
            "channel 5.0": {"channels": [{"channel": 5.0, "rxFreq": "145.5"}]},
            "bandType 2.0": {"bands": {"bandType": 2.0}},
            "a 2-Tone row 1.0": {"twoTone": {"encode": [{"no": 1.0, "toneA": "1000"}]}},
            "an FSK code a radio holds": {"fsk": {"idCode": "0000"}},
            "an FSK code with letters": {"fsk": {"callList": [{"no": 1, "callId": "1AF*"}]}},
            "a 2-Tone row with B only": {"twoTone": {"decode": [{"no": 1, "toneA": "", "toneB": "1000"}]}},
            "a frequency as a number": {"channels": [{"channel": 9, "rxFreq": 145.5}]},
            "a frequency ending in a point": {"channels": [{"channel": 9, "rxFreq": "145."}]},
            "a frequency as the channel list prints it": {
                "channels": [{"channel": 9, "rxFreq": "145.012500"}], "fmRadio": ["88.500000"]},
            "an empty whole channel list": {"channels": [], "unlistedChannels": "empty"},
            "channels kept without the list": {"unlistedChannels": "kept"},
        }
        for what, document in cases.items():
            with self.subTest(what):
                self.assertTrue(self.validator.is_valid(document), what)
                code, errors = import_exit(document)
                self.assertEqual(code, 0, f"{what}: {errors}")

    def test_random_changes_the_schema_takes_import_takes(self):
        rng = random.Random(2026)
        values = [None, True, False, 0, -1, 1, 5.0, 200, 1.5, -0.5, 1e6, 1e300, 146.52, "",
                  "x", "A", "a", "*", "0", "12", "145.00000", "145.5.1", "145..5", ".....", ".",
                  "-145.5", "146.5", "145.", "440.1", "12345", "1234567", "ABCDEFGHIJ", "ABC",
                  "0000", "1*5", "1AF*", "E12", "\u5173", "\u5f00", "Off", "On", "None", "88.5",
                  "D023N", "Add", "Del", "Wide", "High", "1000.0", "2", "  AB", [], {}, ["1"],
                  {"no": 1}]
        taken = refused = 0
        for lang in ["en", "zh"]:
            exported = export(DEFAULT, lang)
            other = export(DEFAULT, "zh" if lang == "en" else "en")
            paths = [p for p in leaves(exported, []) if p and not isinstance(
                value_at(exported, p), (dict, list))]
            for n in range(150):
                document = copy.deepcopy(exported)
                path = rng.choice(paths)
                parent = value_at(document, path[:-1])
                # A value of this language's lists, of the other language's, or of another kind.
                choice = rng.random()
                if choice < 0.3:
                    value = value_at(other, path)
                elif choice < 0.5:
                    value = value_at(exported, rng.choice(paths))
                else:
                    value = copy.deepcopy(rng.choice(values))
                parent[path[-1]] = value
                if not self.validator.is_valid(document):
                    continue
                taken += 1
                code, errors = import_exit(document, lang)
                if code == 0:
                    continue
                for line in errors.splitlines():
                    if line.startswith(("warning: ", "radiocps-cli ")) or not line.strip():
                        continue  # a warning, or the summary after the errors
                    explained = any(reason in line for reasons, _ in NOT_IN_THE_SCHEMA
                                    for reason in reasons) or \
                        kept_only_unchanged(path, value)
                    if not explained:
                        refused += 1
                        self.fail(f"{lang}: the schema takes {path} = {value!r} but import "
                                  f"refuses it: {line}")
        self.assertGreater(taken, 100)
        self.assertEqual(refused, 0)


def leaves(node, path):
    yield path
    if isinstance(node, dict):
        for key, value in node.items():
            yield from leaves(value, path + [key])
    elif isinstance(node, list):
        for index, value in enumerate(node):
            yield from leaves(value, path + [index])


def value_at(node, path):
    for step in path:
        node = node[step]
    return node


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=1)
