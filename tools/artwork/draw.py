#!/usr/bin/env python3
"""Writes the pictorial drawings and the pictures that carry the KORVIX word mark.

    python3 tools/artwork/draw.py

The SVG files it writes are committed with the program, so a build needs no Python;
run this again after changing a drawing here, and never edit its output by hand.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pictorial import INK, box, circle_on, extrude, fit, fmt, mix, poly, polyline, rounded_rect  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

ALUMINIUM = "#dde5ee"
END_CAP = "#a9b5c2"
CARRIAGE = "#bfd2e8"
STEEL = "#9aa4ae"
BLOCK = "#8c99a7"
HOLE = "#5d6b7a"
NAVY = "#173f6e"
ORANGE = "#e8731a"

# The word mark: letters on a cap height of 100, the O drawn as the profile of a
# cylinder with its bore.
LETTERS = {
    "K": (88, "M0,0 H24 V40 L56,0 H87 L47,50 L89,100 H58 L24,58 V100 H0 Z"),
    "O": (92, "M30,0 H62 A30,30 0 0 1 92,30 V70 A30,30 0 0 1 62,100 H30 A30,30 0 0 1 0,70 V30"
              " A30,30 0 0 1 30,0 Z M46,25 A25,25 0 1 0 46,75 A25,25 0 1 0 46,25 Z"),
    "R": (88, "M0,0 H56 A30,30 0 0 1 70,56.5 L89,100 H62 L45.5,60 H24 V100 H0 Z M24,22 H52 A9,9 0 0 1 52,40 H24 Z"),
    "V": (94, "M0,0 H26 L47,68 L68,0 H94 L61,100 H33 Z"),
    "I": (24, "M0,0 H24 V100 H0 Z"),
    "X": (94, "M0,0 H29 L47,32 L65,0 H94 L62,50 L94,100 H65 L47,68 L29,100 H0 L32,50 Z"),
}
LETTER_GAP = 13
WORD_WIDTH = sum(LETTERS[c][0] for c in "KORVIX") + 5 * LETTER_GAP


def word_mark(x, y, width, fill=NAVY):
    """KORVIX, slanted, with its top-left corner at (x, y) and the given width."""
    scale = width / WORD_WIDTH
    parts, pos = [], 0
    for c in "KORVIX":
        parts.append('<path transform="translate(%d,0)" d="%s"/>' % (pos, LETTERS[c][1]))
        pos += LETTERS[c][0] + LETTER_GAP
    # The slant leans the top to the right; start that far left so the box holds it.
    return ('<g transform="translate(%s,%s) scale(%s) skewX(-10)" fill="%s" fill-rule="evenodd">\n    %s\n  </g>'
            % (fmt(x + 100 * scale * math.tan(math.radians(10))), fmt(y), fmt(scale), fill, "\n    ".join(parts)))


def svg_file(path, width, height, comment, body):
    text = ('<?xml version="1.0" encoding="UTF-8"?>\n<!-- %s\n     Written by tools/artwork/draw.py. -->\n'
            '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n  %s\n</svg>\n'
            % (comment, width, height, width, height, "\n  ".join(body)))
    with open(os.path.join(ROOT, path), "w", encoding="utf-8") as f:
        f.write(text)


# Parts of a cylinder, in millimetres; the profile runs from x 0 to length.

def end_cap(v, x0, x1, y0, y1, z0, z1, r=0.0, ports=True):
    sec = rounded_rect(y0, z0, y1, z1, r) if r else rounded_rect(y0, z0, y1, z1, 2.0, 1)
    out = extrude(v, sec, x0, x1, END_CAP)
    if ports and x0 < 0:
        cy, cz = (y0 + y1) / 2, (z0 + z1) / 2
        out.append(circle_on(v, "x", (x0, cy, cz), 5, "#ffffff"))
        out.append(circle_on(v, "x", (x0, cy, cz), 2.5, HOLE, 0.4))
        if not r:
            out += [circle_on(v, "x", (x0, y, z), 1.8, "#8795a4", 0.4) for y in (y0 + 5, y1 - 5) for z in (z0 + 5, z1 - 5)]
    return out


def profile(v, length, y0=-20, y1=20, h=40, r=4, grooves=(13, 27)):
    out = extrude(v, rounded_rect(y0, 0, y1, h, r), 0, length, ALUMINIUM)
    band = (y1 - y0) / 10
    out.append(poly([v.p(0, -band, h), v.p(length, -band, h), v.p(length, band, h), v.p(0, band, h)],
                    mix(ALUMINIUM, "#000000", 0.12), sw=0.4))
    out += [polyline([v.p(0, y0, z), v.p(length, y0, z)], sw=0.4) for z in grooves]
    return out


def holes(v, x0, x1, y0, y1, z, r=2.8):
    return [circle_on(v, "z", (x, y, z), r, HOLE, 0.4) for x in (x0, x1) for y in (y0, y1)]


def slide(v, c, half=43):
    """The carriage of the slot-type cylinder, centred at c along the axis, with its wipers."""
    out = box(v, c + half, c + half + 6, -22, 22, 40, 52, END_CAP)
    out += box(v, c - half, c + half, -24, 24, 40, 56, CARRIAGE, c_top=3)
    out += box(v, c - half - 6, c - half, -22, 22, 40, 52, END_CAP)
    return out + holes(v, c - half + 14, c + half - 14, -13, 13, 56)


def roller(v, x, y0, y1, z, r):
    return [circle_on(v, "y", (x, y1, z), r, mix(HOLE, "#000000", 0.2), 0.6),
            circle_on(v, "y", (x, y0, z), r, HOLE, 0.6),
            circle_on(v, "y", (x, y0, z), r * 0.45, "#c9d2db", 0.4)]


L = 170
C = L / 2


def lite(v):
    out = end_cap(v, L, L + 12, -17, 17, -1, 33, r=9)
    out += profile(v, L, -15, 15, 30, 8, grooves=())
    out += extrude(v, rounded_rect(-18, 28, 18, 42, 5), C - 40, C + 40, CARRIAGE)
    out += holes(v, C - 26, C + 26, -9, 9, 42, 2.4)
    return out + end_cap(v, -12, 0, -17, 17, -1, 33, r=9)


def internally_guided(v):
    return end_cap(v, L, L + 14, -22, 22, -1, 43) + profile(v, L) + slide(v, C) + end_cap(v, -14, 0, -22, 22, -1, 43)


def externally_guided(v):
    out = end_cap(v, L, L + 14, -22, 22, -1, 43) + profile(v, L, grooves=(8, 34))
    out += box(v, 0, L, -29, -20, 15, 27, STEEL, c_top=1)                # the guide rail
    out += box(v, C - 32, C + 32, -39, -25, 11, 31, BLOCK, c_top=1)      # its guide block
    out += box(v, C - 40, C + 40, -24, 24, 40, 48, CARRIAGE)
    out += box(v, C - 36, C + 36, -39, -33, 31, 50, CARRIAGE)            # web down to the block
    out += box(v, C - 44, C + 44, -39, 26, 50, 57, CARRIAGE, c_top=2)
    return out + holes(v, C - 30, C + 30, -26, 12, 57) + end_cap(v, -14, 0, -22, 22, -1, 43)


def roller_guided(v):
    out = end_cap(v, L, L + 14, -22, 22, -1, 43) + profile(v, L, grooves=(8, 34))
    out += box(v, 0, L, -34, -20, 6, 22, ALUMINIUM)                      # the guide profile
    out += box(v, 0, L, -32, -22, 22, 24, STEEL)                         # its running track
    out += box(v, C - 40, C + 40, -24, 24, 40, 48, CARRIAGE)
    out += box(v, C - 48, C + 48, -40, 26, 48, 56, CARRIAGE, c_top=2)
    for x in (C - 30, C + 30):
        out += roller(v, x, -33, -23, 31, 7)
    return out + holes(v, C - 34, C + 34, -26, 12, 56) + end_cap(v, -14, 0, -22, 22, -1, 43)


def heavy_duty(v):
    out = end_cap(v, L, L + 14, -22, 22, -1, 43) + end_cap(v, L, L + 14, -62, -22, -1, 27)
    out += profile(v, L, grooves=())
    out += box(v, 0, L, -60, -20, 0, 26, ALUMINIUM, c_top=2)             # the wide guide
    out += box(v, 0, L, -56, -48, 26, 28, STEEL)
    out += box(v, 0, L, -32, -24, 26, 28, STEEL)
    out += box(v, C - 54, C + 54, -60, -22, 28, 40, END_CAP)
    out += box(v, C - 54, C + 54, -62, 26, 40, 54, CARRIAGE, c_top=3)
    out += holes(v, C - 36, C + 36, -48, 12, 54)
    return out + end_cap(v, -14, 0, -62, -22, -1, 27, ports=False) + end_cap(v, -14, 0, -22, 22, -1, 43)


def precision_blocks(v, y):
    out = []
    for x0 in (C - 58, C + 10):
        out += box(v, x0, x0 + 48, y - 11, y + 11, 12, 30, END_CAP, c_top=1)
        out += box(v, x0 - 2, x0, y - 10, y + 10, 13, 28, "#4a5561")     # seal
    return out


def heavy_duty_precision(v):
    out = box(v, -14, L + 14, -66, 66, -12, 0, ALUMINIUM, c_top=1)       # the base plate
    out += box(v, -8, L + 8, 48, 60, 0, 12, STEEL, c_top=1) + precision_blocks(v, 54)
    out += end_cap(v, L, L + 14, -22, 22, 0, 44) + profile(v, L, grooves=())
    out += end_cap(v, -14, 0, -22, 22, 0, 44)
    out += box(v, -8, L + 8, -60, -48, 0, 12, STEEL, c_top=1) + precision_blocks(v, -54)
    out += box(v, C - 62, C + 62, -68, 68, 30, 44, CARRIAGE, c_top=3)
    return out + holes(v, C - 44, C + 44, -50, 50, 44)


# Number, size, drawing, description. The result pages lay their footnote over the
# 180 x 130 pictures from picture row 118 on, so those keep their lowest rows free.
FAMILIES = [
    (1, 159, 111, lite, "KORVIX LITE: the light slim profile"),
    (2, 180, 130, internally_guided, "internally guided: the plain slot-type cylinder"),
    (3, 145, 129, externally_guided, "externally guided: a guide rail on the side of the profile"),
    (4, 180, 130, roller_guided, "roller guided: the carriage runs on rollers"),
    (5, 180, 130, heavy_duty, "heavy duty: a wide guide beside the profile"),
    (6, 180, 130, heavy_duty_precision, "heavy duty precision: two precision rails on a wide base"),
]
FOOTNOTE_FREE = 15


def travel_arrow(v, x0, x1, z):
    a, b = v.p(x0, 0, z), v.p(x1, 0, z)
    ln = math.hypot(b[0] - a[0], b[1] - a[1])
    ux, uy = (b[0] - a[0]) / ln, (b[1] - a[1]) / ln

    def head(tip, sign):
        bx, by = tip[0] - sign * ux * 9, tip[1] - sign * uy * 9
        return '<path d="M%s,%s L%s,%s L%s,%s Z" fill="%s"/>' % tuple(
            [fmt(t) for t in (tip[0], tip[1], bx - uy * 4, by + ux * 4, bx + uy * 4, by - ux * 4)] + [ORANGE])

    return ['<line x1="%s" y1="%s" x2="%s" y2="%s" stroke="%s" stroke-width="2.2"/>'
            % (fmt(a[0] + ux * 6), fmt(a[1] + uy * 6), fmt(b[0] - ux * 6), fmt(b[1] - uy * 6), ORANGE),
            head(a, -1), head(b, 1)]


def start_picture():
    # The window shows this picture from (185, 105) on, 477 x 360 pixels of it, and
    # centres its buttons on window x 324; so the content is centred on x 505.
    length = 300

    def cylinder(v):
        return (end_cap(v, length, length + 14, -22, 22, -1, 43) + profile(v, length) + slide(v, length / 2)
                + end_cap(v, -14, 0, -22, 22, -1, 43))

    v = fit(cylinder, 360, 262, 290, 190)
    cx = 505
    body = ['<defs>\n    <radialGradient id="shadow" cx="0.5" cy="0.5" r="0.5">\n'
            '      <stop offset="0" stop-color="#9fb0c2" stop-opacity="0.55"/>\n'
            '      <stop offset="1" stop-color="#9fb0c2" stop-opacity="0"/>\n    </radialGradient>\n  </defs>',
            word_mark(cx - 145, 140, 290),
            '<rect x="%s" y="203" width="290" height="3" fill="%s"/>' % (fmt(cx - 145), ORANGE),
            '<text x="%d" y="236" font-family="Arial" font-size="22" fill="#44546a" text-anchor="middle">'
            'Calculation Program</text>' % cx,
            '<ellipse cx="%d" cy="395" rx="160" ry="18" fill="url(#shadow)" transform="rotate(-20,%d,395)"/>'
            % (cx, cx)]
    body += cylinder(v) + travel_arrow(v, length / 2 - 55, length / 2 + 55, 78)
    svg_file("resources/pictures/start.svg", 662, 465,
             "Start window: the word mark and a rodless cylinder, inside the part the window shows.", body)


def report_logo():
    body = [word_mark(14, 22, 690),
            '<g font-family="Arial" font-size="40" fill="#44546a">\n'
            '    <text x="1017" y="70" text-anchor="end">Pneumatic</text>\n'
            '    <text x="1017" y="124" text-anchor="end">linear drives</text>\n  </g>',
            '<rect x="14" y="158" width="1003" height="9" fill="%s"/>' % ORANGE]
    svg_file("resources/printed/logo88.svg", 1031, 187, "Report head: the word mark.", body)


def main():
    for n, w, h, maker, what in FAMILIES:
        bottom = FOOTNOTE_FREE if (w, h) == (180, 130) else 5
        v = fit(maker, 5, 5, w - 10, h - 5 - bottom)
        svg_file("resources/pictures/family-%d.svg" % n, w, h, "Family %d, %s." % (n, what), maker(v))
    start_picture()
    report_logo()


if __name__ == "__main__":
    main()
