#!/usr/bin/env python3
"""Draws the program's own icon and pointers and writes them as Windows .ico/.cur files,
and the icon as PNG files in the sizes of the desktop's icon theme (icons/NNxNN/).

Run from anywhere: python3 assets/make_images.py. Only the standard library is used.
"""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

# 32 x 32 pictures: '.' transparent, other letters from the palette.
HAND = """
..........KK....................
.........KWWK...................
.........KWWK...................
.........KWWK...................
.........KWWK...................
.........KWWKKK.................
.........KWWKWWKKK..............
.........KWWKWWKWWKK............
.........KWWKWWKWWKWK...........
......KK.KWWWWWWWWKWWK..........
.....KWWKKWWWWWWWWWWWK..........
.....KWWWKWWWWWWWWWWWK..........
......KWWWWWWWWWWWWWWK..........
.......KWWWWWWWWWWWWWK..........
.......KWWWWWWWWWWWWK...........
........KWWWWWWWWWWWK...........
........KWWWWWWWWWWK............
.........KWWWWWWWWWK............
.........KWWWWWWWWWK............
..........KKKKKKKKKK............
"""

DRAG = """
...............K................
..............KWK...............
.............KWWWK..............
............KWWWWWK.............
...........KKKKWKKKK............
..............KWK...............
.....KKKKKKKKKKWKKKKKKKKKK......
.....KWWWWWWWWWWWWWWWWWWWK......
.....KWKKKKKKKKKKKKKKKKKWK......
.....KWWWWWWWWWWWWWWWWWWWK......
.....KKKKKKKKKKWKKKKKKKKKK......
..............KWK...............
...........KKKKWKKKK............
............KWWWWWK.............
.............KWWWK..............
..............KWK...............
...............K................
"""

PALETTE = {
    'K': (0, 0, 0, 255),
    'W': (255, 255, 255, 255),
    'B': (30, 90, 170, 255),
    'S': (120, 190, 240, 255),
    'Y': (250, 200, 40, 255),
    'G': (60, 140, 70, 255),
}


ICON_SIZES = (32, 48, 64, 128, 256)


def picture(art):
    rows = [line for line in art.strip('\n').split('\n')]
    grid = [['.'] * 32 for _ in range(32)]
    for y, line in enumerate(rows):
        for x, c in enumerate(line[:32]):
            grid[y][x] = c
    return [[PALETTE.get(c, (0, 0, 0, 0)) for c in row] for row in grid]


def icon_colour(u, v, smooth):
    """The photo card at a point of its 32 x 32 drawing: a sky, a sun and a hill inside a
    dark frame. The 32-pixel icon draws the hill in whole-pixel steps, larger ones smooth."""
    if 1.5 <= u < 29.5 and 3.5 <= v < 27.5 and (u < 2.5 or u >= 28.5 or v < 4.5 or v >= 26.5):
        return PALETTE['K']
    if not (2.5 <= u < 28.5 and 4.5 <= v < 26.5):
        return (255, 255, 255, 255)
    if (u - 21) ** 2 + (v - 11) ** 2 <= 10:
        return PALETTE['Y']
    drop = (u - 14) ** 2 / 30
    if v > 20 - (drop if smooth else math.floor(drop)):
        return PALETTE['G']
    return PALETTE['S']


def icon_picture(size=32):
    """The icon at size x size pixels; above 32 each pixel is the mean of 4 x 4 samples."""
    samples = 1 if size <= 32 else 4
    pixels = []
    for y in range(size):
        row = []
        for x in range(size):
            points = [icon_colour((x + (i + 0.5) / samples) * 32 / size - 0.5,
                                  (y + (j + 0.5) / samples) * 32 / size - 0.5, samples > 1)
                      for i in range(samples) for j in range(samples)]
            row.append(tuple(round(sum(p[c] for p in points) / len(points)) for c in range(4)))
        pixels.append(row)
    return pixels


def png(pixels):
    """An RGBA PNG file of the pixels."""
    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))
    height = len(pixels)
    width = len(pixels[0])
    raw = b''.join(b'\0' + bytes(channel for pixel in row for channel in pixel) for row in pixels)
    header = struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0)
    return b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b'')


def bitmap(pixels, bits):
    """A DIB with its AND mask, bottom row first, as icon and cursor files hold it."""
    height = len(pixels)
    width = len(pixels[0])
    header = struct.pack('<IiiHHIIiiII', 40, width, height * 2, 1, bits, 0, 0, 0, 0, 0, 0)
    colour = bytearray()
    mask = bytearray()
    for row in reversed(pixels):
        line = bytearray()
        for r, g, b, a in row:
            line += bytes((b, g, r, a)) if bits == 32 else bytes((b, g, r))
        line += b'\0' * ((4 - len(line) % 4) % 4)
        colour += line
        mask_bits = 0
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                mask_bits |= 1 << (31 - x)
        mask += struct.pack('>I', mask_bits)
    return header + bytes(colour) + bytes(mask)


def write(name, pixels, bits, hot_spot=None):
    image = bitmap(pixels, bits)
    kind = 2 if hot_spot else 1
    first, second = hot_spot if hot_spot else (1, bits)
    directory = struct.pack('<HHH', 0, kind, 1)
    entry = struct.pack('<BBBBHHII', 32, 32, 0, 0, first, second, len(image), 6 + 16)
    with open(os.path.join(HERE, name), 'wb') as out:
        out.write(directory + entry + image)


if __name__ == '__main__':
    write('HAND-M.CUR', picture(HAND), 32, hot_spot=(10, 1))
    write('drag.ico', picture(DRAG), 32)
    write('tarvos.ico', icon_picture(), 24)
    for size in ICON_SIZES:
        folder = os.path.join(HERE, 'icons', f'{size}x{size}')
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, 'tarvos.png'), 'wb') as out:
            out.write(png(icon_picture(size)))
