#!/usr/bin/env python3
"""Has GNU Go judge every move of one player in the games of a match folder
(the gNNN.sgf files selfmatch.py writes) and flags the blunders.

For each move of ours GNU Go (level 10 by default) names its own best move in
the position; the points lost are the value GNU Go gives its move minus the
value it gives ours (0 for a pass). GNU Go gives no value to a move it saw
no reason for, and its early values on a small board come from its opening
library rather than from points; so a move it did not weigh, or one of the
first N plies on an NxN board, which would lose --threshold points or more by
those values, loses instead what GNU Go's own play-out (final_score at
--playout-level) after its move scores above the play-out after ours, at
most the value loss. A move is flagged when
- it loses --threshold points or more ("loss"),
- it is a pass while GNU Go's move still gains --pass-points or more
  ("pass-open"),
- a string of ours stood in atari, GNU Go could save it, and after our move it
  can still be taken ("left-in-atari"),
- it puts its own string in atari where it can be taken, losing two stones
  or more, or one stone and at least a point ("self-atari").
Tactical flags need the move to lose some points too (--tactical-points), so
that a good sacrifice is not called a blunder.

Writes into --out: moves.csv (every judged move), blunders.csv and
blunders.md (the flagged ones, worst first), positions/*.sgf (each flagged
position with the move still to play, our move and GNU Go's in the comment)
and summary.txt (moves judged, median and mean points lost, flags by kind).
See tools/selfmatch/README.md.
"""

import argparse
import concurrent.futures
import csv
import re
import shutil
import statistics
import subprocess
import sys
from pathlib import Path

COLUMNS = "ABCDEFGHJKLMNOPQRST"
SGF_LETTERS = "abcdefghijklmnopqrs"


class JudgeError(Exception):
    pass


# ---- SGF (the plain records selfmatch.py writes, and others without variations) ----


def parse_sgf(text):
    """(size, komi, properties of the root, [(colour, point or None)])."""
    props = dict(re.findall(r"\b(SZ|KM|PB|PW|RE)\[((?:\\.|[^\]])*)\]", text.split(";B[")[0].split(";W[")[0]))
    size = int(props.get("SZ", "19"))
    if size not in (9, 13, 19):
        raise JudgeError(f"board size {size}")
    komi = float(props.get("KM", "0") or 0)
    moves = []
    for colour, p in re.findall(r";\s*([BW])\[([a-s]{0,2})\]", text):
        if p == "" or (p == "tt" and size <= 19):
            moves.append((colour, None))
        else:
            x, y = SGF_LETTERS.index(p[0]), SGF_LETTERS.index(p[1])
            if x >= size or y >= size:
                raise JudgeError(f"point {p} off the board")
            moves.append((colour, (x, y)))
    return size, komi, props, moves


def vertex(point, n):
    return "pass" if point is None else f"{COLUMNS[point[0]]}{n - point[1]}"


def parse_vertex(v, n):
    v = v.strip().upper()
    if v in ("PASS", "RESIGN"):
        return None
    return COLUMNS.index(v[0]), n - int(v[1:])


def write_position(path, n, komi, props, moves, comment):
    head = f"(;GM[1]FF[4]CA[UTF-8]AP[judge]SZ[{n}]KM[{komi}]PB[{props.get('PB', '')}]PW[{props.get('PW', '')}]"
    head += f"C[{comment.replace(']', ')')}]"
    body = "".join(f";{c}[{'' if p is None else SGF_LETTERS[p[0]] + SGF_LETTERS[p[1]]}]" for c, p in moves)
    Path(path).write_text(head + body + ")\n")


# ---- a small board to find strings and liberties ----


class Board:
    def __init__(self, n):
        self.n = n
        self.cells = {}

    def neighbours(self, p):
        x, y = p
        for q in ((x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1)):
            if 0 <= q[0] < self.n and 0 <= q[1] < self.n:
                yield q

    def string(self, p):
        colour = self.cells[p]
        stones, libs, todo = {p}, set(), [p]
        while todo:
            q = todo.pop()
            for r in self.neighbours(q):
                c = self.cells.get(r)
                if c is None:
                    libs.add(r)
                elif c == colour and r not in stones:
                    stones.add(r)
                    todo.append(r)
        return stones, libs

    def play(self, colour, p):
        if p is None:
            return
        self.cells[p] = colour
        other = "W" if colour == "B" else "B"
        for q in self.neighbours(p):
            if self.cells.get(q) == other:
                stones, libs = self.string(q)
                if not libs:
                    for s in stones:
                        del self.cells[s]
        stones, libs = self.string(p)
        if not libs:
            for s in stones:
                del self.cells[s]

    def strings_in_atari(self, colour):
        seen, out = set(), []
        for p, c in self.cells.items():
            if c == colour and p not in seen:
                stones, libs = self.string(p)
                seen |= stones
                if len(libs) == 1:
                    out.append((min(stones), stones))
        return out


# ---- GNU Go ----


class Gnugo:
    def __init__(self, argv):
        self.proc = subprocess.Popen(argv, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                     text=True)

    def cmd(self, text):
        self.proc.stdin.write(text + "\n")
        self.proc.stdin.flush()
        lines = []
        while True:
            line = self.proc.stdout.readline()
            if not line:
                raise JudgeError(f"gnugo died during '{text}'")
            line = line.rstrip("\n")
            if line == "" and lines:
                break
            if line or lines:
                lines.append(line)
        reply = " ".join(lines).strip()
        if reply.startswith("?"):
            raise JudgeError(f"gnugo refused '{text}': {reply}")
        return reply[1:].strip()

    def move_values(self, n):
        """GNU Go's values (in points) of the moves it weighed at its last genmove."""
        # With no move weighed, GNU Go ends this answer with a single newline;
        # an echo behind it marks the end.
        self.proc.stdin.write("all_move_values\necho judge-end\n")
        self.proc.stdin.flush()
        text = []
        while True:
            line = self.proc.stdout.readline()
            if not line:
                raise JudgeError("gnugo died during 'all_move_values'")
            if line.strip() == "= judge-end":
                self.proc.stdout.readline()
                break
            text.append(line)
        values = {}
        for v, val in re.findall(r"([A-T][0-9]+)\s+(-?[0-9.]+)", "".join(text)):
            values[parse_vertex(v, n)] = float(val)
        return values

    def played_out(self, colour, point, n, level, judge_level):
        """GNU Go's score for colour (points ahead) when it plays the game out at level from colour's move
        at point (its final_score), or None when the move is illegal."""
        try:
            self.cmd(f"play {colour} {vertex(point, n)}")
        except JudgeError:
            return None
        try:
            self.cmd(f"level {level}")
            m = re.match(r"([BW])\+([0-9.]+)", self.cmd("final_score"))
        finally:
            self.cmd(f"level {judge_level}")
            self.cmd("undo")
        if not m:
            return 0.0
        ahead = float(m.group(2))
        return ahead if m.group(1) == colour else -ahead

    def can_take(self, point, n):
        """Whether the string at point can be captured (the side to move aside)."""
        return not self.cmd(f"attack {vertex(point, n)}").startswith("0")

    def can_save(self, point, n):
        return not self.cmd(f"defend {vertex(point, n)}").startswith("0")

    def close(self):
        try:
            self.proc.stdin.write("quit\n")
            self.proc.stdin.flush()
            self.proc.wait(timeout=30)
        except (OSError, subprocess.TimeoutExpired):
            self.proc.kill()


def judge_game(job):
    args, path = job
    text = Path(path).read_text()
    n, komi, props, moves = parse_sgf(text)
    ours = None
    for colour, key in (("B", "PB"), ("W", "PW")):
        name = props.get(key, "")
        if (args.ours and args.ours == name) or (not args.ours and "gnugo" not in name.lower()):
            ours = colour
    if ours is None:
        return [], f"{path}: no player named {args.ours or '(not gnugo)'}"
    g = Gnugo([args.gnugo, "--mode", "gtp", "--level", str(args.level), "--seed", "1"])
    rows = []
    board = Board(n)
    try:
        g.cmd(f"boardsize {n}")
        g.cmd("clear_board")
        g.cmd(f"komi {komi}")
        for k, (colour, point) in enumerate(moves):
            if colour == ours and k >= args.skip:
                rows.append(judge_move(args, g, board, n, komi, props, moves, k, Path(path).stem))
            g.cmd(f"play {colour} {vertex(point, n)}")
            board.play(colour, point)
    except JudgeError as e:
        return rows, f"{path}: {e}"
    finally:
        g.close()
    return rows, None


def judge_move(args, g, board, n, komi, props, moves, k, stem):
    colour, point = moves[k]
    sign = 1 if colour == "B" else -1
    best = parse_vertex(g.cmd(f"reg_genmove {colour}"), n)
    values = g.move_values(n)
    # Strings of ours in atari that GNU Go could save.
    savable = [(p, s) for p, s in board.strings_in_atari(colour) if g.can_save(p, n)]
    v_best = values.get(best, 0.0) if best is not None else 0.0
    v_ours = values.get(point, 0.0) if point is not None else 0.0
    loss = round(max(0.0, v_best - v_ours), 1)
    weighed = point is None or point in values
    played = ""
    opening = k + 1 <= n
    if (not weighed or opening) and best is not None and point is not None and loss >= args.threshold:
        # GNU Go gives no value to a move it saw no reason for, and in the first moves its values are those
        # of its opening library, not points: such a move is judged by playing both moves out as well.
        ours_out = g.played_out(colour, point, n, args.playout_level, args.level)
        best_out = g.played_out(colour, best, n, args.playout_level, args.level)
        if ours_out is not None and best_out is not None:
            played = round(best_out - ours_out, 1)
            loss = round(min(loss, max(0.0, played)), 1)
    after = Board(n)
    after.cells = dict(board.cells)
    after.play(colour, point)
    g.cmd(f"play {colour} {vertex(point, n)}")
    kinds = []
    left = []
    for p, stones in savable:
        still = [s for s in stones if after.cells.get(s) == colour]
        if still:
            _, libs = after.string(still[0])
            if len(libs) <= 2 and g.can_take(still[0], n):
                left.append(len(stones))
    if left and loss >= args.tactical_points:
        kinds.append("left-in-atari")
    if point is not None and after.cells.get(point) == colour:
        stones, libs = after.string(point)
        if len(libs) == 1 and g.can_take(point, n):
            if len(stones) >= 2 or loss >= max(1.0, args.tactical_points):
                if loss >= args.tactical_points:
                    kinds.append("self-atari")
    g.cmd("undo")
    if point is None and best is not None:
        if loss >= args.pass_points:
            kinds.append("pass-open")
    if loss >= args.threshold and "pass-open" not in kinds:
        kinds.append("loss")
    row = {"game": stem, "move": k + 1, "colour": colour, "ours": vertex(point, n), "gnugo": vertex(best, n),
           "loss": loss, "kinds": " ".join(kinds), "atari_left": sum(left),
           "value_ours": v_ours, "value_best": v_best, "weighed": int(weighed),
           "played_out": played, "position": ""}
    if kinds:
        pos = Path(args.out) / "positions" / f"{stem}-m{k + 1:03d}.sgf"
        write_position(pos, n, komi, props, moves[:k],
                       f"{colour} to play move {k + 1}: played {row['ours']}, GNU Go {row['gnugo']}, "
                       f"loss {loss}, {row['kinds']}")
        row["position"] = str(pos)
    return row


def main(argv=None):
    ap = argparse.ArgumentParser(description="GNU Go judges one player's moves in a match folder.")
    ap.add_argument("match", help="folder with the gNNN.sgf games (or one SGF file)")
    ap.add_argument("--ours", help="the player's name as in PB/PW (default: the player not named gnugo)")
    ap.add_argument("--out", required=True, help="folder for the tables and positions")
    ap.add_argument("--level", type=int, default=10, help="GNU Go's level as judge (10)")
    ap.add_argument("--games", type=int, default=0, help="judge only the first N games (all)")
    ap.add_argument("--skip", type=int, default=2, help="plies not judged at the start (the seeded opening, 2)")
    ap.add_argument("--threshold", type=float, default=8.0, help="points lost that make a blunder (8)")
    ap.add_argument("--pass-points", type=float, default=2.0, help="points still open that a pass must not leave")
    ap.add_argument("--tactical-points", type=float, default=1.0,
                    help="points a tactical flag needs the move to lose (1)")
    ap.add_argument("--playout-level", type=int, default=5,
                    help="GNU Go's level for playing out a move it did not weigh (5; level 10 takes 5 s a play-out)")
    ap.add_argument("--jobs", type=int, default=3, help="games judged at once (3)")
    ap.add_argument("--gnugo", default=shutil.which("gnugo") or "/usr/games/gnugo")
    args = ap.parse_args(argv)
    src = Path(args.match)
    games = [src] if src.is_file() else sorted(src.glob("g[0-9][0-9][0-9].sgf"))
    if args.games:
        games = games[:args.games]
    if not games:
        print(f"judge: no games in {src}", file=sys.stderr)
        return 2
    out = Path(args.out)
    (out / "positions").mkdir(parents=True, exist_ok=True)
    rows, errors = [], []
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        for r, err in pool.map(judge_game, [(args, g) for g in games]):
            rows += r
            if err:
                errors.append(err)
    fields = ["game", "move", "colour", "ours", "gnugo", "loss", "kinds", "atari_left", "value_ours", "value_best",
              "weighed", "played_out", "position"]
    with open(out / "moves.csv", "w", newline="") as f:
        w = csv.DictWriter(f, fieldnames=fields)
        w.writeheader()
        w.writerows(rows)
    flagged = sorted((r for r in rows if r["kinds"]), key=lambda r: -r["loss"])
    with open(out / "blunders.csv", "w", newline="") as f:
        w = csv.DictWriter(f, fieldnames=fields)
        w.writeheader()
        w.writerows(flagged)
    with open(out / "blunders.md", "w") as f:
        f.write("| game | move | colour | ours | GNU Go | loss | kinds |\n|---|---|---|---|---|---|---|\n")
        for r in flagged:
            f.write(f"| {r['game']} | {r['move']} | {r['colour']} | {r['ours']} | {r['gnugo']} | {r['loss']} "
                    f"| {r['kinds']} |\n")
    losses = [r["loss"] for r in rows]
    counts = {}
    for r in flagged:
        for kind in r["kinds"].split():
            counts[kind] = counts.get(kind, 0) + 1
    summary = [f"games judged: {len(games)}, moves judged: {len(rows)} (GNU Go level {args.level})",
               f"points lost per move: median {statistics.median(losses) if losses else 0:.1f}, "
               f"mean {statistics.mean(losses) if losses else 0:.2f}",
               f"flagged moves: {len(flagged)} " + " ".join(f"{k} {v}" for k, v in sorted(counts.items()))]
    summary += [f"error: {e}" for e in errors]
    (out / "summary.txt").write_text("\n".join(summary) + "\n")
    print("\n".join(summary))
    return 0 if not errors else 1


if __name__ == "__main__":
    sys.exit(main())
