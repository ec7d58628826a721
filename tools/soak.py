#!/usr/bin/env python3
"""Soak: self-play games in the checked build, each in a fresh process.

Build the engine's GTP player with the sanitizers and the expensive checks
(the consistency checker after every stone and take back), optimised enough
to be useful:

    cmake -S . -B build/soak -G Ninja -DCMAKE_CXX_COMPILER=clang++ \\
      -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" \\
      -DSANITIZE=ON -DWITH_GUI=OFF -DWITH_BENCH=OFF
    cmake --build build/soak --target velmora_gtp
    tools/soak.py --gtp build/soak/tools/selfmatch/velmora_gtp --minutes 50 --jobs 4

Each game is one velmora_gtp process playing both colours from a random
opening (drawn from the game's seed) at a level and size from the schedule:
every level on 9x9, the lower levels on 13x13 and 19x19. Every move the
engine answers is checked on a board of this script's own (the point is
empty, the move is no suicide and retakes no ko) and played there, and an
occasional undo asks the engine to take its last move back. After every
move and undo the engine's whole position (GTP list_stones) must be the
script's board. The soak stops at the first report: a sanitizer or
checker message on stderr, a player that dies or stalls, an illegal move,
a position that differs. The failing game is written as SGF
with the player's stderr and the command line that replays it.

Exit status 0 when no game reported anything.
"""

import argparse
import concurrent.futures
import os
import random
import select
import subprocess
import sys
import time
from pathlib import Path

COLUMNS = "ABCDEFGHJKLMNOPQRST"
# (size, level, moves at most) in turn; 9x9 at every level, bigger boards lower.
SCHEDULE = [(9, 1, 120), (9, 2, 120), (9, 3, 120), (9, 4, 120), (9, 5, 120),
            (9, 1, 120), (9, 3, 120), (9, 5, 120),
            (13, 1, 200), (13, 2, 160), (13, 3, 120),
            (19, 1, 200), (19, 2, 120)]
# stderr lines that mean a report, whatever the exit status.
REPORT_MARKS = ("ERROR", "runtime error", "Sanitizer", "consistency", "differs", "assert", "goof")


class SoakError(Exception):
    pass


class Board:
    """An independent Go board: stones, captures, suicide and simple ko."""

    def __init__(self, n):
        self.n = n
        self.cells = {}
        self.ko = None
        self.history = []

    def neighbours(self, p):
        x, y = p
        for q in ((x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1)):
            if 0 <= q[0] < self.n and 0 <= q[1] < self.n:
                yield q

    def group(self, p):
        colour = self.cells[p]
        stones, libs, todo = {p}, set(), [p]
        while todo:
            for q in self.neighbours(todo.pop()):
                c = self.cells.get(q)
                if c is None:
                    libs.add(q)
                elif c == colour and q not in stones:
                    stones.add(q)
                    todo.append(q)
        return stones, libs

    def play(self, colour, p):
        """None when legal (and played), else why not."""
        self.history.append((dict(self.cells), self.ko))
        if p is None:
            self.ko = None
            return None
        if p in self.cells:
            return "the point is occupied"
        if p == self.ko:
            return "the move retakes a ko at once"
        self.cells[p] = colour
        captured = set()
        for q in self.neighbours(p):
            if self.cells.get(q) == 3 - colour:
                stones, libs = self.group(q)
                if not libs:
                    captured |= stones
        for q in captured:
            del self.cells[q]
        stones, libs = self.group(p)
        if not libs:
            return "the move is suicide"
        self.ko = next(iter(captured)) if len(captured) == 1 and len(stones) == 1 and len(libs) == 1 else None
        return None

    def undo(self):
        self.cells, self.ko = self.history.pop()


def vertex(p, n):
    return "pass" if p is None else f"{COLUMNS[p[0]]}{n - p[1]}"


def parse_vertex(text, n):
    t = text.strip().upper()
    if t == "PASS":
        return None
    if len(t) < 2 or t[0] not in COLUMNS[:n] or not t[1:].isdigit() or not 1 <= int(t[1:]) <= n:
        raise SoakError(f"not a point: {text!r}")
    return (COLUMNS.index(t[0]), n - int(t[1:]))


def check_position(player, board, when):
    """The engine's stones, read back, must be those of the script's board."""
    n = board.n
    for colour, name in ((1, "black"), (2, "white")):
        ok, answer = player.command(f"list_stones {name}")
        if not ok:
            raise SoakError(f"list_stones {name} {when}: {answer}")
        engine = {parse_vertex(v, n) for v in answer.split()}
        ours = {p for p, c in board.cells.items() if c == colour}
        if engine != ours:
            extra = " ".join(sorted(vertex(p, n) for p in engine - ours))
            missing = " ".join(sorted(vertex(p, n) for p in ours - engine))
            raise SoakError(f"the engine's {name} stones differ {when}: "
                            f"extra [{extra}], missing [{missing}]")


class Player:
    def __init__(self, argv, err_path, timeout):
        self.timeout = timeout
        self.err = open(err_path, "wb")
        self.proc = subprocess.Popen(argv, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=self.err,
                                     cwd=os.path.dirname(argv[0]))
        self.buffer = b""

    def command(self, text):
        try:
            self.proc.stdin.write((text + "\n").encode())
            self.proc.stdin.flush()
        except OSError:
            raise SoakError(f"the player died before {text!r}")
        deadline = time.monotonic() + self.timeout
        while b"\n\n" not in self.buffer:
            left = deadline - time.monotonic()
            if left <= 0:
                raise SoakError(f"no answer to {text!r} in {self.timeout} s")
            ready, _, _ = select.select([self.proc.stdout], [], [], left)
            if ready:
                chunk = os.read(self.proc.stdout.fileno(), 65536)
                if not chunk:
                    raise SoakError(f"the player died on {text!r} (status {self.proc.wait()})")
                self.buffer += chunk
        answer, self.buffer = self.buffer.split(b"\n\n", 1)
        answer = answer.decode(errors="replace").strip()
        if answer.startswith("="):
            return True, answer[1:].strip()
        return False, answer[1:].strip()

    def close(self):
        try:
            self.proc.stdin.write(b"quit\n")
            self.proc.stdin.flush()
            self.proc.stdin.close()
        except OSError:
            pass
        try:
            status = self.proc.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            status = self.proc.wait()
        self.err.close()
        return status


def write_sgf(path, n, level, seed, moves):
    colours = "BW"
    body = "".join(f";{colours[c - 1]}[{'' if p is None else chr(97 + p[0]) + chr(97 + p[1])}]" for c, p in moves)
    path.write_text(f"(;FF[4]GM[1]SZ[{n}]PB[velmora L{level}]PW[velmora L{level}]"
                    f"GC[soak seed {seed}]{body})\n")


def play_game(job):
    """(game record) dict: moves played, and a report text when something failed."""
    index, seed, n, level, max_moves, gtp, out, timeout = job
    rng = random.Random(seed)
    err_path = out / f"g{index:05d}-stderr.log"
    argv = [str(gtp), "--level", str(level), "--seed", str(seed)]
    board = Board(n)
    moves = []
    report = None
    engine_moves = 0
    player = Player(argv, err_path, timeout)
    try:
        for cmd in (f"boardsize {n}", "clear_board"):
            ok, answer = player.command(cmd)
            if not ok:
                raise SoakError(f"{cmd}: {answer}")
        # A varied opening: a few random points anywhere but the first line.
        for _ in range(rng.randint(0, 6)):
            colour = 1 + len(moves) % 2
            for _try in range(20):
                p = (rng.randint(1, n - 2), rng.randint(1, n - 2))
                if board.play(colour, p) is None:
                    break
                board.undo()
            else:
                continue
            ok, answer = player.command(f"play {'BW'[colour - 1]} {vertex(p, n)}")
            if not ok:
                raise SoakError(f"the engine refused the opening move {vertex(p, n)}: {answer}")
            moves.append((colour, p))
            check_position(player, board, f"after opening move {len(moves)}")
        passes = 0
        while len(moves) < max_moves and passes < 2:
            colour = 1 + len(moves) % 2
            ok, answer = player.command(f"genmove {'BW'[colour - 1]}")
            if not ok:
                if "record full" in answer:
                    break
                raise SoakError(f"genmove {'BW'[colour - 1]}: {answer}")
            p = parse_vertex(answer, n)
            why = board.play(colour, p)
            if why:
                raise SoakError(f"move {len(moves) + 1} {'BW'[colour - 1]} {answer}: {why}")
            moves.append((colour, p))
            engine_moves += 1
            passes = passes + 1 if p is None else 0
            check_position(player, board, f"after move {len(moves)} {'BW'[colour - 1]} {answer}")
            # Now and then the move is taken back and chosen again.
            if p is not None and rng.random() < 0.05:
                ok, answer = player.command("undo")
                if not ok:
                    raise SoakError(f"undo after move {len(moves)}: {answer}")
                board.undo()
                moves.pop()
                check_position(player, board, f"after the undo of move {len(moves) + 1}")
    except SoakError as e:
        report = str(e)
    status = player.close()
    if report is None and status != 0:
        report = f"the player exited with status {status}"
    stderr = err_path.read_text(errors="replace")
    if report is None:
        marks = [line for line in stderr.splitlines() if any(m in line for m in REPORT_MARKS)]
        if marks:
            report = "stderr: " + marks[0]
    if report is None:
        err_path.unlink()
    else:
        write_sgf(out / f"g{index:05d}.sgf", n, level, seed, moves)
        (out / f"g{index:05d}-replay.txt").write_text(
            " ".join(argv) + "\n" + f"boardsize {n}\nclear_board\n" +
            "".join(f"play {'BW'[c - 1]} {vertex(p, n)}\n" for c, p in moves))
    return {"index": index, "size": n, "level": level, "seed": seed, "moves": len(moves),
            "engine_moves": engine_moves, "report": report}


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--gtp", required=True, help="velmora_gtp of the checked build")
    ap.add_argument("--games", type=int, default=0, help="games to play (0: until --minutes pass)")
    ap.add_argument("--minutes", type=float, default=0, help="stop starting games after this long")
    ap.add_argument("--jobs", type=int, default=4, help="games at once (at most 5)")
    ap.add_argument("--seed", type=int, default=1, help="game i has seed SEED + i")
    ap.add_argument("--size", type=int, choices=(9, 13, 19), help="only this board size")
    ap.add_argument("--max-moves", type=int, help="moves per game at most (the schedule's otherwise)")
    ap.add_argument("--move-timeout", type=float, default=600)
    ap.add_argument("--out", default="soak-out", help="folder for the report and any failing game")
    args = ap.parse_args(argv)
    if args.games <= 0 and args.minutes <= 0:
        ap.error("give --games or --minutes")
    gtp = Path(args.gtp).resolve()
    out = Path(args.out)
    out.mkdir(parents=True, exist_ok=True)
    schedule = [s for s in SCHEDULE if args.size is None or s[0] == args.size]
    jobs = min(max(args.jobs, 1), 5)
    start = time.monotonic()
    cpu_start = os.times()

    def job(i):
        n, level, max_moves = schedule[i % len(schedule)]
        return (i, args.seed + i, n, level, args.max_moves or max_moves, gtp, out, args.move_timeout)

    def more(i):
        if args.games > 0 and i >= args.games:
            return False
        return args.minutes <= 0 or time.monotonic() - start < args.minutes * 60

    results, failure, started = [], None, 0
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        running = set()
        while True:
            while failure is None and len(running) < jobs and more(started):
                running.add(pool.submit(play_game, job(started)))
                started += 1
            if not running:
                break
            done, running = concurrent.futures.wait(running, return_when=concurrent.futures.FIRST_COMPLETED)
            for f in done:
                r = f.result()
                results.append(r)
                if r["report"] and failure is None:
                    failure = r
    t = os.times()
    cpu = (t.children_user - cpu_start.children_user) + (t.children_system - cpu_start.children_system)
    lines = [f"games {len(results)}, moves {sum(r['moves'] for r in results)} "
             f"(engine moves {sum(r['engine_moves'] for r in results)}), "
             f"wall {time.monotonic() - start:.0f} s, player cpu {cpu:.0f} s"]
    for n in (9, 13, 19):
        for level in range(1, 6):
            rs = [r for r in results if r["size"] == n and r["level"] == level]
            if rs:
                lines.append(f"  {n}x{n} level {level}: {len(rs)} games, {sum(r['moves'] for r in rs)} moves")
    reports = [r for r in results if r["report"]]
    lines.append(f"reports: {len(reports)}")
    for r in sorted(reports, key=lambda r: r["index"]):
        lines.append(f"  game {r['index']} ({r['size']}x{r['size']} level {r['level']} seed {r['seed']}, "
                     f"{r['moves']} moves): {r['report']}; record {out / ('g%05d.sgf' % r['index'])}")
    text = "\n".join(lines) + "\n"
    (out / "report.txt").write_text(text)
    sys.stdout.write(text)
    return 1 if reports else 0


if __name__ == "__main__":
    sys.exit(main())
