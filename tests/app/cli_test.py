#!/usr/bin/env python3
"""The tethrix command line: wrong input gets one clear line and a non-zero exit, and the
tools find content/ from any folder. Usage: cli_test.py PATH/TO/tethrix"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

TETHRIX = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else "build/tethrix"
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def tethrix(*args, cwd=ROOT, env=None, exe=None):
    e = dict(os.environ, ALSOFT_DRIVERS="null", SDL_AUDIODRIVER="dummy")
    e.pop("TETHRIX_CONTENT", None)
    e.update(env or {})
    return subprocess.run([exe or TETHRIX, *args], cwd=cwd, env=e, capture_output=True, text=True, timeout=240)


class WrongInputGetsOneLineAndANonZeroExit(unittest.TestCase):
    CASES = [
        # (arguments, a fragment of the one line on stderr)
        (["run", "Exit", "--frames", "abc"], "--frames takes a whole number"),
        (["run", "Exit", "--frames", "1.5"], "--frames takes a whole number"),
        (["run", "Exit", "--frames", "-3"], "--frames takes a whole number"),
        (["run", "Exit", "--seconds", "abc"], "--seconds takes a number of game seconds"),
        (["run", "Exit", "--seconds", "-1"], "--seconds takes a number of game seconds"),
        (["run", "Exit", "--frames"], "--frames needs a value"),
        (["run", "Exit", "--seconds", "--strict"], "--seconds needs a value"),
        (["run", "Exit", "--frames", "2", "--seconds", "1"], "give one"),
        (["run", "Exit", "--frames", "10", "--screenshot", "x.png", "--at", "5"], "after the run's end"),
        (["run", "Exit", "--screenshot", "x.jpg"], "PNG"),
        (["run", "Exit", "--bogus"], "unknown option --bogus"),
        (["run", "Exit", "--trace", "0"], "--trace takes a whole number of frames >= 1"),
        (["run", "Exit", "--trace", "2.5"], "--trace takes a whole number of frames >= 1"),
        (["run", "NoSuchScene", "--frames", "1"], "no scene 'NoSuchScene'"),
        (["play", "--size"], "--size needs a value"),
        (["validate", "--nope"], "unknown option --nope"),
        (["components", "Bogus"], "no component type 'Bogus'"),
        (["components", "FP_Controler"], "did you mean 'FP_Controller'"),
        (["--content", "/nonexistent/folder", "validate"], "not a content folder"),
        (["soak", "--minutes", "abc"], "--minutes takes a number of minutes"),
        (["soak", "--minutes", "0"], "--minutes takes a number of minutes"),
        (["soak", "--seed", "-1"], "--seed takes a whole number"),
        (["soak", "Level"], "takes no scene"),
    ]

    def test_each_case(self):
        for args, fragment in self.CASES:
            with self.subTest(args=args):
                r = tethrix(*args)
                self.assertNotEqual(r.returncode, 0, r.stdout + r.stderr)
                errors = [l for l in r.stderr.splitlines() if l.strip()]
                self.assertEqual(len(errors), 1, r.stderr)
                self.assertIn(fragment, errors[0])

    def test_every_component_says_in_one_line_what_it_does(self):
        import json
        r = tethrix("components", "--json")
        self.assertEqual(r.returncode, 0, r.stderr)
        missing = [c["type"] for c in json.loads(r.stdout) if not c.get("help")]
        self.assertEqual(missing, [])

    def test_run_trace_prints_the_load_and_every_nth_frame_with_time_and_place(self):
        r = tethrix("run", "Exit", "--frames", "20", "--dt", "0.05", "--trace", "10")
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
        lines = [l for l in r.stdout.splitlines() if l.startswith("trace: ")]
        self.assertRegex(lines[0], r"^trace: frame 0, 0\.000 s, player .*: scene loaded: .*\.json$")
        self.assertRegex(lines[1], r"^trace: frame 10, 0\.500 s, player (\(-?\d+\.\d\d, -?\d+\.\d\d, -?\d+\.\d\d\)|-)$")
        self.assertRegex(lines[2], r"^trace: frame 20, 1\.000 s, player ")
        self.assertEqual(len(lines), 3, r.stdout)

    def test_components_text_shows_each_fields_help(self):
        r = tethrix("components", "Keypad")
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertIn("keypadCode: string = \"470285\"  - the code that opens the door", r.stdout)
        self.assertRegex(r.stdout, r"Ans: [^\n]*\(required\)  - the entered digits")

    def test_components_help_explains_json(self):
        r = tethrix("components", "--help")
        self.assertEqual(r.returncode, 0)
        self.assertIn("--json", r.stdout)
        self.assertIn("JSON", r.stdout)


class ContentIsFoundFromAnyFolder(unittest.TestCase):
    def files_checked(self, r):
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
        return r.stdout.strip().splitlines()[-1]

    def test_validate_and_run_from_another_folder_see_the_same_content(self):
        at_root = self.files_checked(tethrix("validate"))
        with tempfile.TemporaryDirectory() as elsewhere:
            self.assertEqual(self.files_checked(tethrix("validate", cwd=elsewhere)), at_root)
            r = tethrix("run", "Exit", "--frames", "2", "--strict", cwd=elsewhere)
            self.assertEqual(r.returncode, 0, r.stderr)
            named = tethrix("validate", cwd=elsewhere, env={"TETHRIX_CONTENT": os.path.join(ROOT, "content")})
            self.assertEqual(self.files_checked(named), at_root)
            given = tethrix("--content", os.path.join(ROOT, "content"), "validate", cwd=elsewhere)
            self.assertEqual(self.files_checked(given), at_root)

    def test_without_any_content_folder_the_tools_say_so_and_fail(self):
        with tempfile.TemporaryDirectory() as alone:
            exe = os.path.join(alone, "tethrix")
            shutil.copy(TETHRIX, exe)
            for args in (["validate"], ["run", "Exit", "--frames", "1"]):
                with self.subTest(args=args):
                    r = tethrix(*args, cwd=alone, exe=exe)
                    self.assertEqual(r.returncode, 2, r.stdout + r.stderr)
                    self.assertIn("cannot find the game's content/ folder", r.stderr)
                    self.assertNotIn("no faults", r.stdout)
            r = tethrix("components", "FP_Controller", cwd=alone, exe=exe)
            self.assertEqual(r.returncode, 0, r.stderr)  # needs no content


class Soak(unittest.TestCase):
    """A few seconds of the soak: it visits the menu and the levels in turn; an error in the log
    fails it."""

    def test_a_short_soak_visits_the_menu_and_the_levels_and_passes(self):
        r = tethrix("soak", "--minutes", "0.15", "--visit", "2", "--seed", "3")
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
        self.assertIn("soak: passed", r.stdout)
        shown = [l for l in r.stdout.splitlines() if "shown:" in l]
        self.assertEqual(len(shown), 1, r.stdout)
        self.assertIn("MainMenu x", shown[0])
        self.assertIn("Level x", shown[0])
        # No first minute to compare the end with: said, not guessed.
        self.assertRegex(r.stdout, r"resident \d+ MB at the end; memory growth not checked: the run ended within its first minute")

    def test_an_error_in_the_log_fails_the_soak(self):
        with tempfile.TemporaryDirectory() as content:
            os.makedirs(os.path.join(content, "scenes"))
            with open(os.path.join(content, "project.json"), "w") as f:
                f.write('{"scenes": [{"name": "MainMenu", "path": "scenes/menu.json"}]}')
            with open(os.path.join(content, "scenes", "menu.json"), "w") as f:
                f.write('{"objects": [{"name": "Broken", "components": [{"type": "NoSuchPart"}]}]}')
            r = tethrix("--content", content, "soak", "--minutes", "0.02", "--visit", "1")
            self.assertEqual(r.returncode, 1, r.stdout + r.stderr)
            self.assertIn("error(s) in the log", r.stderr)
            self.assertIn("NoSuchPart", r.stderr)
            self.assertIn("soak: FAILED", r.stdout)


if __name__ == "__main__":
    unittest.main()
