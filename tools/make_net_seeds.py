#!/usr/bin/env python3
"""Writes the seed streams of the network-message fuzz target
(fuzz/net_corpus): a first byte for the local colour, then frames of a
4-byte little-endian length, a kind byte (2: game message) and the message."""
import os
import struct
import sys

def frame(payload, kind=2):
    return struct.pack('<IB', len(payload), kind) + payload

def msg(mid, *words, size=None):
    body = struct.pack('<I', mid) + b''.join(struct.pack('<I', w & 0xFFFFFFFF) for w in words)
    if size is not None:
        body = body.ljust(size, b'\0')
    return body

def move(colour, x, y, used=3, total=9):
    rec = struct.pack('<IIII', 0, 0x10000 | colour, 0x7FFF7FFF, (x << 16) | y)
    return struct.pack('<I', 0x502) + rec + b'\0' * 20 + struct.pack('<II', used, total)

def chunk(mid, data, index, count):
    return struct.pack('<I', mid) + data.ljust(50, b'\0') + b'\0\0' + struct.pack('<II', index, count)

def chat(text, position=0, replaced=0):
    out = b''
    for i, c in enumerate(text.encode()):
        out += frame(msg(0x506, len(text), i, position, replaced, c, size=24))
    return out

seeds = {
    'params_moves': b'\x01' + frame(struct.pack('<II', 0x501, 2) + struct.pack('<d', 6.5) + struct.pack('<II', 0, 0))
                    + frame(move(2, 3, 3)) + frame(move(1, 4, 4)) + frame(msg(0x50C, 4)) + frame(msg(0x505, 2)),
    'short_move': b'\x00' + frame(move(1, 5, 5)[:32]) + frame(msg(0x50C)),
    'navigation': b'\x01' + frame(move(2, 1, 1)) + frame(msg(0x503)) + frame(msg(0x504)) + frame(msg(0x507))
                  + frame(msg(0x508)) + frame(msg(0x50D, 1)),
    'setup': b'\x01' + frame(msg(0x50A, (2 << 16) | 2, 0x10001)) + frame(msg(0x50A, (3 << 16) | 3, 0x10002))
             + frame(msg(0x50B)) + frame(msg(0x50F, 2)),
    'marks': b'\x01' + b''.join(frame(chunk(0x511, bytes([(i * 7 + c) % 7 for i in range(50)]), c, 1))
                                for c in range(8)),
    'chat': b'\x01' + chat('hello') + chat('', 2, 1),
    'file_sgf': b'\x01' + b''.join(frame(chunk(0x513, part, i, 2)) for i, part in
                                   enumerate([b'(;GM[1]FF[4]SZ[9]KM[5.5];B[cc];W[dd]', b')'])),
    'ack_nigiri': b'\x00' + frame(msg(0x512, 1)) + frame(msg(0x516, 2)),
}

out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', 'fuzz', 'net_corpus')
os.makedirs(out, exist_ok=True)
for name, data in seeds.items():
    with open(os.path.join(out, name + '.bin'), 'wb') as f:
        f.write(data)
