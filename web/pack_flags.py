#!/usr/bin/env python3
"""Packs the ranking's flags for the web build at the size a row shows them: only the flags
content/data/countries.json names, each cropped to what is drawn and halved (premultiplied,
as the game itself prepares them), written as small PNGs. The game keeps such a picture as it
is rather than halving it again."""
import argparse
import json
import os
import struct
import sys
import zlib


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, color, _, _, interlace = header
    if depth != 8 or color != 6 or interlace:
        raise ValueError(f"{path}: only 8-bit RGBA, not interlaced")
    raw = zlib.decompress(idat)
    stride = width * 4
    rows, prev, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            a = line[i - 4] if i >= 4 else 0
            b = prev[i]
            c = prev[i - 4] if i >= 4 else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return width, height, rows


def write_png(path, width, height, rows):
    # Each row as its difference from the row above (PNG's "Up" filter): flags are bands and
    # fields of one colour, so most of a row becomes zeros.
    prev, parts = bytearray(width * 4), []
    for r in rows:
        parts.append(b"\x02" + bytes((r[i] - prev[i]) & 255 for i in range(len(r))))
        prev = r
    raw = b"".join(parts)
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def prepare(width, height, rows):
    drawn = [(x, y) for y in range(height) for x in range(width) if rows[y][x * 4 + 3]]
    if not drawn:
        return width, height, rows
    left, right = min(x for x, _ in drawn), max(x for x, _ in drawn)
    top, bottom = min(y for _, y in drawn), max(y for _, y in drawn)
    w, h = max(1, (right - left + 1) // 2), max(1, (bottom - top + 1) // 2)
    out = []
    for y in range(h):
        line = bytearray(w * 4)
        for x in range(w):
            color, alpha = [0, 0, 0], 0
            for dy in (0, 1):
                for dx in (0, 1):
                    sx, sy = min(right, left + x * 2 + dx), min(bottom, top + y * 2 + dy)
                    p = rows[sy][sx * 4:sx * 4 + 4]
                    for c in range(3):
                        color[c] += p[c] * p[3]
                    alpha += p[3]
            for c in range(3):
                line[x * 4 + c] = (color[c] + alpha // 2) // alpha if alpha else 0
            line[x * 4 + 3] = (alpha + 2) // 4
        out.append(line)
    return w, h, out


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("countries")
    parser.add_argument("source")
    parser.add_argument("out")
    args = parser.parse_args()
    table = json.load(open(args.countries))
    flags = {c["Flag"] for c in table.get("countries", [])}
    if isinstance(table.get("user"), dict) and table["user"].get("Flag"):
        flags.add(table["user"]["Flag"])
    os.makedirs(args.out, exist_ok=True)
    for flag in sorted(flags):
        source = os.path.join(args.source, flag + ".png")
        if not os.path.exists(source):
            print(f"pack_flags: no picture {source}; its row shows no flag", file=sys.stderr)
            continue
        write_png(os.path.join(args.out, flag + ".png"), *prepare(*read_png(source)))


if __name__ == "__main__":
    main()
