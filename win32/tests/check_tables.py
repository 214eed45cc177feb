#!/usr/bin/env python3
"""The pictures the end-to-end driver's tables run saved, read back with
Python's own XML, zlib and struct, not with the program's code.

    check_tables.py FOLDER DPI DECIMAL

FOLDER holds tables-DPI-all.svg (two tables, every table shown),
tables-DPI-shown.svg (the same with "Alle Tabellen zeigen" off) and the sixth
table's plot, y = 2 in the first colour again and dashed: tables-DPI-dashed.svg
and .png (saved), tables-DPI-dashed-copy.bmp (copied) and
tables-DPI-dashed-screen.bmp (as the screen showed it). DECIMAL is the
decimal separator the equations are written in.
Prints one line per check; exits 1 if any failed.
"""
import os
import re
import statistics
import struct
import sys
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_pictures import check, read_png, LOOK  # noqa: E402
import check_pictures  # noqa: E402

MINUS, SQUARED = "\u2212", "\u00b2"


def table_colours():
    """Each table's f colour in the order of the clicks, and the dash patterns."""
    text = open(LOOK, encoding="utf-8").read()
    found = re.search(r"kTableColours\[\] = \{(.*?)\};", text)
    dashes = re.search(r"kDashes\[[^\]]*\]\[2\] = \{(.*?)\};", text)
    if not found or not dashes:
        sys.exit("check_tables: no kTableColours or kDashes in " + LOOK)
    colours = [tuple(int(v) for v in c) for c in re.findall(r"\{(\d+), (\d+), (\d+)\}", found.group(1))]
    patterns = [(float(a), float(b)) for a, b in re.findall(r"\{([\d.]+), ([\d.]+)\}", dashes.group(1))]
    return colours, patterns


def hexed(colour):
    return "#%02x%02x%02x" % colour


def parse_svg(path):
    try:
        root = ET.parse(path).getroot()
    except (OSError, ET.ParseError) as e:
        check(False, "%s parses as XML: %s" % (path, e))
        return None
    tag = lambda e: e.tag.rsplit("}", 1)[-1]
    elements = list(root.iter())
    texts = ["".join(e.itertext()) for e in elements if tag(e) == "text"]
    polylines = [e.attrib for e in elements if tag(e) == "polyline"]
    return texts, polylines


def widths(polylines, colour):
    return [float(p.get("stroke-width", "nan")) for p in polylines if p.get("stroke") == hexed(colour)]


def read_bmp(path):
    """(width, height, rows of RGB bytes, the top row first) of a 32-bit BI_RGB .bmp."""
    data = open(path, "rb").read()
    if data[:2] != b"BM" or len(data) < 54:
        raise ValueError("no BMP header")
    (offset,) = struct.unpack("<I", data[10:14])
    size, width, height, planes, bits, compression = struct.unpack("<IiiHHI", data[14:34])
    if bits != 32 or compression != 0:
        raise ValueError("%d bits, compression %d" % (bits, compression))
    rows, stride = [], width * 4
    for y in range(abs(height)):
        stored = abs(height) - 1 - y if height > 0 else y
        line = data[offset + stored * stride:offset + (stored + 1) * stride]
        if len(line) != stride:
            raise ValueError("cut short at row %d" % y)
        rows.append(bytes(b for x in range(width) for b in (line[4 * x + 2], line[4 * x + 1], line[4 * x])))
    return width, abs(height), rows


def runs_on_longest_row(rows, width, colour):
    """The row with the most pixels of the colour, and the lengths of the
    runs of the colour and of the gaps between them from its first such
    pixel to its last."""
    wanted = bytes(colour)
    best, best_count = None, 0
    for y, row in enumerate(rows):
        count = sum(1 for x in range(width) if row[3 * x:3 * x + 3] == wanted)
        if count > best_count:
            best, best_count = y, count
    if best is None:
        return None, [], []
    row = rows[best]
    on = [row[3 * x:3 * x + 3] == wanted for x in range(width)]
    first, last = on.index(True), width - 1 - on[::-1].index(True)
    dashes, gaps, length, state = [], [], 0, True
    for x in range(first, last + 1):
        if on[x] == state:
            length += 1
        else:
            (dashes if state else gaps).append(length)
            state, length = on[x], 1
    dashes.append(length)
    return best, dashes, gaps


def check_dashes(what, rows, width, colour, dash, gap):
    """The dashed curve's longest row: dashes and gaps of the pattern's
    lengths (within 2 pixels: the ends of the line, the rounding of the
    points), the first and last dash possibly cut short."""
    y, dashes, gaps = runs_on_longest_row(rows, width, colour)
    if y is None:
        check(False, "%s: no pixel in the dashed curve's colour %s" % (what, hexed(colour)))
        return
    inner = dashes[1:-1]
    good_dashes = [d for d in inner if abs(d - dash) <= 2]
    good_gaps = [g for g in gaps if abs(g - gap) <= 2]
    check(len(inner) >= 5 and len(good_dashes) >= 0.8 * len(inner) and len(good_gaps) >= 0.8 * len(gaps),
          "%s: row %d in %s dashed, %d dashes of %d pixels (%d of the inner %d so, median %s), gaps of %d "
          "(%d of %d so, median %s)"
          % (what, y, hexed(colour), len(dashes), dash, len(good_dashes), len(inner),
             statistics.median(inner) if inner else "-", gap, len(good_gaps), len(gaps),
             statistics.median(gaps) if gaps else "-"))


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    folder, dpi, dec = sys.argv[1:]
    colours, patterns = table_colours()
    first, second = colours[0], colours[1]
    f = "f(x) = 0%s5x%s %s 2x %s 6" % (dec, SQUARED, MINUS, MINUS)
    g = "g(x) = %sx%s + 4" % (MINUS, SQUARED)
    name = os.path.join(folder, "tables-" + dpi)

    # --- Every table shown: both equations, the shown one's first; f's
    # curve in the first table's colour, thinner than g's in the second's.
    parsed = parse_svg(name + "-all.svg")
    if parsed:
        texts, polylines = parsed
        check(g in texts and f in texts, "every table shown: the SVG names both, %r and %r (its texts: %r)"
              % (g, f, texts))
        if g in texts and f in texts:
            check(texts.index(g) < texts.index(f), "the legend names the shown table, g, first")
        thin, thick = widths(polylines, first), widths(polylines, second)
        check(thin and thick, "every table shown: polylines in f's colour %s (%d) and in g's %s (%d)"
              % (hexed(first), len(thin), hexed(second), len(thick)))
        if thin and thick:
            check(max(thin) < min(thick), "the shown table's curve is the thicker: g's %s, f's %s" % (thick, thin))

    # --- Only the shown table: g's equation and curve, nothing of f.
    parsed = parse_svg(name + "-shown.svg")
    if parsed:
        texts, polylines = parsed
        check(g in texts and not any("f(x)" in t for t in texts),
              "\"Alle Tabellen zeigen\" off: the SVG names only g (its texts: %r)" % texts)
        check(widths(polylines, second) and not widths(polylines, first),
              "\"Alle Tabellen zeigen\" off: polylines in g's colour %s (%d), none in f's %s (%d)"
              % (hexed(second), len(widths(polylines, second)), hexed(first), len(widths(polylines, first))))

    # --- The sixth table: the first colour again, dashed in the second pattern.
    parsed = parse_svg(name + "-dashed.svg")
    pen = None
    if parsed:
        texts, polylines = parsed
        check("r(x) = 2" in texts, "the sixth table: the SVG names it r(x) = 2 (its texts: %r)" % texts)
        dashed = [p for p in polylines if p.get("stroke") == hexed(first) and p.get("stroke-dasharray")]
        if check(dashed, "the sixth table: its curve in %s, dashed (polylines: %d)" % (hexed(first), len(dashed))):
            pen = float(dashed[0]["stroke-width"])
            want = "%g,%g" % (patterns[1][0] * pen, patterns[1][1] * pen)
            got = ",".join("%g" % float(v) for v in dashed[0]["stroke-dasharray"].split(","))
            check(got == want, "the dashes of %g pen widths and gaps of %g: stroke-dasharray %s (want %s)"
                  % (patterns[1][0], patterns[1][1], got, want))
    if pen is None:
        return
    # The PNG is laid out as the SVG (twice the plot's size, its own pen).
    dash, gap = (round(v * pen) for v in patterns[1])
    try:
        width, height, _, _, rows = read_png(name + "-dashed.png")
        if rows is not None:
            check_dashes("the PNG at twice the size", rows, width, first, dash, gap)
    except (OSError, ValueError) as e:
        check(False, "%s-dashed.png decodes: %s" % (name, e))
    # The copy is the screen's plot: the same dashes as the screen, of the
    # pattern's lengths for the screen's pen (the one whose dash and gap
    # the screen's longest row shows, in the pattern's ratio).
    try:
        width, height, rows = read_bmp("%s-dashed-screen.bmp" % name)
        _, dashes, gaps = runs_on_longest_row(rows, width, first)
    except (OSError, ValueError) as e:
        check(False, "%s-dashed-screen.bmp reads: %s" % (name, e))
        return
    inner = dashes[1:-1]
    if not check(inner and gaps, "the screen's dashed curve has dashes (%d) and gaps (%d)" % (len(inner), len(gaps))):
        return
    screen_pen = max(1, round((statistics.median(inner) + statistics.median(gaps)) / (patterns[1][0] + patterns[1][1])))
    check(screen_pen <= pen <= 2 * screen_pen,
          "the picture's pen (%g) is the screen's (%d) grown, at most twice" % (pen, screen_pen))
    dash, gap = (round(v * screen_pen) for v in patterns[1])
    for kind, what in (("copy", "the copied bitmap"), ("screen", "the screen")):
        try:
            width, height, rows = read_bmp("%s-dashed-%s.bmp" % (name, kind))
            check_dashes("%s (a pen of %d)" % (what, screen_pen), rows, width, first, dash, gap)
        except (OSError, ValueError) as e:
            check(False, "%s-dashed-%s.bmp reads: %s" % (name, kind, e))


if __name__ == "__main__":
    main()
    sys.exit(1 if check_pictures.failures else 0)
