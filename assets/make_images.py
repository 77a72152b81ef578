#!/usr/bin/env python3
"""Draws the program's own icon and pointers and writes them as Windows .ico/.cur files.

Run from anywhere: python3 assets/make_images.py. Only the standard library is used.
"""
import os
import struct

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


def picture(art):
    rows = [line for line in art.strip('\n').split('\n')]
    grid = [['.'] * 32 for _ in range(32)]
    for y, line in enumerate(rows):
        for x, c in enumerate(line[:32]):
            grid[y][x] = c
    return [[PALETTE.get(c, (0, 0, 0, 0)) for c in row] for row in grid]


def icon_picture():
    """A photo card: a sky, a sun and a hill inside a dark frame."""
    pixels = []
    for y in range(32):
        row = []
        for x in range(32):
            if x in (2, 29) or y in (4, 27):
                colour = PALETTE['K'] if 2 <= x <= 29 and 4 <= y <= 27 else (255, 255, 255, 255)
            elif not (2 < x < 29 and 4 < y < 27):
                colour = (255, 255, 255, 255)
            elif (x - 21) ** 2 + (y - 11) ** 2 <= 10:
                colour = PALETTE['Y']
            elif y > 20 - (x - 14) ** 2 // 30:
                colour = PALETTE['G']
            else:
                colour = PALETTE['S']
            row.append(colour)
        pixels.append(row)
    return pixels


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
