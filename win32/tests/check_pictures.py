#!/usr/bin/env python3
"""The pictures the end-to-end driver's pictures run saved, read back with
Python's own zlib and struct and with ImageMagick, not with the program's code.

    check_pictures.py FOLDER DPI

FOLDER holds plot-DPI.txt (the plot's client size, "W H"), plot-DPI-pointer.png
and plot-DPI-pointer.svg (saved with the read-out shown) and plot-DPI-margin.png
(saved with the pointer over the plot's margin, no read-out shown).
Prints one line per check; exits 1 if any failed.
"""
import math
import os
import re
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
LOOK = os.path.join(HERE, "..", "..", "window", "plot_look.h")

failures = 0


def check(ok, what):
    global failures
    print(("ok   " if ok else "FAIL ") + what, flush=True)
    if not ok:
        failures += 1
    return ok


def colours():
    """The plot's colours by name, from the header every front end paints with."""
    text = open(LOOK, encoding="utf-8").read()
    found = {}
    for name, r, g, b in re.findall(r"Rgb (k\w+)\{(\d+), (\d+), (\d+)\}", text):
        found[name] = (int(r), int(g), int(b))
    series = re.search(r"kSeriesColour\[kSeriesCount\] = \{\{(\d+), (\d+), (\d+)\}, \{(\d+), (\d+), (\d+)\}\}", text)
    if not series:
        sys.exit("check_pictures: no kSeriesColour in " + LOOK)
    v = [int(x) for x in series.groups()]
    found["f"], found["m"] = tuple(v[:3]), tuple(v[3:])
    for name in ("kBackground", "kText", "kGuide", "kSecant"):
        if name not in found:
            sys.exit("check_pictures: no %s in %s" % (name, LOOK))
    return found


def read_png(path):
    """(width, height, colour type, bit depth, rows of RGB bytes), or raises ValueError."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("no PNG signature")
    at, ihdr, idat, ended = 8, None, b"", False
    while at < len(data):
        if at + 8 > len(data):
            raise ValueError("a chunk cut short at byte %d" % at)
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        (crc,) = struct.unpack(">I", data[at + 8 + length:at + 12 + length])
        if zlib.crc32(kind + body) & 0xFFFFFFFF != crc:
            raise ValueError("chunk %r: wrong CRC" % kind)
        if kind == b"IHDR":
            ihdr = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            ended = True
            break
        at += 12 + length
    if ihdr is None or not ended:
        raise ValueError("no IHDR or no IEND")
    width, height, depth, colour, _, _, interlace = ihdr
    if depth != 8 or colour != 2 or interlace != 0:
        return width, height, colour, depth, None
    raw = zlib.decompress(idat)
    stride = width * 3
    if len(raw) != height * (stride + 1):
        raise ValueError("%d bytes of pixels, not %d" % (len(raw), height * (stride + 1)))
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - 3] if i >= 3 else 0
            up = previous[i]
            corner = previous[i - 3] if i >= 3 else 0
            if kind == 0:
                add = 0
            elif kind == 1:
                add = left
            elif kind == 2:
                add = up
            elif kind == 3:
                add = (left + up) // 2
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                add = left if pa <= pb and pa <= pc else (up if pb <= pc else corner)
            else:
                raise ValueError("row %d: filter type %d" % (y, kind))
            line[i] = (line[i] + add) & 0xFF
        rows.append(bytes(line))
        previous = line
    return width, height, colour, depth, rows


def quarters_with(rows, width, height, colour):
    """Per quarter of the picture (top left, top right, bottom left, bottom right):
    how many of its columns and of its rows hold a pixel of the colour."""
    wanted = bytes(colour)
    half_w, half_h = width // 2, height // 2
    columns = [set() for _ in range(4)]
    lines = [set() for _ in range(4)]
    for y, row in enumerate(rows):
        for x in range(width):
            if row[3 * x:3 * x + 3] == wanted:
                q = (2 if y >= half_h else 0) + (1 if x >= half_w else 0)
                columns[q].add(x)
                lines[q].add(y)
    return [(len(columns[q]), len(lines[q])) for q in range(4)], half_w, half_h


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    folder, dpi = sys.argv[1], sys.argv[2]
    look = colours()
    name = os.path.join(folder, "plot-" + dpi)
    try:
        plot_w, plot_h = (int(v) for v in open(os.path.join(folder, "plot-%s.txt" % dpi)).read().split())
    except (OSError, ValueError) as e:
        sys.exit("check_pictures: no plot size from the driver (%s)" % e)

    # --- The PNG saved with the read-out shown.
    png = name + "-pointer.png"
    try:
        width, height, colour, depth, rows = read_png(png)
    except (OSError, ValueError, zlib.error) as e:
        check(False, "%s decodes: %s" % (png, e))
        return
    check((width, height) == (2 * plot_w, 2 * plot_h),
          "the PNG is %dx%d, twice the plot's %dx%d" % (width, height, plot_w, plot_h))
    check(colour == 2 and depth == 8, "the PNG is 8-bit RGB (colour type %d, bit depth %d)" % (colour, depth))
    if rows is None:
        return
    # f's curve crosses every quarter: in each, its colour spans a quarter of
    # the quarter's width or height (the legend's sample line alone does not).
    found, half_w, half_h = quarters_with(rows, width, height, look["f"])
    names = ("top left", "top right", "bottom left", "bottom right")
    for q in range(4):
        cols, lines = found[q]
        check(cols >= half_w // 4 or lines >= half_h // 4,
              "f's curve (%02x%02x%02x) in the %s quarter: in %d of its %d columns, %d of its %d rows"
              % (look["f"] + (names[q], cols, half_w, lines, half_h)))

    # The size: near what ImageMagick makes of the same pixels at its strongest compression.
    with tempfile.TemporaryDirectory() as tmp:
        sizes = {}
        for label, target in (("8-bit RGB", "PNG24:" + os.path.join(tmp, "rgb.png")),
                              ("its own choice of format", os.path.join(tmp, "any.png"))):
            try:
                subprocess.run(["convert", png, "-define", "png:compression-level=9", target],
                               check=True, timeout=60, capture_output=True)
                sizes[label] = os.path.getsize(target.split(":", 1)[-1])
            except (OSError, subprocess.SubprocessError) as e:
                check(False, "convert -define png:compression-level=9 (%s): %s" % (label, e))
                return
    ours = os.path.getsize(png)
    rgb = sizes["8-bit RGB"]
    check(ours <= 1.5 * rgb, "the PNG's %d bytes: %.2f times convert's %d at compression level 9, also as 8-bit RGB"
          % (ours, ours / rgb, rgb))
    print("info convert -define png:compression-level=9 in its own choice of format (a palette for so few "
          "colours): %d bytes, ours %.2f times that" % (sizes["its own choice of format"],
                                                        ours / sizes["its own choice of format"]))

    # --- Without what follows the pointer: the same pixels as with the pointer over the margin.
    reference = name + "-margin.png"
    try:
        r_width, r_height, _, _, r_rows = read_png(reference)
    except (OSError, ValueError, zlib.error) as e:
        check(False, "%s decodes: %s" % (reference, e))
        return
    if check((r_width, r_height) == (width, height) and r_rows is not None,
             "the PNG saved with the pointer over the margin: %dx%d" % (r_width, r_height)):
        differ = [(x, y) for y in range(height) if rows[y] != r_rows[y]
                  for x in range(width) if rows[y][3 * x:3 * x + 3] != r_rows[y][3 * x:3 * x + 3]]
        where = ""
        if differ:
            xs, ys = [d[0] for d in differ], [d[1] for d in differ]
            where = ", within %d,%d to %d,%d" % (min(xs), min(ys), max(xs), max(ys))
        check(not differ, "the PNG saved with the read-out shown equals the one without, pixel for pixel "
              "(%d pixels differ%s)" % (len(differ), where))

    # --- The SVG saved with the read-out shown: none of it, nor the guide
    # or the ring; the selection's ring and secant are there.
    svg = name + "-pointer.svg"
    try:
        root = ET.parse(svg).getroot()
    except (OSError, ET.ParseError) as e:
        check(False, "%s parses as XML: %s" % (svg, e))
        return
    # Laid out at the PNG's own size, not scaled from the plot's.
    svg_size = (root.get("width"), root.get("height"))
    check(svg_size == (str(width), str(height)), "the SVG is %sx%s, the PNG's %dx%d" % (svg_size + (width, height)))
    hexed = {k: "#%02x%02x%02x" % v for k, v in look.items()}
    elements = list(root.iter())
    tag = lambda e: e.tag.rsplit("}", 1)[-1]
    texts = ["".join(e.itertext()) for e in elements if tag(e) == "text"]
    check(any(t.strip() for t in texts), "the SVG has its labels (%d texts)" % len(texts))
    readouts = [t for t in texts if t.startswith("x = ")]
    check(not readouts, "the SVG has no read-out (texts starting \"x = \": %r)" % readouts)
    guides = [e.attrib for e in elements if tag(e) == "line" and e.get("stroke") == hexed["kGuide"]]
    check(not guides, "the SVG has no guide (lines in %s: %d)" % (hexed["kGuide"], len(guides)))
    # (The vertex's and roots' rings, in f's colour too, are drawn with the
    # curves' pen; the pointer's with a pen of one pixel.)
    rings = [e.attrib for e in elements if tag(e) == "circle" and e.get("fill") == hexed["kBackground"]
             and e.get("stroke") in (hexed["f"], hexed["m"]) and e.get("stroke-width") == "1"]
    check(not rings, "the SVG has no ring of the row under the pointer (circles filled %s, edged in a series' colour "
          "with a pen of 1: %d)" % (hexed["kBackground"], len(rings)))
    selected = [e for e in elements if tag(e) == "circle" and e.get("fill") == hexed["f"] and e.get("stroke") == hexed["kText"]]
    check(len(selected) == 1, "the SVG marks the selected row on f (a dot in a ring: %d)" % len(selected))
    # The secant: one dashed line, or its pieces on one straight line where
    # it passes round a label.
    secants = [e for e in elements if tag(e) == "line" and e.get("stroke") == hexed["kSecant"] and e.get("stroke-dasharray")]
    ends = [(float(e.get(a)), float(e.get(b))) for e in secants for a, b in (("x1", "y1"), ("x2", "y2"))]
    straight = len(ends) >= 2 and all(
        abs((q[0] - ends[0][0]) * (ends[-1][1] - ends[0][1]) - (q[1] - ends[0][1]) * (ends[-1][0] - ends[0][0]))
        <= 0.5 * (abs(ends[-1][0] - ends[0][0]) + abs(ends[-1][1] - ends[0][1])) for q in ends)
    check(bool(secants) and straight, "the SVG has the selected row's secant (dashed lines in %s: %d, on one line: %s)"
          % (hexed["kSecant"], len(secants), straight))

    # The secant in the PNG along the SVG's longest piece of it (the same
    # layout): its dashes begin a dash and a gap apart, as the SVG's
    # stroke-dasharray says (the look's pattern for the secant).
    if not secants:
        return
    longest = max(secants, key=lambda e: abs(float(e.get("x2")) - float(e.get("x1"))) + abs(float(e.get("y2")) - float(e.get("y1"))))
    on, off = (float(v) for v in longest.get("stroke-dasharray").split(","))
    x1, y1, x2, y2 = (float(longest.get(a)) for a in ("x1", "y1", "x2", "y2"))
    length = math.hypot(x2 - x1, y2 - y1)
    across = (0, 1) if abs(x2 - x1) >= abs(y2 - y1) else (1, 0)  # the pen's width lies across the line
    def near_secant(x, y):
        for k in (-1, 0, 1):
            px, py = x + k * across[0], y + k * across[1]
            if 0 <= px < width and 0 <= py < height:
                p = rows[py][3 * px:3 * px + 3]
                if sum(abs(a - b) for a, b in zip(p, look["kSecant"])) < 90:
                    return True
        return False
    starts, was = [], False
    for step in range(int(length)):
        here = near_secant(int(round(x1 + (x2 - x1) * step / length)), int(round(y1 + (y2 - y1) * step / length)))
        if here and not was:
            starts.append(step)
        was = here
    periods = sorted(b - a for a, b in zip(starts, starts[1:]))
    median = periods[len(periods) // 2] if periods else 0
    check(len(periods) >= 5 and abs(median - (on + off)) <= 1.5,
          "the PNG's secant is dashed as the SVG's: dashes begin %s pixels apart (median of %d), want %g + %g"
          % (median, len(periods), on, off))


if __name__ == "__main__":
    main()
    sys.exit(1 if failures else 0)
