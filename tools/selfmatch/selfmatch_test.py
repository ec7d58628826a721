#!/usr/bin/env python3
"""Short runs of the match driver against the built GTP player.

usage: selfmatch_test.py PATH/TO/velmora_gtp OUT_FOLDER
"""

import re
import subprocess
import sys
import unittest
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
import selfmatch  # noqa: E402

PLAYER = None
OUT = None


def run(*args):
    r = subprocess.run([sys.executable, str(HERE / "selfmatch.py"), *args], capture_output=True, text=True,
                       timeout=120)
    return r.returncode, r.stdout, r.stderr


def level(n):
    return f"{PLAYER} --level {n} --seed {{seed}}"


class Wilson(unittest.TestCase):
    def test_known_intervals(self):
        for wins, games, lo, hi in [(5, 10, 0.2366, 0.7634), (0, 10, 0.0, 0.2775), (20, 20, 0.8389, 1.0)]:
            got = selfmatch.wilson(wins, games)
            self.assertAlmostEqual(got[0], lo, places=3, msg=(wins, games))
            self.assertAlmostEqual(got[1], hi, places=3, msg=(wins, games))


class Driver(unittest.TestCase):
    def test_short_match_scores_every_game(self):
        out = OUT / "match"
        rc, stdout, err = run("--a-cmd", level(1), "--b-cmd", level(1), "--games", "2", "--out", str(out))
        self.assertEqual(rc, 0, err)
        self.assertIn("distinct games scored: 2 (of 2 played, 2 distinct)", stdout)
        wins = re.search(r"wins: A ([0-9.]+), B ([0-9.]+)", stdout)
        self.assertIsNotNone(wins, stdout)
        self.assertEqual(float(wins.group(1)) + float(wins.group(2)), 2)
        self.assertRegex(stdout, r"A win rate: [0-9.]+% \(95% Wilson interval [0-9.]+% - [0-9.]+%\)")
        for i in range(2):
            sgf = (out / f"g{i:03d}.sgf").read_text()
            self.assertRegex(sgf, r"RE\[[BW]\+[0-9.]+\]")
            # Colours alternate: A has black in game 0, B in game 1.
            self.assertIn("PB[velmora_gtp (A)]" if i == 0 else "PB[velmora_gtp (B)]", sgf)

    def test_repeated_games_count_once(self):
        # A deterministic player against itself without a seeded opening plays
        # one game twice.
        rc, stdout, err = run("--a-cmd", level(1), "--b-cmd", level(1), "--games", "2", "--opening", "0",
                              "--out", str(OUT / "repeat"))
        self.assertEqual(rc, 0, err)
        self.assertIn("distinct games scored: 1 (of 2 played, 1 distinct)", stdout)
        self.assertIn("same game as 0", stdout)

    def test_identity_tells_same_from_different(self):
        rc, stdout, err = run("--identity", "--a-cmd", level(1), "--b-cmd", level(1), "--games", "2",
                              "--out", str(OUT / "same"))
        self.assertEqual(rc, 0, err)
        self.assertIn("identical: 2 of 2 games (2 distinct move sequences)", stdout)
        rc, stdout, err = run("--identity", "--a-cmd", level(1), "--b-cmd", level(2), "--games", "2",
                              "--out", str(OUT / "different"))
        self.assertEqual(rc, 1, err)
        self.assertRegex(stdout, r"differs at move \d+: A [A-J0-9a-z]+, B [A-J0-9a-z]+")

    def test_failing_player_is_an_error_not_a_result(self):
        # One that dies at once, and one that plays but exits non-zero at the
        # end, as a player does when a sanitizer reports.
        for name, cmd, note in [("dead", "false", "false died"),
                                ("status", f"sh -c '{PLAYER} --level 1; exit 3'", "ended with status 3")]:
            rc, stdout, err = run("--a-cmd", cmd, "--b-cmd", level(1), "--games", "1", "--out", str(OUT / name))
            self.assertEqual(rc, 1, name)
            self.assertIn("distinct games scored: 0", stdout, name)
            self.assertIn(note, stdout, name)


if __name__ == "__main__":
    PLAYER = Path(sys.argv[1]).resolve()
    OUT = Path(sys.argv[2])
    OUT.mkdir(parents=True, exist_ok=True)
    unittest.main(argv=[sys.argv[0]], verbosity=2)
