#!/usr/bin/env python3
"""Plays matches between two GTP players: builds of the engine at any two
commits (each built in a temporary folder) or any GTP program (GNU Go).

Each game runs both players as their own processes (the engine's state is
process-wide), alternates colours, takes a seed from the game index, ends by
two passes or the move limit, is written as SGF and scored by
`gnugo --score aftermath`. Win rates count distinct games only.

See tools/selfmatch/README.md for usage.
"""

import argparse
import concurrent.futures
import hashlib
import math
import os
import random
import re
import select
import shlex
import shutil
import subprocess
import sys
import time
from pathlib import Path

HERE = Path(__file__).resolve().parent
REPO = HERE.parent.parent
COLUMNS = "ABCDEFGHJKLMNOPQRST"
MAX_JOBS = 5
RECORD_FULL = "game record full"  # velmora_gtp's answer when its game record holds no more moves
# The player sources laid over every built commit, so that two builds differ
# in their engine only (and old commits without the player can be built).
PLAYER_FILES = ["CMakeLists.txt", "gtp_session.h", "gtp_session.cpp", "velmora_gtp.cpp", "gtp_session_test.cpp"]


class MatchError(Exception):
    pass


# ---- players -------------------------------------------------------------------


class Player:
    """A GTP program on a pipe; every answer is awaited with a time limit."""

    def __init__(self, argv, log_path, timeout):
        self.argv = argv
        self.timeout = timeout
        self.log = open(log_path, "wb")
        try:
            self.proc = subprocess.Popen(argv, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=self.log)
        except OSError as e:
            self.log.close()
            raise MatchError(f"cannot start {argv[0]}: {e}")
        self.buffer = b""

    def command(self, text):
        """(ok, answer) of one command; MatchError when the player dies or stalls."""
        try:
            self.proc.stdin.write((text + "\n").encode())
            self.proc.stdin.flush()
        except OSError:
            raise MatchError(f"{self.argv[0]} died before '{text}'")
        deadline = time.monotonic() + self.timeout
        fd = self.proc.stdout.fileno()
        while b"\n\n" not in self.buffer.replace(b"\r", b""):
            left = deadline - time.monotonic()
            if left <= 0:
                raise MatchError(f"{self.argv[0]} gave no answer to '{text}' in {self.timeout} s")
            ready, _, _ = select.select([fd], [], [], left)
            if ready:
                chunk = os.read(fd, 65536)
                if not chunk:
                    raise MatchError(f"{self.argv[0]} died during '{text}'")
                self.buffer += chunk
        self.buffer = self.buffer.replace(b"\r", b"")
        reply, self.buffer = self.buffer.split(b"\n\n", 1)
        reply = reply.decode(errors="replace").strip()
        if not reply or reply[0] not in "=?":
            raise MatchError(f"{self.argv[0]} answered '{text}' with '{reply}'")
        return reply[0] == "=", reply[1:].strip()

    def must(self, text):
        ok, answer = self.command(text)
        if not ok:
            raise MatchError(f"{self.argv[0]} refused '{text}': {answer}")
        return answer

    def close(self):
        """Ends the player; its exit status (a sanitizer's report makes it non-zero)."""
        try:
            if self.proc.poll() is None:
                self.proc.stdin.write(b"quit\n")
                self.proc.stdin.flush()
                self.proc.wait(timeout=60)
        except (OSError, subprocess.TimeoutExpired):
            self.proc.kill()
            self.proc.wait()
        self.log.close()
        return self.proc.returncode


class Side:
    """One side of the match: a name and a command line with {seed} in it."""

    def __init__(self, name, argv):
        self.name = name
        self.argv = argv

    def command(self, seed):
        return [a.replace("{seed}", str(seed)) for a in self.argv]


def git(*args):
    r = subprocess.run(["git", "-C", str(REPO), *args], capture_output=True, text=True)
    if r.returncode != 0:
        raise MatchError(f"git {' '.join(args)}: {r.stderr.strip()}")
    return r.stdout.strip()


def player_digest():
    h = hashlib.sha256()
    for f in PLAYER_FILES:
        h.update((HERE / f).read_bytes())
    return h.hexdigest()[:8]


def build_player(source, label, build_root, log):
    """Builds velmora_gtp from a source tree with the current player sources
    laid over it; returns the program's path."""
    sm = source / "tools" / "selfmatch"
    sm.mkdir(parents=True, exist_ok=True)
    for f in PLAYER_FILES:
        shutil.copyfile(HERE / f, sm / f)
    tools_cmake = source / "tools" / "CMakeLists.txt"
    if "add_subdirectory(selfmatch)" not in tools_cmake.read_text():
        with open(tools_cmake, "a") as t:
            t.write("\nadd_subdirectory(selfmatch)\n")
    build = build_root / "build"
    with open(log, "w") as out:
        for step in (["cmake", "-S", str(source), "-B", str(build), "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release",
                      "-DWITH_GUI=OFF", "-DWITH_BENCH=OFF"],
                     ["cmake", "--build", str(build), "-j6", "--target", "velmora_gtp"]):
            if subprocess.run(step, stdout=out, stderr=subprocess.STDOUT).returncode != 0:
                raise MatchError(f"building {label} failed; see {log}")
    program = build / "tools" / "selfmatch" / "velmora_gtp"
    if not program.exists():
        raise MatchError(f"building {label} made no {program}")
    return program


def build_commit(rev, tmp_root):
    """velmora_gtp of a commit, exported into a temporary folder (kept, keyed by
    commit and player sources, so a second match reuses it)."""
    commit = git("rev-parse", "--verify", rev + "^{commit}")
    root = tmp_root / f"{commit[:12]}-{player_digest()}"
    program = root / "build" / "tools" / "selfmatch" / "velmora_gtp"
    if program.exists():
        return program, commit[:12]
    source = root / "src"
    if source.exists():
        shutil.rmtree(source)
    source.mkdir(parents=True)
    archive = subprocess.Popen(["git", "-C", str(REPO), "archive", commit], stdout=subprocess.PIPE)
    if subprocess.run(["tar", "-x", "-C", str(source)], stdin=archive.stdout).returncode != 0 or archive.wait() != 0:
        raise MatchError(f"cannot export {rev}")
    print(f"building {rev} ({commit[:12]}) in {root}", file=sys.stderr, flush=True)
    return build_player(source, rev, root, root / "build.log"), commit[:12]


def build_tree(path, tmp_root):
    """velmora_gtp of a source tree as it stands (uncommitted changes too)."""
    path = Path(path).resolve()
    digest = hashlib.sha256(str(path).encode()).hexdigest()[:12]
    root = tmp_root / f"tree-{digest}"
    source = root / "src"
    if source.exists():
        shutil.rmtree(source)
    # A copy, so the player sources laid over it never touch the tree itself.
    shutil.copytree(path, source, ignore=shutil.ignore_patterns("build", ".git", "node_modules"))
    print(f"building the tree {path} in {root}", file=sys.stderr, flush=True)
    return build_player(source, str(path), root, root / "build.log")


def engine_argv(program, level, play_level, workers):
    argv = [str(program), "--seed", "{seed}", "--workers", str(workers)]
    if play_level is not None:
        argv += ["--play-level", str(play_level)]
    else:
        argv += ["--level", str(level)]
    return argv


def make_side(key, args, tmp_root):
    cmd = getattr(args, f"{key}_cmd")
    rev = getattr(args, f"{key}_rev")
    tree = getattr(args, f"{key}_tree")
    if sum(x is not None for x in (cmd, rev, tree)) != 1:
        raise MatchError(f"side {key.upper()}: give exactly one of --{key}-cmd, --{key}-rev, --{key}-tree")
    level = getattr(args, f"{key}_level")
    play_level = getattr(args, f"{key}_play_level")
    strength = f"PL{play_level}" if play_level is not None else f"L{level}"
    if cmd is not None:
        argv = shlex.split(cmd)
        if argv and os.path.basename(argv[0]) == "gnugo" and not shutil.which(argv[0]):
            argv[0] = args.gnugo  # Debian puts it in /usr/games
        return Side(getattr(args, f"{key}_name") or os.path.basename(argv[0]), argv)
    if rev is not None:
        program, short = build_commit(rev, tmp_root)
        name = f"{rev}@{short} {strength}" if rev != short else f"{short} {strength}"
    else:
        program = build_tree(tree, tmp_root)
        name = f"tree {strength}"
    return Side(getattr(args, f"{key}_name") or name, engine_argv(program, level, play_level, args.workers))


# ---- games ---------------------------------------------------------------------


def vertex_of(x, y, n):
    """GTP vertex of column x, row y (0-based, row 0 at the top)."""
    return f"{COLUMNS[x]}{n - y}"


def parse_vertex(v, n):
    v = v.strip().upper()
    if v == "PASS":
        return None
    if v == "RESIGN":
        return "resign"
    if len(v) < 2 or v[0] not in COLUMNS[:n] or not v[1:].isdigit() or not 1 <= int(v[1:]) <= n:
        raise MatchError(f"'{v}' is no point of a {n}x{n} board")
    return COLUMNS.index(v[0]), n - int(v[1:])


def opening_points(seed, n, plies):
    """Points of the seeded opening: on the third line or further in, distinct."""
    rnd = random.Random(seed * 7919 + n)
    inner = [(x, y) for x in range(2, n - 2) for y in range(2, n - 2)]
    rnd.shuffle(inner)
    return inner[:plies]


def sgf_point(move):
    return "" if move is None else "abcdefghijklmnopqrs"[move[0]] + "abcdefghijklmnopqrs"[move[1]]


def sgf_text(text):
    return text.replace("\\", "\\\\").replace("]", "\\]")


def write_sgf(path, n, komi, black, white, moves, result=None):
    black, white = sgf_text(black), sgf_text(white)
    head = f"(;GM[1]FF[4]CA[UTF-8]AP[selfmatch]SZ[{n}]KM[{komi}]PB[{black}]PW[{white}]"
    if result:
        head += f"RE[{result}]"
    body = "".join(f";{'B' if i % 2 == 0 else 'W'}[{sgf_point(m)}]" for i, m in enumerate(moves))
    Path(path).write_text(head + body + ")\n")


SCORE_LINE = re.compile(r"(White|Black) wins by ([0-9.]+) points?")


def score_sgf(gnugo, path):
    """(winner colour 'B'/'W' or None for a draw, margin) as gnugo's aftermath scores it."""
    r = subprocess.run([gnugo, "--score", "aftermath", "--quiet", "-l", str(path)], capture_output=True, text=True,
                       timeout=600)
    for line in r.stdout.splitlines():
        m = SCORE_LINE.search(line)
        if m:
            return ("W" if m.group(1) == "White" else "B"), float(m.group(2))
        if re.search(r"\b(jigo|draw)\b", line, re.I):
            return None, 0.0
    raise MatchError(f"gnugo gave no score for {path}: {r.stdout.strip()} {r.stderr.strip()[-200:]}")


def play_game(job):
    """Plays one game; returns its record (a dict)."""
    args, index, seed, black, white, tag, out_dir, score = job
    n = args.size
    stem = out_dir / f"{tag}{index:03d}"
    record = {"index": index, "seed": seed, "tag": tag, "black": black.name, "white": white.name, "moves": [],
              "end": "", "winner": None, "margin": None, "error": None, "sgf": str(stem) + ".sgf", "seconds": 0.0}
    players = []
    start = time.monotonic()
    moves = record["moves"]
    try:
        players = [Player(black.command(seed), str(stem) + "-black.log", args.move_timeout),
                   Player(white.command(seed), str(stem) + "-white.log", args.move_timeout)]
        for p in players:
            p.must(f"boardsize {n}")
            p.must("clear_board")
            p.must(f"komi {args.komi}")
        # The seeded opening, the same for both players.
        for point in opening_points(seed, n, args.opening):
            colour = "b" if len(moves) % 2 == 0 else "w"
            v = vertex_of(point[0], point[1], n)
            for p in players:
                p.must(f"play {colour} {v}")
            moves.append(point)
        passes = 0
        while True:
            if passes >= 2:
                record["end"] = "passes"
                break
            if len(moves) >= args.max_moves:
                record["end"] = "limit"
                break
            turn = len(moves) % 2
            colour = "b" if turn == 0 else "w"
            mover, other = players[turn], players[1 - turn]
            ok, answer = mover.command(f"genmove {colour}")
            if not ok and answer == RECORD_FULL:
                record["end"] = "limit"  # the engine's own move limit
                break
            if not ok:
                raise MatchError(f"{mover.argv[0]} refused 'genmove {colour}': {answer}")
            move = parse_vertex(answer, n)
            if move == "resign":
                record["end"] = "resign"
                record["winner"] = "W" if turn == 0 else "B"
                break
            v = "pass" if move is None else vertex_of(move[0], move[1], n)
            ok, why = other.command(f"play {colour} {v}")
            if not ok and why == RECORD_FULL:
                record["end"] = "limit"  # the mover's move stands; the game ends here
                moves.append(move)
                break
            if not ok:
                raise MatchError(f"{other.argv[0]} refused {colour} {v} at move {len(moves) + 1}: {why}")
            moves.append(move)
            passes = passes + 1 if move is None else 0
    except MatchError as e:
        record["error"] = str(e)
        record["end"] = "error"
    finally:
        for p in players:
            status = p.close()
            if status != 0 and not record["error"]:
                record["error"] = f"{p.argv[0]} ended with status {status}; see {p.log.name}"
                record["end"] = "error"
    result = None
    if record["end"] == "resign":
        result = f"{record['winner']}+R"
    write_sgf(record["sgf"], n, args.komi, black.name, white.name, moves, result)
    if score and record["end"] in ("passes", "limit"):
        try:
            record["winner"], record["margin"] = score_sgf(args.gnugo, record["sgf"])
            result = "0" if record["winner"] is None else f"{record['winner']}+{record['margin']}"
            write_sgf(record["sgf"], n, args.komi, black.name, white.name, moves, result)
        except (MatchError, subprocess.TimeoutExpired) as e:
            record["error"] = f"scoring: {e}"
    record["seconds"] = time.monotonic() - start
    return record


def run_games(jobs, parallel):
    records = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=parallel) as pool:
        for r in pool.map(play_game, jobs):
            records.append(r)
            state = r["end"] if not r["error"] else "error: " + r["error"]
            print(f"  game {r['tag']}{r['index']:03d}: {len(r['moves'])} moves, {state}", file=sys.stderr, flush=True)
    return records


def move_text(moves, n):
    return " ".join("pass" if m is None else vertex_of(m[0], m[1], n) for m in moves)


# ---- reports -------------------------------------------------------------------


def wilson(wins, games, z=1.96):
    if games == 0:
        return 0.0, 0.0
    p = wins / games
    centre = (p + z * z / (2 * games)) / (1 + z * z / games)
    half = z * math.sqrt(p * (1 - p) / games + z * z / (4 * games * games)) / (1 + z * z / games)
    return max(0.0, centre - half), min(1.0, centre + half)


def match_report(args, a, b, records):
    n = args.size
    lines = [f"match on {n}x{n}, komi {args.komi}, {len(records)} games, opening {args.opening} seeded plies, "
             f"limit {args.max_moves} moves",
             f"A = {a.name}: {' '.join(a.argv)}", f"B = {b.name}: {' '.join(b.argv)}", ""]
    seen = {}
    wins = {"A": 0.0, "B": 0.0}
    distinct = decided = 0
    lines.append(f"{'game':>4} {'seed':>6} {'black':>5} {'moves':>5} {'end':>6} {'result':>8} {'winner':>6}  note")
    for r in records:
        a_black = r["index"] % 2 == 0  # colours alternate, A black in the even games
        key = tuple(r["moves"])
        note = ""
        counted = False
        if r["error"]:
            note = r["error"]
        elif key in seen:
            note = f"same game as {seen[key]}"
        else:
            seen[key] = r["index"]
            distinct += 1
            counted = True
        winner_side = ""
        if r["end"] == "resign" or (r["margin"] is not None):
            if r["winner"] is None:
                winner_side = "draw"
            else:
                black_side, white_side = ("A", "B") if a_black else ("B", "A")
                winner_side = black_side if r["winner"] == "B" else white_side
        if counted and winner_side:
            decided += 1
            if winner_side == "draw":
                wins["A"] += 0.5
                wins["B"] += 0.5
            else:
                wins[winner_side] += 1
        result = "" if not winner_side else (
            "0" if r["winner"] is None else f"{r['winner']}+{'R' if r['end'] == 'resign' else r['margin']}")
        lines.append(f"{r['index']:>4} {r['seed']:>6} {'A' if a_black else 'B':>5} {len(r['moves']):>5} "
                     f"{r['end']:>6} {result:>8} {winner_side:>6}  {note}")
    lo, hi = wilson(wins["A"], decided)
    rate = wins["A"] / decided if decided else 0.0
    lines += ["", f"distinct games scored: {decided} (of {len(records)} played, {distinct} distinct)",
              f"wins: A {wins['A']:g}, B {wins['B']:g}",
              f"A win rate: {100 * rate:.1f}% (95% Wilson interval {100 * lo:.1f}% - {100 * hi:.1f}%)"]
    return "\n".join(lines), decided, wins["A"]


def identity_report(args, a, b, records_a, records_b):
    n = args.size
    lines = [f"identity check on {n}x{n}: {len(records_a)} seeds, opening {args.opening} seeded plies",
             f"A = {a.name}: {' '.join(a.argv)}", f"B = {b.name}: {' '.join(b.argv)}", "",
             f"{'game':>4} {'seed':>6} {'moves A':>7} {'moves B':>7}  verdict"]
    same = 0
    distinct = set()
    for ra, rb in zip(records_a, records_b):
        if ra["error"] or rb["error"]:
            verdict = f"error: {ra['error'] or rb['error']}"
        elif ra["moves"] == rb["moves"]:
            verdict = "identical"
            same += 1
            distinct.add(tuple(ra["moves"]))
        else:
            k = next((i for i, (x, y) in enumerate(zip(ra["moves"], rb["moves"])) if x != y),
                     min(len(ra["moves"]), len(rb["moves"])))
            ma = "end" if k >= len(ra["moves"]) else move_text([ra["moves"][k]], n)
            mb = "end" if k >= len(rb["moves"]) else move_text([rb["moves"][k]], n)
            verdict = f"differs at move {k + 1}: A {ma}, B {mb}"
        lines.append(f"{ra['index']:>4} {ra['seed']:>6} {len(ra['moves']):>7} {len(rb['moves']):>7}  {verdict}")
    lines += ["", f"identical: {same} of {len(records_a)} games ({len(distinct)} distinct move sequences)"]
    return "\n".join(lines), same == len(records_a)


# ---- main ----------------------------------------------------------------------


def parse_args(argv):
    ap = argparse.ArgumentParser(description="Matches between engine builds or GTP programs.")
    for key in ("a", "b"):
        up = key.upper()
        ap.add_argument(f"--{key}-rev", help=f"side {up}: a git revision, built in a temporary folder")
        ap.add_argument(f"--{key}-tree", help=f"side {up}: a source tree built as it stands")
        ap.add_argument(f"--{key}-cmd", help=f"side {up}: a GTP command line ({{seed}} is replaced by the game's seed)")
        ap.add_argument(f"--{key}-level", type=int, default=3, choices=range(1, 6),
                        help=f"side {up}: front-end Level 1-5 (default 3)")
        ap.add_argument(f"--{key}-play-level", type=int, help=f"side {up}: an exact Play Level 5-100 instead")
        ap.add_argument(f"--{key}-name", help=f"side {up}: name in the report and the SGF")
    ap.add_argument("--games", type=int, default=20)
    ap.add_argument("--size", type=int, default=9, choices=(9, 13, 19))
    ap.add_argument("--komi", type=float, default=6.5)
    ap.add_argument("--max-moves", type=int, default=400, help="move limit of a game, passes included (400)")
    ap.add_argument("--opening", type=int, default=2,
                    help="plies drawn from the seed before the players take over, so that deterministic players "
                         "still play different games (2; 0 for none)")
    ap.add_argument("--seed", type=int, default=1, help="seed of game 0; game i uses seed + i")
    ap.add_argument("--jobs", type=int, default=MAX_JOBS, help=f"games at once, at most {MAX_JOBS}")
    ap.add_argument("--workers", type=int, default=0, help="evaluation workers of each engine (0)")
    ap.add_argument("--move-timeout", type=float, default=300.0, help="seconds a player may take for one answer")
    ap.add_argument("--identity", action="store_true",
                    help="play A against A and B against B on the same seeds and compare the moves")
    ap.add_argument("--opponent", help="with --identity: a GTP command line that A and B each play instead")
    ap.add_argument("--out", help="folder for the SGF files, logs and report (a new temporary folder)")
    ap.add_argument("--tmp", default="/tmp/selfmatch-builds", help="folder of the builds of commits")
    ap.add_argument("--gnugo", default=shutil.which("gnugo") or "/usr/games/gnugo", help="gnugo for the scoring")
    ap.add_argument("--no-score", action="store_true", help="do not score the games")
    args = ap.parse_args(argv)
    if not 1 <= args.jobs <= MAX_JOBS:
        ap.error(f"--jobs is 1 to {MAX_JOBS}")
    if args.games < 1 or args.max_moves < 1 or args.opening < 0:
        ap.error("--games and --max-moves are at least 1, --opening at least 0")
    if args.opening > (args.size - 4) ** 2 or args.opening >= args.max_moves:
        ap.error("--opening is too long for the board or the move limit")
    for key in ("a", "b"):
        pl = getattr(args, f"{key}_play_level")
        if pl is not None and not 5 <= pl <= 100:
            ap.error(f"--{key}-play-level is 5 to 100")
    return args


def main(argv=None):
    args = parse_args(argv if argv is not None else sys.argv[1:])
    tmp_root = Path(args.tmp)
    tmp_root.mkdir(parents=True, exist_ok=True)
    out_dir = Path(args.out) if args.out else Path(
        subprocess.run(["mktemp", "-d", "/tmp/selfmatch-XXXXXX"], capture_output=True, text=True).stdout.strip())
    out_dir.mkdir(parents=True, exist_ok=True)
    try:
        a = make_side("a", args, tmp_root)
        b = make_side("b", args, tmp_root)
        if a.name == b.name:
            a.name, b.name = a.name + " (A)", b.name + " (B)"
        if not args.no_score and not args.identity and not shutil.which(args.gnugo):
            raise MatchError(f"no gnugo at {args.gnugo} for the scoring")
        seeds = [args.seed + i for i in range(args.games)]
        if args.identity:
            if args.opponent:
                opp = Side("opponent", shlex.split(args.opponent))
                pair = lambda s, i: (s, opp) if i % 2 == 0 else (opp, s)
            else:
                pair = lambda s, i: (s, s)
            jobs = []
            for tag, side in (("A", a), ("B", b)):
                for i, seed in enumerate(seeds):
                    bl, wh = pair(side, i)
                    jobs.append((args, i, seed, bl, wh, tag, out_dir, False))
            records = run_games(jobs, args.jobs)
            report, ok = identity_report(args, a, b, records[:args.games], records[args.games:])
            status = 0 if ok else 1
        else:
            jobs = [(args, i, seed, a if i % 2 == 0 else b, b if i % 2 == 0 else a, "g", out_dir,
                     not args.no_score) for i, seed in enumerate(seeds)]
            records = run_games(jobs, args.jobs)
            report, decided, _ = match_report(args, a, b, records)
            status = 0 if decided > 0 or args.no_score else 1
        (out_dir / "report.txt").write_text(report + "\n")
        print(report)
        print(f"\nSGF files, logs and this report: {out_dir}")
        return status
    except MatchError as e:
        print(f"selfmatch: {e}", file=sys.stderr)
        return 2


if __name__ == "__main__":
    sys.exit(main())
