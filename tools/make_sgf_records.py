#!/usr/bin/env python3
"""Makes tests/app/data/sgf_records: computer games (GNU Go against itself)
written as other programs write them, for the SGF round-trip test.

Each game is played by GNU Go over GTP with a fixed seed. The records vary
in what our reader must keep: passes in the middle of a game (one side is
made to pass once) and at its end, results counted by GNU Go ("B+3.5"),
resignations written by the side that did or did not move last, a time
result, a first move in the root node, handicap stones as one list, a komi
of 6.75, and comments with soft line breaks and escapes.

    tools/make_sgf_records.py [OUT_DIR] [--gnugo PATH]
"""
import argparse
import os
import subprocess

LETTERS = "ABCDEFGHJKLMNOPQRSTUVWXYZ"


class Gtp:
    def __init__(self, gnugo, seed):
        self.p = subprocess.Popen([gnugo, "--mode", "gtp", "--level", "0", "--seed", str(seed)],
                                  stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)

    def ask(self, command):
        self.p.stdin.write(command + "\n")
        self.p.stdin.flush()
        lines = []
        while True:
            line = self.p.stdout.readline()
            if line == "":
                raise RuntimeError("gnugo ended")
            line = line.rstrip("\n")
            if line == "" and lines:
                break
            if line != "" or lines:
                lines.append(line)
        reply = "\n".join(lines)
        if not reply.startswith("="):
            raise RuntimeError(f"{command}: {reply}")
        return reply[1:].strip()

    def close(self):
        self.ask("quit")
        self.p.wait()


def sgf_point(vertex, size):
    """GTP vertex ("D4", "PASS") to SGF letters; "" for a pass."""
    v = vertex.upper()
    if v == "PASS":
        return ""
    x = LETTERS.index(v[0])
    y = size - int(v[1:])
    return chr(ord("a") + x) + chr(ord("a") + y)


def play_game(gnugo, index, size, handicap, komi, pass_at, max_moves):
    g = Gtp(gnugo, 1000 + index)
    g.ask(f"boardsize {size}")
    g.ask("clear_board")
    g.ask(f"komi {komi}")
    stones = g.ask(f"fixed_handicap {handicap}").split() if handicap else []
    colour = "white" if handicap else "black"
    moves = []  # (colour letter, vertex)
    passes_in_row = 0
    while len(moves) < max_moves and passes_in_row < 2:
        if len(moves) == pass_at:
            g.ask(f"play {colour} pass")
            vertex = "PASS"
        else:
            vertex = g.ask(f"genmove {colour}")
        if vertex.lower() == "resign":
            break
        moves.append((colour[0].upper(), vertex))
        passes_in_row = passes_in_row + 1 if vertex.upper() == "PASS" else 0
        colour = "black" if colour == "white" else "white"
    score = g.ask("final_score") if passes_in_row == 2 else g.ask("estimate_score").split()[0]
    g.close()
    return stones, moves, score, passes_in_row == 2


def write_record(path, index, size, handicap, komi, stones, moves, result, root_move, comment):
    props = f"GM[1]FF[4]CA[UTF-8]AP[GNU Go:3.8]SZ[{size}]KM[{komi}]"
    props += f"PB[GNU Go black]PW[GNU Go white]RE[{result}]"
    if handicap:
        props += f"HA[{handicap}]AB" + "".join(f"[{sgf_point(s, size)}]" for s in stones)
    if comment:
        props += f"C[{comment}]"
    nodes = [f"{c}[{sgf_point(v, size)}]" for c, v in moves]
    text = "(;" + props
    if root_move and nodes:
        text += nodes.pop(0)
    for k, node in enumerate(nodes):
        text += ("\n" if k % 10 == 0 else "") + ";" + node
    text += ")\n"
    with open(path, "w") as out:
        out.write(text)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser()
    parser.add_argument("out", nargs="?", default=os.path.join(here, "..", "tests", "app", "data", "sgf_records"))
    parser.add_argument("--gnugo", default="/usr/games/gnugo")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    # size, handicap, komi, the move one side passes at (-1 none), the
    # move limit (a shorter game is resigned), the result kind, root move,
    # comment.
    games = [
        (9, 0, "6.5", 9, 200, "count", False, ""),
        (9, 0, "7.5", 10, 200, "count", True, "GNU Go against itself"),
        (9, 0, "6.75", -1, 200, "count", False, "soft \\\nbreak and \\q escape"),
        (9, 2, "0.5", 12, 200, "count", False, "handicap [2\\]"),
        (9, 0, "6.5", 7, 30, "resign-winner-last", False, ""),
        (9, 0, "6.5", 8, 31, "resign-loser-last", False, ""),
        (9, 0, "5.5", -1, 25, "resign-winner-last", True, "resigned"),
        (9, 0, "5.5", 14, 40, "time", False, "lost on time"),
        (9, 3, "0.5", 15, 200, "count", False, ""),
        (9, 0, "6.5", 20, 200, "count", False, ""),
        (13, 0, "6.5", 30, 400, "count", False, ""),
        (13, 2, "0.5", 25, 400, "count", True, "13x13 \\] escapes \\\\"),
        (13, 0, "7.5", 41, 60, "resign-loser-last", False, ""),
        (19, 0, "6.5", 50, 120, "resign-winner-last", False, ""),
        (19, 4, "0.5", 61, 500, "count", False, ""),
    ]
    for i, (size, handicap, komi, pass_at, limit, kind, root_move, comment) in enumerate(games):
        stones, moves, score, counted = play_game(args.gnugo, i, size, handicap, komi, pass_at, limit)
        winner = score[0] if score[0] in "BW" else "B"
        if kind == "count":
            result = score if counted else winner + "+R"
        elif kind == "time":
            result = winner + "+T"
        else:
            # The side that resigned moved last, or the winner did.
            loser = "W" if winner == "B" else "B"
            last = loser if kind == "resign-loser-last" else winner
            while moves and moves[-1][0] != last:
                moves.pop()
            result = winner + "+R"
        path = os.path.join(args.out, f"gnugo-{i + 1:02d}-{size}x{size}.sgf")
        write_record(path, i, size, handicap, komi, stones, moves, result, root_move, comment)
        print(path, len(moves), "moves", result)


if __name__ == "__main__":
    main()
