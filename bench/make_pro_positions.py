#!/usr/bin/env python3
"""Writes pro_positions.h: the opening moves of twelve professional 19x19
games from Debian's goban-original-games (/usr/share/goban), for the move
benchmark's positions after moves 30, 81 and 150. Only plain games qualify:
19x19, no set-up stones, no passes before move 150, at least 150 moves.

    bench/make_pro_positions.py [--gtp DIR]   (--gtp also writes one GTP
    script per position into DIR, for profiling velmora_gtp)
"""
import glob
import os
import re
import sys

GAMES = 12
CUTS = (30, 81, 150)
SOURCE = "/usr/share/goban"


def main_line(text):
    # The first variation only: cut at the second '(' of the top level.
    depth, out = 0, []
    for ch in text:
        if ch == "(":
            depth += 1
            if depth > 1:
                break
        out.append(ch)
    return "".join(out)


def moves_of(path):
    text = open(path, encoding="latin-1").read()
    if not re.search(r"SZ\[19\]", text) or re.search(r"\bA[BWE]\[", text):
        return None
    line = main_line(text)
    moves = re.findall(r";\s*([BW])\[([a-s]{0,2})\]", line)
    seq = []
    for colour, pt in moves:
        if len(pt) != 2 or pt == "tt":
            return None if len(seq) < max(CUTS) else seq
        expect = "B" if len(seq) % 2 == 0 else "W"
        if colour != expect:
            return None
        seq.append(pt)
    return seq if len(seq) >= max(CUTS) else None


def main():
    gtp_dir = sys.argv[sys.argv.index("--gtp") + 1] if "--gtp" in sys.argv else None
    chosen = []
    for path in sorted(glob.glob(os.path.join(SOURCE, "*.sgf"))):
        seq = moves_of(path)
        if seq:
            chosen.append((os.path.basename(path), seq[: max(CUTS)]))
        if len(chosen) == GAMES:
            break
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "pro_positions.h"), "w") as f:
        f.write("// Made by bench/make_pro_positions.py from goban-original-games: the first\n")
        f.write("// %d moves of %d professional games (SGF points, Black first).\n" % (max(CUTS), GAMES))
        f.write("#pragma once\n\nnamespace pro_positions {\n")
        f.write("constexpr int kCuts[] = {%s};\n" % ", ".join(str(c) for c in CUTS))
        f.write("struct Game {\n  const char* name;\n  const char* moves;\n};\n")
        f.write("constexpr Game kGames[] = {\n")
        for name, seq in chosen:
            f.write('    {"%s", "%s"},\n' % (name, "".join(seq)))
        f.write("};\n}  // namespace pro_positions\n")
    if gtp_dir:
        os.makedirs(gtp_dir, exist_ok=True)
        cols = "ABCDEFGHJKLMNOPQRST"
        for name, seq in chosen:
            for cut in CUTS:
                with open(os.path.join(gtp_dir, "%s-%03d.gtp" % (name[:-4], cut)), "w") as g:
                    g.write("boardsize 19\nclear_board\n")
                    for i, pt in enumerate(seq[:cut]):
                        x, y = ord(pt[0]) - 97, ord(pt[1]) - 97
                        g.write("play %s %s%d\n" % ("B" if i % 2 == 0 else "W", cols[x], 19 - y))
                    g.write("genmove %s\nquit\n" % ("B" if cut % 2 == 0 else "W"))
    for name, _ in chosen:
        print(name)


if __name__ == "__main__":
    main()
