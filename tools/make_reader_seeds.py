#!/usr/bin/env python3
"""Writes the seed files of the fuzz targets for the smaller readers of
outside bytes: the network link layer's own frames (fuzz/link_corpus),
"randfile.dat", the settings ".ini" file, BMP files, the version block,
the mount table, the console's "who.dat", "prevgame.dat", "lastgame.dat"
and "comment.lst" (fuzz/reader_corpus/<target>). Run from anywhere; the
joseki seeds are the shipped libraries (fuzz/corpus/joseki)."""
import os
import shutil
import struct

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FUZZ = os.path.join(ROOT, 'fuzz')


def write(folder, name, data):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), 'wb') as f:
        f.write(data if isinstance(data, bytes) else data.encode())


def frame(payload, kind=1):
    return struct.pack('<IB', len(payload), kind) + payload


def string(s):
    b = s.encode()
    return bytes([len(b)]) + b


def player(pid, short, long):
    return struct.pack('<I', pid) + string(short) + string(long)


APP = bytes([0x5e, 0x3a, 0x91, 0xc4, 0x27, 0x6b, 0x4f, 0x0d, 0xa8, 0x12, 0x7c, 0xe3, 0x49, 0xb0, 0x66, 0xd5])
INSTANCE = bytes(range(16))


def enum_reply(players):
    body = bytes([2]) + INSTANCE + APP + struct.pack('<II', 2, len(players)) + string('Velmora game')
    body += struct.pack('<IIII', 9, 0, 0, 1) + bytes([len(players)])
    for p in players:
        body += p
    return body


def link_seeds():
    out = os.path.join(FUZZ, 'link_corpus')
    host, guest = player(0x4801, 'Host', 'The host player'), player(0x4802, 'Guest', '')
    seeds = {
        'enum_query': frame(bytes([1]) + APP),
        'enum_reply_empty': frame(enum_reply([])),
        'enum_reply_two': frame(enum_reply([host, guest])),
        'open': frame(bytes([3]) + APP + INSTANCE),
        'open_ok': frame(bytes([4]) + host + struct.pack('<I', 0x4802)),
        'open_refused': frame(bytes([5])),
        'player': frame(bytes([6]) + guest + bytes([5]) + b'\x01\x02\x03\x04\x05'),
        'keep_alive': frame(bytes([7])),
        'a_join': frame(bytes([3]) + APP + INSTANCE) + frame(bytes([6]) + guest + bytes([0])) +
                  frame(bytes([7])) + frame(b'\x02\x05\0\0' + b'\0' * 8, kind=2),
    }
    for name, data in seeds.items():
        write(out, name, data)


def file_seeds():
    out = os.path.join(FUZZ, 'reader_corpus')
    with open(os.path.join(ROOT, 'data', 'randfile.dat'), 'rb') as f:
        rand = f.read()
    write(os.path.join(out, 'randfile'), 'whole', rand)
    write(os.path.join(out, 'randfile'), 'short', b''.join(rand.splitlines(True)[:40]))
    write(os.path.join(out, 'randfile'), 'not_a_number', b'12\n-7\nx9\n')

    ini = os.path.join(out, 'profile')
    write(ini, 'settings', '[Game Settings]\nBoardSize=19\nLevel=3\n\n[Settings]\nWindow=0 0 640 480\n')
    write(ini, 'escapes', '[A\\]b]\nname\\=x=line\\nbreak\\0nul\\\\\n[empty]\n')
    write(ini, 'damaged', 'no section\n=novalue\n[unclosed\nkey=v\r\n')

    bmp = os.path.join(out, 'bmp')
    os.makedirs(bmp, exist_ok=True)
    for name in ('bitmap172.bmp', 'bitmap134.bmp'):
        shutil.copy(os.path.join(ROOT, 'res', 'bitmaps', name), os.path.join(bmp, name))
    # A packed DIB of 2 x 2 (the resource form): info header, colours, rows.
    dib = struct.pack('<IiiHHIIiiII', 40, 2, 2, 1, 8, 0, 8, 0, 0, 256, 0) + bytes(1024) + bytes([1, 2, 0, 0, 3, 4, 0, 0])
    write(bmp, 'packed_dib', dib)

    pairs = b'CompanyName\0Quillon Software\0FileVersion\0001.00\0ProductName\0Velmora Go\0'
    fixed = struct.pack('<13I', 0xFEEF04BD, 0x10000, 0x10000, 1, 0x10000, 1, 0x3F, 0, 0x40004, 1, 0, 0, 0)
    block = b'VS_VERSION_INFO\0' + struct.pack('<I', 16 + 4 + 52 + 4 + len(pairs)) + fixed + \
        struct.pack('<HH', 0x409, 1252) + pairs
    write(os.path.join(out, 'version'), 'block', block)
    write(os.path.join(out, 'version'), 'in_a_file', b'MZ\x90\0VS_VERSION_INFO\0junk' + block + b'tail')

    mounts = os.path.join(out, 'mounts')
    write(mounts, 'proc', 'sysfs /sys sysfs rw,nosuid 0 0\n/dev/sr0 /media/cdrom iso9660 ro,nosuid 0 0\n'
          '/dev/sr1 /media/my\\040disc udf ro 0 0\n/dev/sda1 / ext4 rw 0 0\n')
    write(mounts, 'escapes', '/dev/sr0 /mnt/a\\011b\\134c iso9660 ro 0 0\n/dev/sr0 \\777 udf ro 0 0\nshort line\n')

    write(os.path.join(out, 'who'), 'who', 'NAME:A Player // the name\nGRADE:3 dan\nPC:M PC\nRANDOPEN:1\n'
          'BEEP:0\nSHOWSTONES:1\nUNKNOWN:x\nNOCOLON\n')
    write(os.path.join(out, 'prevgame'), 'name', 'pro41\n')
    write(os.path.join(out, 'prevgame'), 'long', 'a name longer than the twenty-eight characters kept\r\n')
    write(os.path.join(out, 'lastgame'), 'counter', 'M_000041')
    write(os.path.join(out, 'lastgame'), 'odd', 'X\n999999\n')
    marker = b'/*\x02SS!!1*/'
    write(os.path.join(out, 'comment'), 'list', marker + b'**** RELOAD MAIN MENU\nbatch batch.lst\n' + marker +
          b'**** RELOAD THIS (COMMENT-list) MENU\nbatch comment.lst\n' + marker +
          b'Diff here\nloadgame pro41 5\ntext\nDiff here\n' + marker)
    write(os.path.join(out, 'comment'), 'faulty_end', b'entry\n\x03')


link_seeds()
file_seeds()
