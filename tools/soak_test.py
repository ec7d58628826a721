#!/usr/bin/env python3
"""The soak's position check, against scripted GTP players.

A player that keeps a captured stone on its board is reported at the move
that should have taken it; a player that keeps the rules is not.

usage: soak_test.py OUT_FOLDER
"""

import os
import stat
import sys
import tempfile
import unittest
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
import soak  # noqa: E402

OUT = None

# A GTP player on the soak's own board. Its engine moves take white A9 with
# black B9 and A8 (the opening never plays on the first line), then pass.
# With CAPTURES False it puts stones down without ever taking one off.
PLAYER = r'''#!/usr/bin/env python3
import sys
sys.path.insert(0, {tools!r})
import soak
CAPTURES = {captures}
board = soak.Board(9)
plans = {{1: ["B9", "A8"], 2: ["A9"]}}
played = []
for line in sys.stdin:
    words = line.split()
    if not words:
        continue
    name, args, reply = words[0], words[1:], ""
    if name == "quit":
        print("=\n", flush=True)
        break
    if name == "play" or name == "genmove":
        colour = 1 if args[0].lower().startswith("b") else 2
        if name == "genmove":
            v = plans[colour].pop(0) if plans[colour] else "pass"
            reply = v
        else:
            v = args[1]
        p = soak.parse_vertex(v, 9)
        if CAPTURES:
            board.play(colour, p)
        else:
            board.history.append((dict(board.cells), board.ko))
            if p is not None:
                board.cells[p] = colour
        played.append((name, colour, v))
    elif name == "undo":
        board.undo()
        kind, colour, v = played.pop()
        if kind == "genmove" and v != "pass":
            plans[colour].insert(0, v)
    elif name == "list_stones":
        colour = 1 if args[0].lower().startswith("b") else 2
        reply = " ".join(soak.vertex(p, 9) for p, c in sorted(board.cells.items()) if c == colour)
    print("= " + reply + "\n", flush=True)
'''


def fake_player(folder, captures):
    path = Path(folder) / ("honest.py" if captures else "forgetful.py")
    path.write_text(PLAYER.format(tools=str(HERE), captures=captures))
    path.chmod(path.stat().st_mode | stat.S_IXUSR)
    return path


class PositionCheck(unittest.TestCase):
    def run_soak(self, captures, name):
        with tempfile.TemporaryDirectory() as folder:
            gtp = fake_player(folder, captures)
            out = Path(OUT) / name
            status = soak.main(["--gtp", str(gtp), "--games", "4", "--jobs", "1", "--size", "9",
                                "--max-moves", "30", "--out", str(out)])
            return status, (out / "report.txt").read_text()

    def test_a_stone_left_on_the_board_is_reported(self):
        status, report = self.run_soak(False, "forgetful")
        self.assertEqual(status, 1, report)
        self.assertIn("games 1,", report)  # the soak stops at the first report
        self.assertIn("reports: 1", report)
        self.assertIn("the engine's white stones differ after move", report)
        self.assertIn("B A8: extra [A9], missing []", report)

    def test_a_player_that_keeps_the_rules_is_not_reported(self):
        status, report = self.run_soak(True, "honest")
        self.assertEqual(status, 0, report)
        self.assertIn("games 4,", report)
        self.assertIn("reports: 0", report)


if __name__ == "__main__":
    OUT = sys.argv.pop(1)
    os.makedirs(OUT, exist_ok=True)
    unittest.main()
