#!/usr/bin/env python3
"""Writes the tool bar's image strips: toolbar_colour.bmp (24-bit, pure blue shows the button face)
and toolbar_mono.bmp (1-bit, black on white; the disabled images are engraved from it).
Each image is a cell of 20 x 17 pixels; the pictures below are 16 x 15 and sit at (2, 1).
Run from anywhere: python3 resources/tools/toolbar_images.py"""
import os
import struct

CELL_W, CELL_H, CELLS = 20, 17, 24
PALETTE = {  # letter -> (r, g, b); '.' is transparent
    'k': (0, 0, 0), 'w': (255, 255, 255), 'g': (128, 128, 128), 'l': (192, 192, 192),
    'y': (255, 255, 0), 'o': (128, 128, 0), 'r': (192, 0, 0), 'b': (0, 0, 128),
    'c': (0, 128, 128), 'G': (0, 128, 0),
}
# Letters that stay white in the monochrome strip (everything else but '.' is black there).
MONO_WHITE = set('.wlyc')

IMAGES = {
    0: [  # New: a page with a folded corner
        "...kkkkkkkk.....", "...kwwwwwwkk....", "...kwwwwwwkwk...", "...kwwwwwwkkkk..",
        "...kwwwwwwwwwk..", "...kwwwwwwwwwk..", "...kwwwwwwwwwk..", "...kwwwwwwwwwk..",
        "...kwwwwwwwwwk..", "...kwwwwwwwwwk..", "...kwwwwwwwwwk..", "...kwwwwwwwwwk..",
        "...kwwwwwwwwwk..", "...kkkkkkkkkkk..", "................"],
    1: [  # Open: a folder
        "................", "..........kkk...", ".........k...k.k", "..............kk",
        ".kkk.........kkk", "kyyykkkkkkk.....", "kywyyyyyyyk.....", "kyykkkkkkkkkk...",
        "kywkooooooooook.", "kykooooooooook..", "kwkooooooooook..", "kkooooooooook...",
        "kkkkkkkkkkkk....", "................", "................"],
    2: [  # Save: a disk
        "................", ".kkkkkkkkkkkkkk.", ".kcckwwwwwwkcck.", ".kcckwwwwwwkcck.",
        ".kcckwwwwwwkcck.", ".kcckwwwwwwkcck.", ".kccckkkkkkccck.", ".kccccccccccccck",
        ".kcckkkkkkkkcck.", ".kcckkkkkwwkcck.", ".kcckkkkkwwkcck.", ".kcckkkkkwwkcck.",
        "..kkkkkkkkkkkkk.", "................", "................"],
    3: [  # Manage Files: two pages and an arrow between them
        "kkkkkk..........", "kwwwwkk.........", "kwkkwwk.........", "kwwwwwk.........",
        "kwkkkwk.........", "kwwwwwk...r.....", "kwkkkwk...rr....", "kwwwwwk.rrrrr...",
        "kkkkkkk...rr.kkk", "..........r..kwk", ".............kwk", "..........kkkkwk",
        "..........kwwwwk", "..........kwkkwk", "..........kkkkkk"],
    4: [  # Print: a printer with a page
        "................", "....kkkkkkkk....", "....kwwwwwwk....", "....kwkkkkwk....",
        "....kwwwwwwk....", "..kkkkkkkkkkkk..", ".kllllllllllllk.", ".kllllllllllGlk.",
        ".kllllllllllllk.", ".kkkkkkkkkkkkkk.", ".kllllllllllllk.", "..kkkkkkkkkkkk..",
        "................", "................", "................"],
    5: [  # Cut: scissors
        "....k.....k.....", "....k.....k.....", "....kk...kk.....", ".....k...k......",
        ".....kk.kk......", "......kkk.......", ".......k........", "......bkb.......",
        ".....bb.bb......", "...bbb...bbb....", "..b..b...b..b...", "..b..b...b..b...",
        "..b..b...b..b...", "...bb.....bb....", "................"],
    6: [  # Copy: two pages
        "kkkkkkk.........", "kwwwwwkk........", "kwkkkwkwk.......", "kwwwwwkkkk......",
        "kwkkkkkkkkkk....", "kwwwwkwwwwwkk...", "kwkkkkwkkkwkwk..", "kwwwwkwwwwwkkkk.",
        "kkkkkkwkkkkkkwk.", ".....kwwwwwwwwk.", ".....kwkkkkkkwk.", ".....kwwwwwwwwk.",
        ".....kwkkkkkkwk.", ".....kwwwwwwwwk.", ".....kkkkkkkkkk."],
    7: [  # Paste: a clipboard with a page
        ".....kkkk.......", ".kkkkkyykkkkk...", "kooookkkkooook..", "kooooooooooook..",
        "kooookkkkkkkkk..", "kooookwwwwwwkwk.", "kooookwkkkkwkkwk", "kooookwwwwwwwwwk",
        "kooookwkkkkkkwwk", "kooookwwwwwwwwwk", "kooookwkkkkkkwwk", ".kkkkkwwwwwwwwwk",
        "......kkkkkkkkkk", "................", "................"],
    8: [  # Shift Left: lines moving left
        "................", "........kkkkkkkk", "................", "...k....kkkkkkkk",
        "..kk............", ".kkkkkkkkkkkkkkk", "kkkkkkkkkkkkkkkk", ".kkkkkkkkkkkkkkk",
        "..kk............", "...k....kkkkkkkk", "................", "........kkkkkkkk",
        "................", "................", "................"],
    9: [  # Shift Right: lines moving right
        "................", "kkkkkkkk........", "................", "kkkkkkkk....k...",
        "............kk..", "kkkkkkkkkkkkkkk.", "kkkkkkkkkkkkkkkk", "kkkkkkkkkkkkkkk.",
        "............kk..", "kkkkkkkk....k...", "................", "kkkkkkkk........",
        "................", "................", "................"],
    10: [  # Undo: a curved arrow back
        "................", "................", "....k...........", "...kk...........",
        "..kkkkkkkkk.....", ".kkkkkkkkkkk....", "..kk.......kk...", "...k........kk..",
        "............kk..", "............kk..", "...........kk...", "........kkkk....",
        "........kkk.....", "................", "................"],
    11: [  # Find: a magnifier
        "....kkkk........", "..kk.ww.kk......", ".k..wwwwl.k.....", ".k.wwwwlll.k....",
        "k.wwwwlllll.k...", "k.wwwlllll..k...", "k.wwlllll...k...", ".k.llll....k....",
        ".k..ll....kk....", "..kk....kkkkk...", "....kkkk..kkkk..", "...........kkkk.",
        "............kkkk", ".............kk.", "................"],
    12: [  # Replace: a magnifier over A and B
        "....kkkk........", "..kk....kk......", ".k........k.....", ".k........k.....",
        "k..........k....", "k..........k....", ".k........k.....", ".k........kk....",
        "..kk....kkkkk...", "....kkkk..kkkk..", "..rr.......kkkk.", ".r..r...bbb.kk..",
        ".rrrr...bbbb....", ".r..r...b..b....", ".r..r...bbb....."],
    13: [  # Global Search: a magnifier over several pages
        "kkkkkk..........", "kwwwwkkkkkk.....", "kwkkwkwwwwkkkkk.", "kwwwwkwkkwkwwwk.",
        "kwkkwkwwwwkwkkk.", "kwwwwkwkkwkwwwk.", "kkkkkkwwwwkwkkk.", "......kkkkkkkkkk",
        "........kkkk....", ".......k.ww.k...", "......k.wwll.k..", "......k.wlll.k..",
        ".......k....k...", "........kkkkkk..", ".............kkk"],
    14: [  # Build: bricks
        "................", "................", "................", "....rrrrkrrrr...",
        "....rrrrkrrrr...", "....kkkkkkkkk...", "..rrkrrrrkrrrrk.", "..rrkrrrrkrrrrk.",
        "..kkkkkkkkkkkkk.", "rrrrkrrrrkrrrrkr", "rrrrkrrrrkrrrrkr", "kkkkkkkkkkkkkkkk",
        "................", "................", "................"],
    15: [  # Build Target: bricks and a target mark
        "..........kkk...", ".........k.r.k..", ".........krrrk..", ".........k.r.k..",
        "..........kkk...", "....kkkkkkkkk...", "..rrkrrrrkrrrrk.", "..rrkrrrrkrrrrk.",
        "..kkkkkkkkkkkkk.", "rrrrkrrrrkrrrrkr", "rrrrkrrrrkrrrrkr", "kkkkkkkkkkkkkkkk",
        "................", "................", "................"],
    16: [  # Compile: a page turning into a block
        "kkkkkkk.........", "kwwwwwkk........", "kwkkkwkwk.......", "kwwwwwwwk.......",
        "kwkkkkkwk.......", "kwwwwwwwk..G....", "kwkkkkkwk..GG...", "kwwwwwwwkGGGGG..",
        "kkkkkkkkk..GG...", "...........G....", "..........bbbbbb", "..........bccccb",
        "..........bccccb", "..........bccccb", "..........bbbbbb"],
    17: [  # Link: two chain links
        "................", "................", ".kkkkkk.........", "k......k........",
        "k..kkkkkkkk.....", "k..k...k...k....", ".kkkkkk.k..k....", "....k...k..k....",
        "....k.kkkkkkk...", ".....k..k.....k.", "........k.....k.", ".........kkkkkk.",
        "................", "................", "................"],
    18: [  # Test Project: a check mark
        "................", "...............G", "..............GG", ".............GG.",
        "............GG..", "...........GG...", "..GG......GG....", "...GG....GG.....",
        "....GG..GG......", ".....GGGG.......", "......GG........", "................",
        "................", "................", "................"],
    19: [  # Debug: a bug
        "................", "...k.......k....", "....k.....k.....", ".....kkkkk......",
        "k...kgggggk...k.", ".k.kgggggggk.k..", "..kgggkgkggk....", "kkkgggkgkgggkkk.",
        "..kgggkgkgggk...", ".k.kggkgkggk.k..", "k...kgggggk...k.", ".....kkkkk......",
        "................", "................", "................"],
    20: [  # Window context help: an arrow and a question mark
        "k...............", "kk........bbbb..", "kwk......bb..bb.", "kwwk.....bb..bb.",
        "kwwwk.......bb..", "kwwwwk.....bb...", "kwwwwwk....bb...", "kwwwwwwk........",
        "kwwwwkkkk..bb...", "kwkwwk.....bb...", "kk.kwwk.........", "k...kwk.........",
        ".....kwk........", ".....kk.........", "................"],
}


def pixels():
    """Rows top to bottom of the whole strip, each a list of palette letters."""
    width = CELL_W * CELLS
    rows = [['.'] * width for _ in range(CELL_H)]
    for index, picture in IMAGES.items():
        assert len(picture) == 15 and all(len(r) == 16 for r in picture), index
        for y, row in enumerate(picture):
            for x, ch in enumerate(row):
                rows[1 + y][CELL_W * index + 2 + x] = ch
    return rows


def bmp(width, height, bits, palette, row_bytes):
    stride = (len(row_bytes(0)) + 3) & ~3
    data = b''.join(row_bytes(y).ljust(stride, b'\0') for y in range(height - 1, -1, -1))
    pal = b''.join(struct.pack('<BBBB', b, g, r, 0) for (r, g, b) in palette)
    offset = 14 + 40 + len(pal)
    header = struct.pack('<2sIHHI', b'BM', offset + len(data), 0, 0, offset)
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, bits, 0, len(data), 2835, 2835,
                       len(palette), 0)
    return header + info + pal + data


def main():
    rows = pixels()
    width = len(rows[0])
    here = os.path.dirname(os.path.abspath(__file__))

    def colour_row(y):
        out = bytearray()
        for ch in rows[y]:
            r, g, b = PALETTE.get(ch, (0, 0, 255))
            out += bytes((b, g, r))
        return bytes(out)

    def mono_row(y):
        out = bytearray((width + 7) // 8)
        for x, ch in enumerate(rows[y]):
            if ch in MONO_WHITE:
                out[x // 8] |= 0x80 >> (x % 8)  # index 1 = white
        return bytes(out)

    with open(os.path.join(here, '..', 'toolbar_colour.bmp'), 'wb') as f:
        f.write(bmp(width, CELL_H, 24, [], colour_row))
    with open(os.path.join(here, '..', 'toolbar_mono.bmp'), 'wb') as f:
        f.write(bmp(width, CELL_H, 1, [(0, 0, 0), (255, 255, 255)], mono_row))


if __name__ == '__main__':
    main()
