#!/usr/bin/env python3
"""Packs the game's icon pictures (assets/icon/frontline-<size>.png, drawn by tools/art) into one
Windows .ico file, for the executable's resources and the installer.

    make_ico.py OUT.ico frontline-16.png frontline-24.png ... frontline-256.png

Windows takes the 256-pixel picture as a PNG inside the .ico; the smaller ones are stored the
classic way, as 32-bit pictures with alpha and a transparency mask, which every part of Windows
reads. The pixels are the PNGs' own: the PNGs are decoded here (8-bit RGB, RGBA or palette
pictures, not interlaced: what tools/art writes)."""
import struct
import sys
import zlib


def read_png(path):
    """Returns (width, height, rows of RGBA bytes) and the file's bytes."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"{path}: not a PNG file")
    pos, idat, palette, alphas = 8, b"", None, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = body
        elif kind == b"tRNS":
            alphas = body
        elif kind == b"IDAT":
            idat += body
    channels = {2: 3, 3: 1, 6: 4}.get(colour)
    if depth != 8 or channels is None or interlace:
        sys.exit(f"{path}: only 8-bit RGB, RGBA or palette PNGs without interlacing are read")
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        line = raw[y * (stride + 1):(y + 1) * (stride + 1)]
        kind, row = line[0], bytearray(line[1:])
        for x in range(stride):
            left = row[x - channels] if x >= channels else 0
            up = previous[x]
            corner = previous[x - channels] if x >= channels else 0
            if kind == 1:
                row[x] = (row[x] + left) & 255
            elif kind == 2:
                row[x] = (row[x] + up) & 255
            elif kind == 3:
                row[x] = (row[x] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                best = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                row[x] = (row[x] + best) & 255
        previous = row
        if colour == 6:
            rows.append(bytes(row))
        elif colour == 2:
            rows.append(b"".join(bytes(row[i:i + 3]) + b"\xff" for i in range(0, stride, 3)))
        else:
            rows.append(b"".join(palette[3 * i:3 * i + 3] + (alphas[i:i + 1] or b"\xff") for i in row))
    return width, height, rows, data


def dib(width, height, rows):
    """The classic icon picture: a BITMAPINFOHEADER (of twice the height: picture and mask), the
    BGRA pixels bottom-up, then the 1-bit mask (set where the picture is transparent)."""
    header = struct.pack("<IiiHHIIiiII", 40, width, 2 * height, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = b"".join(
        b"".join(bytes((r[x + 2], r[x + 1], r[x], r[x + 3])) for x in range(0, 4 * width, 4))
        for r in reversed(rows))
    mask_stride = (width + 31) // 32 * 4
    mask = bytearray()
    for r in reversed(rows):
        line = bytearray(mask_stride)
        for x in range(width):
            if r[4 * x + 3] == 0:
                line[x // 8] |= 0x80 >> (x % 8)
        mask += line
    return header + pixels + bytes(mask)


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    pictures = []
    for path in sys.argv[2:]:
        width, height, rows, data = read_png(path)
        if width != height or width > 256:
            sys.exit(f"{path}: an icon picture is square and at most 256 pixels")
        pictures.append((width, data if width == 256 else dib(width, height, rows)))
    pictures.sort()
    directory = struct.pack("<HHH", 0, 1, len(pictures))
    offset = len(directory) + 16 * len(pictures)
    entries, bodies = b"", b""
    for size, body in pictures:
        # A size of 256 is written as 0.
        entries += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(body), offset)
        bodies += body
        offset += len(body)
    with open(sys.argv[1], "wb") as out:
        out.write(directory + entries + bodies)


main()
