#!/usr/bin/env python3
"""GNU Go judges hand-made games: each ends in a blunder of one kind, and
the judge flags it and keeps the position.

usage: judge_test.py OUT_FOLDER
"""

import csv
import subprocess
import sys
import unittest
from pathlib import Path

HERE = Path(__file__).resolve().parent
OUT = None

# The last move of each game is the one judged (the rest is skipped).
GAMES = {
    # White's F2 stands in atari beside black's E2, itself in atari; white
    # plays far away instead of taking at E1.
    "atari": ("PB[gnugo]PW[velmora]", ";B[fd];W[cd];B[ee];W[df];B[ff];W[dg];B[fg];W[eg];B[gg];W[dh];B[gh];W[cf];B[eh]"
                                      ";W[fh];B[gc];W[cb];B[fb];W[dc];B[hd];W[ai]"),
    # Black passes with the upper left still open.
    "pass": ("PB[velmora]PW[gnugo]", ";B[ed];W[ce];B[fg];W[dc];B[gc];W[dg];B[ec];W[db];B[eb];W[eh];B[fh];W[ea];B[fa]"
                                     ";W[da];B[fb];W[fi];B[gi];W[ei];B[gh];W[eg];B[ef];W[df];B[ee];W[dd];B[de];W[];B[]"),
    # Black joins C2 to D2 with a single liberty left at C1.
    "self": ("PB[velmora]PW[gnugo]", ";B[ch];W[bh];B[ge];W[cg];B[gd];W[dg];B[fe];W[eh];B[gf];W[di];B[dh]"),
    # Early moves GNU Go does not weigh, against its opening-library G5: a
    # sound E3 and a first-line A1.
    "opening": ("PB[gnugo]PW[velmora]", ";B[ec];W[ce];B[ee];W[eg]"),
    "first-line": ("PB[gnugo]PW[velmora]", ";B[ec];W[ce];B[ee];W[ai]"),
}


def judge(name):
    head, moves = GAMES[name]
    sgf = OUT / f"{name}.sgf"
    sgf.write_text(f"(;GM[1]FF[4]SZ[9]KM[6.5]{head}{moves})\n")
    out = OUT / name
    r = subprocess.run([sys.executable, str(HERE / "judge.py"), str(sgf), "--out", str(out),
                        "--skip", str(moves.count(";") - 1), "--jobs", "1"], capture_output=True, text=True,
                       timeout=300)
    return r, list(csv.DictReader(open(out / "moves.csv"))) if (out / "moves.csv").exists() else []


class Judge(unittest.TestCase):
    def check(self, name, kind, move, best):
        r, rows = judge(name)
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
        self.assertEqual(len(rows), 1, rows)
        row = rows[0]
        self.assertEqual(row["ours"], move, row)
        if best:
            self.assertEqual(row["gnugo"], best, row)
        self.assertIn(kind, row["kinds"].split(), row)
        self.assertGreater(float(row["loss"]), 1.0, row)
        position = Path(row["position"])
        self.assertTrue(position.exists(), row)
        # The kept position ends before the judged move.
        self.assertEqual(position.read_text().count(";B[") + position.read_text().count(";W["),
                         GAMES[name][1].count(";") - 1)
        self.assertIn(kind, (OUT / name / "blunders.md").read_text())

    def test_stone_left_in_atari(self):
        self.check("atari", "left-in-atari", "A1", "E1")

    def test_pass_with_points_open(self):
        self.check("pass", "pass-open", "pass", "C6")

    def test_self_atari(self):
        self.check("self", "self-atari", "D2", None)

    def test_unweighed_move_judged_by_play_out(self):
        losses = {}
        for name, move in (("opening", "E3"), ("first-line", "A1")):
            with self.subTest(name):
                r, rows = judge(name)
                self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
                row = rows[0]
                self.assertEqual((row["ours"], row["weighed"]), (move, "0"), row)
                # Its opening-library value alone would make either a 75-point loss.
                self.assertGreaterEqual(float(row["value_best"]), 50.0, row)
                self.assertNotEqual(row["played_out"], "", row)
                losses[name] = float(row["loss"])
        self.assertLessEqual(losses["opening"], 20.0, losses)
        self.assertGreaterEqual(losses["first-line"], losses["opening"] + 15.0, losses)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    OUT = Path(sys.argv.pop())
    OUT.mkdir(parents=True, exist_ok=True)
    unittest.main()
