#!/usr/bin/env python3
"""Replays a game to one of the engine's moves and prints how the engine
chose it: the candidates with their values and the boards asked for.

    trace.py GAME.sgf MOVE --level L --seed S [--program velmora_gtp]
             [--fields PATBD AVMBD ...] [--boards AVSBD BAB ...] [--eye-levels]

The engine's earlier moves of that colour are generated again (the engine is
deterministic for a seed, so a match game replays as it was played; a move
that comes out differently is named and replaced by the recorded one), the
opponent's are played, and then move MOVE is generated and traced: the
tried candidates with their values, then the boards of the position
evaluated afresh and after each --try move (the engine's side is colour 1). With
--play-only every earlier move is just played (no search state from them).
"""

import argparse
import subprocess
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import judge  # noqa: E402

HERE = Path(__file__).resolve().parent


def main(argv=None):
    ap = argparse.ArgumentParser(description="Traces one move of the engine in a game.")
    ap.add_argument("sgf")
    ap.add_argument("move", type=int, help="the move to trace (1 = the first move of the game)")
    ap.add_argument("--level", type=int, default=3)
    ap.add_argument("--play-level", type=int)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--program", default=str(HERE.parent.parent / "build/rel/tools/selfmatch/velmora_gtp"))
    ap.add_argument("--play-only", action="store_true", help="play the earlier moves instead of generating ours")
    ap.add_argument("--opening", type=int, default=2, help="plies played, not generated, at the start (2)")
    ap.add_argument("--fields", nargs="*", default=["PATBD", "AVMBD", "RVMBD", "BVMBD", "WVMBD", "PREVAL"])
    ap.add_argument("--boards", nargs="*", default=["AVSBD", "BAB", "WAB"],
                    help="boards printed for the position, and after each --try move")
    ap.add_argument("--try", dest="tries", nargs="*", default=[], help="trial moves whose boards to print")
    ap.add_argument("--prepare", action="store_true",
                    help="print the position's boards as the chooser's preparation leaves them "
                         "(candidate board, pattern values and what they are made from)")
    ap.add_argument("--eye-levels", action="store_true",
                    help="also print each group's safeties at every eye level (velmora-eye-levels)")
    ap.add_argument("--groups", action="store_true",
                    help="print the groups of each evaluated position (safeties, liberties, race values)")
    args = ap.parse_args(argv)
    n, komi, props, moves = judge.parse_sgf(Path(args.sgf).read_text())
    if not 1 <= args.move <= len(moves) + 1:
        ap.error(f"the game has {len(moves)} moves")
    colour = moves[args.move - 1][0] if args.move <= len(moves) else ("B" if len(moves) % 2 == 0 else "W")
    strength = ["--play-level", str(args.play_level)] if args.play_level else ["--level", str(args.level)]
    proc = subprocess.Popen([args.program, "--seed", str(args.seed), *strength], stdin=subprocess.PIPE,
                            stdout=subprocess.PIPE, text=True)

    def cmd(text):
        proc.stdin.write(text + "\n")
        proc.stdin.flush()
        lines = []
        while True:
            line = proc.stdout.readline()
            if not line:
                raise SystemExit(f"the engine died during '{text}'")
            if line.strip() == "" and lines:
                break
            lines.append(line.rstrip("\n"))
        reply = "\n".join(lines)
        if reply.startswith("?"):
            raise SystemExit(f"'{text}': {reply}")
        return reply[1:].strip()

    cmd(f"boardsize {n}")
    cmd("clear_board")
    cmd(f"komi {komi}")
    for k, (c, p) in enumerate(moves[:args.move - 1]):
        v = judge.vertex(p, n)
        if c == colour and k >= args.opening and not args.play_only:
            got = cmd(f"genmove {c}")
            if got.lower() != v.lower():
                print(f"move {k + 1}: the engine now plays {got}, the game had {v}")
                cmd("undo")
                cmd(f"play {c} {v}")
        else:
            cmd(f"play {c} {v}")
    got = cmd(f"genmove {colour}")
    print(f"move {args.move} ({colour}): the engine plays {got}"
          + (f" (the game had {judge.vertex(moves[args.move - 1][1], n)})" if args.move <= len(moves) else ""))
    print("the engine's side is colour 1 in every board below")
    print(cmd("velmora-candidates " + " ".join(args.fields)))
    if args.boards or args.groups or args.eye_levels:
        # The search leaves the boards of its last trial; evaluate afresh,
        # without the move just generated.
        if got.lower() != "pass":
            cmd("undo")
        evaluate = "velmora-groups" if args.groups else "velmora-evaluate"
        for t in [""] + args.tries:
            if args.prepare and not t:
                print("preparation: " + cmd(f"velmora-prepare {colour}"))
                if args.boards:
                    print(cmd("velmora-board " + " ".join(args.boards)))
                continue
            value, _, groups = cmd(f"{evaluate} {colour} {t}".strip()).partition("\n")
            print(f"after {t}: value {value}" if t else f"position value {value}")
            if groups:
                print(groups)
            if args.boards:
                print(cmd("velmora-board " + " ".join(args.boards)))
            if args.eye_levels:
                print(cmd("velmora-eye-levels"))
    cmd("quit")
    proc.wait()
    return 0


if __name__ == "__main__":
    sys.exit(main())
