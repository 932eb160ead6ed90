#!/usr/bin/python3
"""Holds `quorvantis-push payload` to what it says: payload_test.py TOOL [unittest's arguments].

payloads/CODE.*.json draws the finding CODE, at the path, line and column of payloads/expected.json, and no other;
payloads/valid.* draws none. Where the text itself does not matter, expected.json has the payload, too, in place of line
and column. payloads/documented.json has payloads as Apple documents them, with the notes that each draws.
"""
import json
import os
import random
import re
import resource
import subprocess
import sys
import tempfile
import textwrap
import unicodedata
import unittest
from pathlib import Path
from urllib.parse import unquote

import jsonschema

TESTS = Path(__file__).resolve().parent
FOLDER = TESTS / "payloads"
SOURCE = TESTS.parent
DOCS = SOURCE / "docs"
SYSTEM_VERSIONS = ("17.0", "16.4")
TYPES = ["pushlib-normal", "pushlib-abrirapp", "pushlib-abrirurl", "pushlib-extras", "pushlib-Normal"]
TOOL = None
EXPECTED = json.loads((FOLDER / "expected.json").read_text())
DOCUMENTED = json.loads((FOLDER / "documented.json").read_text())
WRITTEN = tempfile.TemporaryDirectory()  # the payloads of both


def run(*arguments, stdin=b""):
    return subprocess.run([TOOL, *map(str, arguments)], input=stdin, capture_output=True, timeout=300)


def write_payloads():
    payloads = {name: payload for name, (_, payload, *rest) in EXPECTED.items() if not rest}
    payloads.update({f"documented.{name}.json": payload for name, (payload, *_) in DOCUMENTED.items()})
    for name, payload in payloads.items():
        (Path(WRITTEN.name) / name).write_text(json.dumps(payload, indent=2))


def payload_files():
    paths = [path for folder in (FOLDER, Path(WRITTEN.name)) for path in folder.iterdir()
             if path.name not in ("expected.json", "documented.json")]
    return sorted(paths, key=lambda path: path.name)


def is_for_the_application(payload):
    if "aps" not in payload:
        return not {"mdm", "container-identifier"} & set(payload)
    return not isinstance(payload["aps"], dict) or payload["aps"].get("event") not in ("start", "update", "end")


def code_of(path):
    return path.name.split(".")[0]


def closed(schema):
    """The schema, allowing no members but those that it describes."""
    if isinstance(schema, list):
        return [closed(part) for part in schema]
    if not isinstance(schema, dict):
        return schema
    parts = {key: closed(part) for key, part in schema.items()}
    return {"additionalProperties": False, **parts} if isinstance(schema.get("properties"), dict) else parts


def report(files, *options):
    """The JSON document on the files, held to its schema."""
    done = run("payload", "--json", *options, *files)
    document = json.loads(done.stdout)
    jsonschema.validate(document, closed(json.loads((DOCS / "payload-report.schema.json").read_text())))
    errors, unreadable = document["summary"]["errors"], document["summary"]["unreadable"]
    expected_status = 2 if unreadable else 1 if errors else 0
    assert done.returncode == expected_status and not done.stderr, (done.returncode, done.stderr)
    return document["files"]


def played(cases, system_version):
    """What `run` prints for each case, (state, foreground switch, step, taps on OK, goes on): one scenario, parted by
    launches and markers. What raises does not go on."""
    steps = [{"do": "device", "systemVersion": system_version},
             {"do": "authorization", "granted": False, "error": "no token is wanted"}]
    marker = {"do": "call", "operation": "getVersion"}
    for state, switch, step, taps, goes_on in cases:
        steps += [{"do": "relaunch"}, {"do": "application", "state": state}, {"do": "host", "foreground": switch},
                  {"do": "call", "operation": "registerFinish"}, {"do": "settle"}, marker, step]
        steps += [{"do": "tapOK", "alert": 1}] if taps else []
        steps += [{"do": "advance", "seconds": 1}] if goes_on else []
        steps.append(marker)
    done = run("run", "-", stdin="\n".join(map(json.dumps, steps)).encode())
    assert done.returncode == 0, done.stderr
    parts = [[]]
    for event in map(json.loads, done.stdout.splitlines()):
        if event["event"] == "returned":
            parts.append([])
        else:
            parts[-1].append(event)
    return parts[1::2]


def mended(content, edits):
    """The text with a finding's edits put in place."""
    units = content.decode().encode("utf-16-le")
    for edit in reversed(edits):
        units = units[:2 * edit["from"]] + edit["text"].encode("utf-16-le") + units[2 * edit["to"]:]
    return units.decode("utf-16-le").encode()


def random_payloads(count):
    chance = random.Random(20)
    values = [None, True, 0, -3, 2.5, 10**17, "", "x", " 7up", "https://example.com/a", "a b", [], [None], {}, {"a": None}]
    alerts = [{}, {"title": "T"}, {"body": "B", "title": "T"}, "text", None, 3]

    def value_of(key):
        if key == "alert":
            return chance.choice(alerts + alerts[:3] * 3)
        if key == "type":
            return chance.choice(TYPES * 4 + [None, 5, [], {}])
        return chance.choice(values)

    keys = ["alert"] * 3 + ["type"] * 3 + ["badge", "content-available", "urlnoti", "urlnoti", "customType", "title",
                                           "extra1", "extra2", "extra5", "extra6", "sound"]
    for _ in range(count):
        aps = {key: value_of(key) for key in chance.choices(keys, k=chance.randint(0, 7))}
        # Both under one name in the report: which one comes out is not defined.
        if "alert" not in aps and "type" in aps:
            aps.pop("customType", None)
        yield chance.choice([{"aps": aps}] * 9 + [{"aps": chance.choice(values)}, {"other": aps}])


def sarif(*files):
    """The one run of the SARIF log on the files, held to the schema."""
    done = run("payload", "--sarif", *files)
    log = json.loads(done.stdout)
    jsonschema.validate(log, json.loads((TESTS / "sarif" / "sarif-2.1.0.json").read_text()))
    assert not done.stderr, done.stderr
    return log["runs"][0], done.returncode


class Payloads(unittest.TestCase):
    def setUp(self):
        self.scratch = tempfile.TemporaryDirectory()
        self.addCleanup(self.scratch.cleanup)

    def write(self, name, content):
        path = Path(self.scratch.name) / name
        path.write_bytes(content if isinstance(content, bytes) else content.encode())
        return path

    def test_each_payload_has_exactly_its_finding(self):
        files = [path for path in payload_files() if code_of(path) != "documented"]
        self.assertEqual(sorted(EXPECTED), [path.name for path in files if code_of(path) != "valid"])
        for path, found in zip(files, report(files)):
            drawn = [[finding["code"], finding["path"], finding["line"], finding["column"]]
                     for finding in found["findings"]]
            wanted = [] if code_of(path) == "valid" else [[code_of(path), *EXPECTED[path.name]]]
            if path.parent != FOLDER:
                drawn, wanted = [one[:2] for one in drawn], [one[:2] for one in wanted]
            self.assertEqual(drawn, wanted, path.name)

    def test_what_apple_documents_is_no_false_alarm(self):
        files = [path for path in payload_files() if code_of(path) == "documented"]
        self.assertEqual(len(files), len(DOCUMENTED))
        for path, found in zip(files, report(files)):
            notes = DOCUMENTED[path.name.removeprefix("documented.").removesuffix(".json")][1:]
            self.assertEqual([finding["code"] for finding in found["findings"]], notes, path.name)
            self.assertEqual({finding["severity"] for finding in found["findings"]} - {"note"}, set(), path.name)

    def test_a_live_activity_is_not_for_the_application(self):
        update = {"aps": {"event": "update", "timestamp": 1, "content-state": {}, "alert": {"title": {"loc-key": "T"}}}}
        found, = report([self.write("update.json", json.dumps(update))])
        outcome, = found["outcomes"]
        self.assertEqual((outcome["title"], [sentence["text"] for sentence in outcome["sentences"]], outcome["events"]),
                         ("In every state", ["The system updates a Live Activity, and shows its alert.",
                                             "The library has no part in it, and the application is not called."], []))
        self.assertEqual({situation["arrives"] for situation in outcome["situations"]}, {None})

    def test_every_documented_code_occurs_with_its_severity(self):
        table = re.findall(r"^\| `([a-z-]+)` \| (error|warning|note) \|", (DOCS / "payloads.md").read_text(), re.M)
        drawn = {(finding["code"], finding["severity"])
                 for found in report(payload_files()) for finding in found["findings"]}
        self.assertEqual(sorted(table), sorted(drawn))

    def test_an_empty_type_is_a_type(self):
        path = self.write("type.json", '{"aps":{"alert":{"body":"x"},"type":"","extra1":1,"urlnoti":"https://a"}}')
        found, = report([path])
        self.assertEqual([finding["code"] for finding in found["findings"]],
                         ["unknown-type", "unused-extra", "unused-link"])

    def test_types_that_look_right_are_recognised(self):
        for written in ("pushlib-normal\u00a0", "\ufeffpushlib-normal", "push\u200blib-normal", "pushlib-normál",
                        "pushlib-n\u043ermal"):
            found, = report([self.write("type.json", '{"aps":{"alert":{"body":"x"},"type":"%s"}}' % written)])
            self.assertIn('Write "pushlib-normal"', found["findings"][0]["remedy"], written)

    def test_remedies_fix_the_payload(self):
        alert = '"alert":{"body":"x"}'
        removal = 'Remove it; "aps" already has one.'
        for content, remedy in (
                ('{"aps":{%s,"type":"pushlib-normal"},"type":"pushlib-extras"}' % alert, removal),
                ('{"aps":{"alert":{"body":"x","badge":1},"badge":2}}', removal),
                ('{"aps":{%s,"body":"y"}}' % alert, 'Remove it; "alert" already has one.'),
                ('{"aps":{"alert":{"body":"x","content-available":1}}}', 'Remove it; next to "alert" it keeps'),
                ('{"aps":{%s},"content-available":1}' % alert, 'Remove it; next to "alert" it keeps'),
                ('{"aps":{%s,"a":"%s"}}' % (alert, "x" * 4060), "Remove 1 byte. Blanks count. Link to long"),
                ('{"Simulator Target Bundle":"a","aps":{%s,"a":"%s"}}' % (alert, "x" * 4060),
                 "Remove 1 byte. Link to long")):
            found, = report([self.write("payload.json", content)])
            self.assertEqual([finding["remedy"][:len(remedy)] for finding in found["findings"]], [remedy], content[:80])

    def test_sizes_are_those_that_the_service_gets(self):
        sizes = {Path(found["file"]).name: found["bytes"] for found in report(payload_files())}
        self.assertEqual(sizes["valid.simulator.apns"], len('{"aps":{"alert":{"body":"Hi"}}}'))
        self.assertEqual(sizes["valid.largest.apns"], 4096)
        self.assertEqual(sizes["valid.normal.json"], (FOLDER / "valid.normal.json").stat().st_size)
        text = run("payload", FOLDER / "too-large.json").stdout.decode()
        self.assertIn("4,200 bytes, 104 more than the 4,096", text)

    def test_exact_remedies_work(self):
        mendable = set()
        for path in payload_files():
            found, = report([path])
            for finding in found["findings"]:
                if not finding["edits"]:
                    continue
                mendable.add(finding["code"])
                again, = report([self.write("mended.json", mended(path.read_bytes(), finding["edits"]))])
                same = [(left["code"], left["path"]) for left in again["findings"] if left["code"] == finding["code"]]
                self.assertEqual(same, [], path.name)
                # The type that is meant may want more.
                self.assertLessEqual({left["code"] for left in again["findings"] if left["severity"] == "error"},
                                     {"link-missing"}, path.name)
        self.assertLessEqual({"alert-is-text", "key-outside-aps", "no-aps", "link-host-needs-encoding", "misspelt-key", "not-json",
                              "system-value", "unknown-type", "wakes-nobody"}, mendable)

    def test_edits_keep_the_rest_of_the_text(self):
        for content, wanted in (
                ('{"😀": 1, "badge": 2,\n "aps": {"alert": {"body": "x"}}}',
                 '{"😀": 1, "aps": {"badge": 2, "alert": {"body": "x"}}}'),
                ('{"aps": {}, "badge" : 2}', '{"aps": {"badge" : 2}}'),
                ('{"aps": {\n  "alert": {\n    "body": "x", "badge": [{}, "}"]\n  }\n}}',
                 '{"aps": {\n  "badge": [{}, "}"],\n  "alert": {\n    "body": "x"\n  }\n}}'),
                ('{"aps": {"alert": "say \\"hi\\""}}', '{"aps": {"alert": {"body":"say \\"hi\\""}}}')):
            found, = report([self.write("payload.json", content)])
            edits, = [finding["edits"] for finding in found["findings"]
                      if finding["code"] in ("key-outside-aps", "alert-is-text")]
            self.assertEqual(mended(content.encode(), edits).decode(), wanted)

    def test_links_are_written_as_every_phone_opens_them(self):
        for link, wanted in (("https://www.bücher.example:8080/ä%20b?q=a b", "https://www.xn--bcher-kva.example:8080/%C3%A4%20b?q=a%20b"),
                             ("https://me:é@straße.de", "https://me:%C3%A9@xn--strae-oqa.de"),
                             ("https://a.example/50%?x=%zz", "https://a.example/50%25?x=%25zz"),
                             ("mailto:josé@example.com", "mailto:jos%C3%A9@example.com")):
            content = json.dumps({"aps": {"alert": {"body": "x"}, "type": "pushlib-abrirurl", "urlnoti": link}})
            found, = report([self.write("payload.json", content)])
            finding, = found["findings"]
            self.assertEqual(json.loads(mended(content.encode(), finding["edits"]))["aps"]["urlnoti"], wanted)

    def test_the_explanation_is_what_run_shows(self):
        payloads = [json.loads(path.read_bytes()) for path in payload_files()
                    if code_of(path) not in ("not-json", "number-out-of-range", "not-an-object", "custom-type-clash")]
        payloads = [payload for payload in payloads if is_for_the_application(payload)]
        # With a flag that wakes nobody the library never looks, so nothing raises.
        payloads += [{"aps": {"content-available": flag, "badge": [], "alert": alert}}
                     for flag in (0, True, 1) for alert in ("text", {"body": "x"})]
        # But a tap does, at the type and at the link.
        payloads += [{"aps": {"content-available": 0, "alert": {"body": "x"}, "type": kind, "urlnoti": 5}}
                     for kind in (7, "pushlib-abrirurl")]
        payloads += random_payloads(60)
        files = [self.write(f"{number}.json", json.dumps(payload)) for number, payload in enumerate(payloads)]
        for payload in payloads:
            payload.pop("Simulator Target Bundle", None)
        for version in SYSTEM_VERSIONS:
            cases, explained = [], []
            for payload, found in zip(payloads, report(files, "--system-version", version)):
                raises = any(outcome["raised"] for outcome in found["outcomes"])
                self.assertEqual(raises, any(finding["endsApplication"] for finding in found["findings"]), payload)
                taps = {"do": "notification", "arrives": "tap", "userInfo": payload}
                steps = [(state, switch, {"do": "deliver", "userInfo": payload})
                         for state in ("active", "inactive", "background") for switch in (False, True)]
                for state, switch, step in [*steps, ("inactive", False, taps), ("inactive", True, taps)]:
                    # A delivery is the calls that are explained for this state, one after the other.
                    calls = [outcome for outcome in found["outcomes"] for situation in outcome["situations"]
                             if (situation["applicationState"], situation["foregroundSwitch"]) == (state, switch)
                             and (situation["arrives"] == "tap") == (step is taps)]
                    self.assertIn(len(calls), (1, 2))
                    cases.append((state, switch, step, any(call["alert"] for call in calls),
                                  not any(call["raised"] for call in calls)))
                    explained.append([event for call in calls for event in call["events"]])
            for case, events, shown in zip(cases, explained, played(cases, version), strict=True):
                self.assertEqual(events, shown, case)

    def test_every_report_tells_the_same(self):
        def unbroken(text):
            return "".join(text.split())

        for path in payload_files():
            text = unbroken(run("payload", path).stdout.decode())
            found, = report([path])
            told = [outcome["title"] for outcome in found["outcomes"]]
            told += [sentence["text"] for outcome in found["outcomes"] for sentence in outcome["sentences"]]
            self.assertEqual([sentence for sentence in told if unbroken(sentence) not in text], [], path.name)
            says_switch = any(", switch o" in outcome["title"] for outcome in found["outcomes"])
            self.assertEqual(found["footnote"] is not None, says_switch, path.name)
            self.assertEqual(unbroken('"switch" is the value of') in text, says_switch, path.name)

    def test_what_the_system_itself_does(self):
        aps = {"alert": {"body": "x"}, "badge": 3, "sound": "default", "type": "pushlib-extras", "extra1": 1}
        for flag, hears in (({}, "The library is not called before a tap"),
                            ({"content-available": 1}, "It wakes the application and calls")):
            text = run("payload", "-", stdin=json.dumps({"aps": {**aps, **flag}}).encode()).stdout.decode()
            _, behind = text.split("  In the background\n")
            behind, tapped = behind.split("  When it is tapped\n")
            behind = " ".join(behind.split())
            self.assertIn("The system by itself shows the notification, sets the badge to 3 and plays its sound.", behind)
            self.assertIn(hears, behind)
            self.assertEqual("Stored: pushExtra1 = 1" in behind, bool(flag))
            self.assertTrue(tapped.startswith("      The application opens.\n      The library does nothing.\n"), tapped)
        silent = run("payload", FOLDER / "valid.silent.json").stdout.decode()
        self.assertIn("The system shows nothing.", silent)
        self.assertIn("There is nothing to tap.", silent)
        self.assertNotIn("told to show it.\n\n", silent)
        large = run("payload", FOLDER / "too-large.json").stdout.decode()
        self.assertLess(large.index("[too-large]"), large.index("If it were delivered:"))

    def test_a_link_is_explained_down_to_its_opening(self):
        found, = report([FOLDER / "valid.openurl.json"])
        link = "https://www.example.com/offers"
        opened = {(situation["arrives"], situation["applicationState"], opening["when"], opening["url"])
                  for outcome in found["outcomes"] for situation in outcome["situations"]
                  for opening in outcome["opened"]}
        self.assertEqual(opened, {("foreground", "active", "onOK", link), ("tap", "inactive", "oneSecondLater", link)})
        text = run("payload", FOLDER / "valid.openurl.json").stdout.decode()
        self.assertRegex(text, r"│ +Offers +│\n +│ +Three new ones +│\n +├─+┤\n +│ +OK +│")
        self.assertIn("A tap on OK opens " + link, text)
        self.assertIn("not on the screen of an application that has", text)
        for name, opens in (("valid.openurl.json", True), ("link-is-no-url.path.json", False)):
            found, = report([FOLDER / name])
            self.assertEqual({opening["opens"] for outcome in found["outcomes"] for opening in outcome["opened"]}, {opens})
        text = run("payload", FOLDER / "link-is-no-url.path.json").stdout.decode()
        self.assertIn("A tap on OK asks the system to open /offers?id=1, which it can't open.", text)
        self.assertNotIn("opens /offers", text)

    def test_a_link_that_is_not_a_string_ends_the_application(self):
        found, = report([FOLDER / "link-is-no-text.json"])
        shown = {bool(outcome["alert"]): outcome["raised"] for outcome in found["outcomes"]
                 if outcome["situations"][0]["arrives"] == "foreground"}
        self.assertEqual(shown, {True: "length", False: None}, "where there is an OK to tap")
        self.assertEqual([outcome["raised"] for outcome in found["outcomes"]
                          if outcome["situations"][0]["arrives"] == "tap"], ["length"])
        text = run("payload", FOLDER / "link-is-no-text.json").stdout.decode()
        self.assertIn("THE APPLICATION ENDS with a tap on OK, at length", text)
        self.assertIn("THE APPLICATION ENDS, at length (the library made an address", text)

    def test_output_fits_narrow_terminals(self):
        command = f"stty cols 40; NO_COLOR=1 '{TOOL}' payload '{FOLDER / 'valid.openurl.json'}'"
        done = subprocess.run(["script", "-qec", command, "/dev/null"], stdin=subprocess.DEVNULL,
                              capture_output=True, text=True, timeout=300)
        _, *lines = done.stdout.splitlines()
        self.assertIn("      A second later it opens", lines)
        self.assertEqual([line for line in lines if len(line) > 40], [])

    def test_wide_characters_keep_the_alerts_frame_straight(self):
        def columns(line):
            clusters = re.sub("[\u0300-\u036f\u200d\ufe0f\U0001f3fb-\U0001f3ff]", "", line)
            wide = sum(unicodedata.east_asian_width(character) in "WF" for character in clusters)
            return len(clusters) + wide + line.count("\u2764\ufe0f")

        for title in ("日本語のタイトル", "🎉 e\u0301té 👍🏽", "\u2764\ufe0f", "한국어 " * 20, "ＷＩＤＥ"):
            payload = {"aps": {"alert": {"title": title, "body": "b"}, "type": "pushlib-abrirurl", "urlnoti": "https://a.example"}}
            printed = run("payload", "-", stdin=json.dumps(payload).encode()).stdout.decode()
            box = [line for line in printed.splitlines() if line.strip()[:1] in ("╭", "│", "├", "╰")]
            self.assertGreater(len(box), 4, printed)
            self.assertEqual(len({columns(line) for line in box}), 1, printed)

    def test_colours_are_for_terminals_that_have_them(self):
        for terminal, has_colours in (("xterm", True), ("dumb", False)):
            command = f"env -u NO_COLOR TERM={terminal} '{TOOL}' payload '{FOLDER / 'valid.openurl.json'}'"
            done = subprocess.run(["script", "-qec", command, "/dev/null"], stdin=subprocess.DEVNULL,
                                  capture_output=True, text=True, timeout=300)
            self.assertEqual("\x1b[" in done.stdout, has_colours, terminal)

    def test_status_and_sections(self):
        good, bad, odd = (FOLDER / name for name in ("valid.silent.json", "alert-is-text.json", "unknown-type.json"))
        self.assertEqual([run("payload", path).returncode for path in (good, odd, bad)], [0, 0, 1])
        empty = Path(self.scratch.name) / "empty"
        empty.mkdir()
        several = run("payload", bad, "no/such/file", empty, good, odd)
        text = several.stdout.decode()
        self.assertEqual(several.returncode, 2)
        self.assertIn(f"{bad}:3:5: error: \"alert\" is a string and must be an object [alert-is-text]", text)
        self.assertIn("no/such/file: can't be read: No such file or directory", text)
        self.assertIn(f"{empty}: can't be read: the folder contains no .json or .apns file", text)
        self.assertTrue(text.endswith("5 files: 1 error, 1 warning, 0 notes; 2 can't be read\n"), text[-200:])
        self.assertIn(b"standard input:1:1: error: can't be read as JSON", run("payload", "-", stdin=b"").stdout)
        for redirection, reason in ((f"<{FOLDER}", "Is a directory"), ("<&-", "Bad file descriptor")):
            done = subprocess.run(f"'{TOOL}' payload - {redirection}", shell=True, capture_output=True, text=True)
            self.assertEqual(done.returncode, 2)
            self.assertIn("standard input: can't be read: " + reason, done.stdout)

    def test_what_fails_can_be_chosen(self):
        clean, note, warning, error = (FOLDER / f"{name}.json" for name in (
            "valid.silent", "handled-by-second-call", "unknown-type", "alert-is-text"))
        for severity, statuses in (("error", [0, 0, 0, 1]), ("warning", [0, 0, 1, 1]), ("note", [0, 1, 1, 1]),
                                   ("never", [0, 0, 0, 0])):
            for format in ((), ("--json",), ("--sarif",), ("--quiet",)):
                found = [run("payload", "--fail-on", severity, *format, path).returncode
                         for path in (clean, note, warning, error)]
                self.assertEqual(found, statuses, (severity, format))
            self.assertEqual(run("payload", "--fail-on", severity, "no/such/file").returncode, 2)

    def test_quiet_prints_the_findings_alone(self):
        clean, odd = FOLDER / "valid.silent.json", FOLDER / "unknown-type.json"
        whole = run("payload", odd).stdout
        quiet = run("payload", "--quiet", odd).stdout
        self.assertTrue(quiet.startswith(f"{odd}:".encode()) and whole.endswith(quiet + b"\n"), quiet)
        self.assertEqual(run("payload", "--quiet", clean).stdout, b"")
        self.assertEqual(run("payload", "--quiet", clean, odd, clean).stdout, quiet)
        self.assertEqual(run("payload", "--quiet", "no/such/file").stdout,
                         b"no/such/file: can't be read: No such file or directory\n")
        repeated = self.write("repeated.json", "{" + ",".join(['"a":1'] * 200) + "}")
        self.assertTrue(run("payload", "--quiet", repeated).stdout.endswith(b"\n100 more findings left out.\n"))

    def test_code_hosts_accept_each_rule(self):
        driver = sarif(FOLDER / "valid.silent.json")[0]["tool"]["driver"]
        self.assertRegex(driver["informationUri"], "^https://")
        for rule in driver["rules"]:
            for text in (rule["shortDescription"]["text"], rule["fullDescription"]["text"], rule["help"]["text"]):
                self.assertRegex(text, r"^[^ ].*\w.*\.$", rule["id"])
            self.assertTrue(rule["fullDescription"]["text"].startswith(rule["shortDescription"]["text"]), rule["id"])
            self.assertIn(rule["defaultConfiguration"]["level"], ("error", "warning", "note"), rule["id"])

    def test_every_finding_is_in_sarif_where_it_is_in_text(self):
        files = payload_files()
        wanted = []
        for path, found in zip(files, report(files)):
            for finding in found["findings"]:
                begin = found["file"], finding["line"], finding["column"], finding["endLine"], finding["endColumn"]
                wanted.append((finding["code"], finding["severity"], *begin, bool(finding["edits"])))
        log, status = sarif(*files)
        results = []
        for result in log["results"]:
            place = result["locations"][0]["physicalLocation"]
            region = place["region"]
            self.assertEqual(log["tool"]["driver"]["rules"][result["ruleIndex"]]["id"], result["ruleId"])
            results.append((result["ruleId"], result["level"], unquote(place["artifactLocation"]["uri"])[len("file://"):],
                            region["startLine"], region["startColumn"], region["endLine"], region["endColumn"],
                            "fixes" in result))
        self.assertEqual((results, status), (wanted, 1))
        text = run("payload", *files).stdout.decode()
        self.assertEqual([place for place in re.findall(r"^(/.*?:\d+:\d+): (?:error|warning|note): ", text, re.M)],
                         [f"{file}:{line}:{column}" for _, _, file, line, column, *_ in wanted])

    def test_both_documents_carry_the_tools_version(self):
        version = run("--version").stdout.decode().split()[-1]
        path = FOLDER / "valid.silent.json"
        document = json.loads(run("payload", "--json", path).stdout)
        self.assertEqual((document["tool"]["version"], sarif(path)[0]["tool"]["driver"]["version"]), (version, version))

    def test_a_fix_in_sarif_is_the_exact_remedy(self):
        # Columns count characters, whatever they take in bytes or UTF-16.
        path = self.write("a b%é.apns", '{"aps": {"alert": {"body": "x"}, "😀": 1, "Badge": 2}}')
        log, status = sarif(path)
        result, = log["results"]
        change = result["fixes"][0]["artifactChanges"][0]
        self.assertTrue(change["artifactLocation"]["uri"].endswith("/a%20b%25%c3%a9.apns"))
        region = change["replacements"][0]["deletedRegion"]
        line = path.read_text()
        self.assertEqual(line[region["startColumn"] - 1:region["endColumn"] - 1], '"Badge"')
        self.assertEqual((change["replacements"][0]["insertedContent"]["text"], status), ('"badge"', 0))

    def test_sarif_reports_what_it_could_not_read(self):
        repeated = self.write("repeated.json", "{" + ",".join(['"a":1'] * 200) + "}")
        log, status = sarif("no/such file", repeated)
        invocation, = log["invocations"]
        self.assertEqual((invocation["executionSuccessful"], status), (False, 2))
        notices = [notice["message"]["text"] for notice in invocation["toolExecutionNotifications"]]
        self.assertEqual(notices[0], "no/such file can't be read: No such file or directory")
        self.assertRegex(notices[1], "^100 more findings in .*repeated.json left out$")

    def test_the_sarif_schema_holds(self):
        log = json.loads(run("payload", "--sarif", FOLDER / "misspelt-key.json").stdout)
        schema = json.loads((TESTS / "sarif" / "sarif-2.1.0.json").read_text())
        jsonschema.validate(log, schema)
        for path, member in ((["runs", 0], "tool"), (["runs", 0, "results", 0], "message"), ([], "version"),
                             (["runs", 0, "results", 0, "fixes", 0, "artifactChanges", 0], "replacements"),
                             (["runs", 0, "tool", "driver", "rules", 0], "id")):
            broken = json.loads(json.dumps(log))
            node = broken
            for step in path:
                node = node[step]
            del node[member]
            with self.assertRaises(jsonschema.ValidationError, msg=member):
                jsonschema.validate(broken, schema)

    def test_the_documents_say_of_each_code_what_sarif_says(self):
        rules = sarif(FOLDER / "valid.silent.json")[0]["tool"]["driver"]["rules"]
        table = re.findall(r"^\| `([a-z-]+)` \| (error|warning|note) \| (.*) \|$", (DOCS / "payloads.md").read_text(), re.M)
        self.assertEqual([(rule["id"], rule["defaultConfiguration"]["level"], rule["help"]["markdown"]) for rule in rules],
                         [(code, severity, help + ".") for code, severity, help in table])

    def test_many_files_are_reported_as_one_after_the_other(self):
        folder = Path(self.scratch.name) / "campaigns"
        kinds = [path for path in payload_files() if code_of(path) not in ("too-large",)]
        for number, kind in enumerate(kinds[::2]):
            path = folder / f"{number % 7}" / f"{number}.{'apns' if number % 2 else 'json'}"
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_bytes(kind.read_bytes())
        (folder / "3" / "unreadable.json").symlink_to("nowhere")
        (folder / "notes.txt").write_text("no payload")
        (folder / ".hidden.json").write_text("no payload")
        files = sorted(path for path in folder.glob("*/*"))
        one_by_one = [run("payload", path).stdout for path in files]
        together = run("payload", folder)
        self.assertTrue(together.stdout.startswith(b"".join(one_by_one)))
        self.assertRegex(together.stdout.decode().splitlines()[-1], rf"^{len(files)} files: .*; 1 can't be read$")
        self.assertEqual(together.returncode, 2)
        for option in ("--json", "--sarif"):
            name = "files" if option == "--json" else "results"
            def parts(*arguments):
                document = json.loads(run("payload", option, *arguments).stdout)
                return (document if option == "--json" else document["runs"][0])[name]
            self.assertEqual(parts(folder), [part for path in files for part in parts(path)])

    def test_patterns_are_matched(self):
        for name in ("b.apns", "a.apns", "c.json", "[a].apns"):
            self.write(name, (FOLDER / "valid.silent.json").read_text())
        found = report([f"{self.scratch.name}/*.apns", f"{self.scratch.name}/[a].apns", f"{self.scratch.name}/[c].json"])
        self.assertEqual([Path(one["file"]).name for one in found], ["[a].apns", "a.apns", "b.apns", "[a].apns", "c.json"])
        nothing, = report([f"{self.scratch.name}/*.none"])
        self.assertEqual(nothing["problem"], "No such file or directory")

    def test_a_commit_hook_and_a_workflow_lint_what_changed(self):
        repository = Path(self.scratch.name) / "repository"
        repository.mkdir()
        tools = Path(self.scratch.name) / "bin"
        tools.mkdir()
        (tools / "quorvantis-push").symlink_to(Path(TOOL).resolve())
        environment = {**os.environ, "PATH": f"{tools}:{os.environ['PATH']}", "HOME": self.scratch.name, "BASE": "HEAD~1"}

        def shell(script):
            return subprocess.run(["bash", "-eo", "pipefail", "-c", script], cwd=repository, env=environment,
                                  capture_output=True, text=True, timeout=60)

        commit = "git add -A && git -c user.name=a -c user.email=a@example.com commit -qm x"
        (repository / "old.apns").write_text("no JSON")
        self.assertEqual(shell("git init -q && " + commit).returncode, 0)
        (repository / "new one.apns").write_bytes((FOLDER / "alert-is-text.json").read_bytes())
        self.assertEqual(shell(commit).returncode, 0)

        workflow = (SOURCE / "packaging" / "lint-payloads.yml").read_text()
        script = textwrap.dedent(re.search(r"shell: bash\n +run: \|\n((?: {10}.*\n)+)", workflow).group(1))
        self.assertEqual(shell(script).returncode, 1)
        results = json.loads((repository / "payloads.sarif").read_text())["runs"][0]["results"]
        self.assertEqual([(result["ruleId"], result["locations"][0]["physicalLocation"]["artifactLocation"]["uri"])
                          for result in results], [("alert-is-text", "new%20one.apns")])

        entry = re.search(r"^  entry: (.*)$", (SOURCE / ".pre-commit-hooks.yaml").read_text(), re.M).group(1)
        (repository / "odd.apns").write_bytes((FOLDER / "unknown-type.json").read_bytes())
        (repository / "note.apns").write_bytes((FOLDER / "handled-by-second-call.json").read_bytes())
        self.assertEqual([shell(f"{entry} '{name}'").returncode
                          for name in ("new one.apns", "old.apns", "odd.apns", "note.apns")], [1, 1, 1, 0])

    def test_wrong_arguments(self):
        path = FOLDER / "valid.silent.json"
        for arguments in ([], ["--yaml", path], ["--json", "--sarif", path], ["--json", "--quiet", path],
                          ["--fail-on", "all", path], ["--fail-on", path], ["--system-version", "9.3", path], ["--system-version", "new", path],
                          ["-", "-"]):
            done = run("payload", *arguments)
            self.assertEqual((done.returncode, done.stdout, done.stderr.count(b"\n")), (2, b"", 1), arguments)

    def test_any_bytes_are_answered(self):
        valid = (FOLDER / "handled-by-second-call.json").read_bytes()
        chance = random.Random(4)
        cases = [valid[:length] for length in range(0, len(valid), 3)]
        cases += [valid[:at] + bytes([chance.randrange(256)]) + valid[at + 1:] for at in range(0, len(valid), 3)]
        cases += [bytes([byte]) for byte in range(0, 256, 5)] + [chance.randbytes(2000), b"\0" * 2000]
        files = [self.write(f"{number}.json", case) for number, case in enumerate(cases)]
        self.assertEqual(len(report(files)), len(cases))

    def test_utf16_is_named(self):
        for encoding in ("utf-16", "utf-16-le", "utf-16-be"):
            found, = report([self.write("wide.json", '{"aps": {}}'.encode(encoding))])
            self.assertEqual([finding["message"] for finding in found["findings"]],
                             ["can't be read as JSON: the text is UTF-16"], encoding)

    def test_huge_and_hostile_payloads_are_answered_in_bounded_memory(self):
        deep = 100_000
        long_key = "k" * 500_000
        cases = {
            "arrays": "[" * deep + "]" * deep,
            "objects": '{"aps":' * deep + "1" + "}" * deep,
            "deep extra": '{"aps":{"alert":{},"type":"pushlib-extras","extra1":%s}}' % ("[" * 400 + "]" * 400),
            "megabyte": '{"aps":{"alert":{"body":"%s"}}}' % ("x" * 2**20),
            "thousand keys": json.dumps({"aps": {"alert": {"body": "x"}, **{f"key{n}": n for n in range(1000)}}}),
            "repeated keys": "{" + ",".join(['"a":1'] * 100_000) + "}",
            "misspelt keys": json.dumps({"aps": {" " * n + "type" + "-" * m: 1 for n in range(60) for m in range(60)}}),
            "long keys": '{"aps":{"alert":{"%s":[%s]},"extra1":{"%s":[%s]}},"%s":[%s]}' % (
                (long_key, ",".join(["null"] * 50_000)) * 3),
            "deeper than is read": '{"aps":{"alert":{"body":"x"},"extra1":%s}}' % ("[" * 511 + "]" * 511),
            "no blank": '{"aps":{"alert":{"body":"%s"},"type":"pushlib-abrirurl","urlnoti":"https://a"}}' % ("é" * 30_000),
        }
        for name, content in cases.items():
            path = self.write(name, content)
            found, = report([path])
            self.assertLessEqual(len(found["findings"]), 100, name)
            self.assertIn(run("payload", path).returncode, (0, 1), name)
        repeated, = report([Path(self.scratch.name) / "repeated keys"])
        self.assertEqual(len(repeated["findings"]) + repeated["findingsLeftOut"], 100_001)

        self.assertIn(b"it was only checked", run("payload", Path(self.scratch.name) / "megabyte").stdout)

        endless = run("payload", "/dev/zero")
        self.assertEqual(endless.returncode, 2)
        self.assertIn(b"larger than 4 MiB", endless.stdout)
        largest = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
        self.assertLess(largest, 1 << 20, "KiB at most")

    def test_no_terminal_controls_are_printed(self):
        nasty = "\\u001b[2J\\u009b2J\x7f\u202e\u2066"
        path = self.write("nasty.json", '{"aps":{"alert":{"title":"%s","body":"a\\nb"},"type":"pushlib-abrirurl",'
                                        '"urlnoti":"%s","%s":{"\\u001b":1,"\\u001b":2}}}' % (nasty, nasty, nasty))
        text = run("payload", path).stdout.decode()
        self.assertIn("│", text)
        self.assertEqual(re.findall("[\x00-\x09\x0b-\x1f\x7f-\x9f\u202a-\u202e\u2066-\u2069]", text), [])


if __name__ == "__main__":
    TOOL = sys.argv.pop(1)
    write_payloads()
    unittest.main()
