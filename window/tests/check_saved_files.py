#!/usr/bin/env python3
"""Reads back the files window_export_samples saves, with other programs'
parsers: every CSV with Python's csv module in the dialect of the region whose
decimal separator is in force, compared cell by cell with the rows' numbers;
every SVG with an XML parser, and rendered by rsvg-convert, whose PNG is
decoded here and probed at pixels of known colour. A plot measured in
Liberation Sans's own widths (read from its font file here) is rendered with
fontconfig knowing only Liberation and then only DejaVu: each text's ink must
lie within the width the layout measured for it.

    check_saved_files.py <window_export_samples> <rsvg-convert> <folder>
"""
import csv
import math
import os
import re
import shutil
import struct
import subprocess
import sys
import xml.etree.ElementTree as ET
import zlib

SVG = "{http://www.w3.org/2000/svg}"
FONT_FAMILY = "'Liberation Sans', Arial, Helvetica, 'DejaVu Sans Condensed', sans-serif"
LIBERATION_SANS = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"
FONT_FOLDERS = {"Liberation": "/usr/share/fonts/truetype/liberation2", "DejaVu": "/usr/share/fonts/truetype/dejavu"}
# How far a text's ink may reach beyond its box: its halo's pixel and one
# of smoothing.
INK_TOLERANCE = 2
failures = []


def fail(where, what):
    failures.append(f"{where}: {what}")


def read_expectation(path):
    with open(path, encoding="ascii") as f:
        return [line.split() for line in f.read().splitlines()]


# A "T" entry's title line, the table's equation.
def title_of(entry):
    return bytes.fromhex(entry[1]).decode("utf-8")


# A number cell: an optional minus, digits with no grouping, the decimal
# separator, two decimals; or the texts of NaN and the infinities.
def cell_value(cell, decimal):
    if cell in ("Nan", "+Inf", "-Inf"):
        return {"Nan": math.nan, "+Inf": math.inf, "-Inf": -math.inf}[cell]
    m = re.fullmatch(r"(-?[0-9]+)" + re.escape(decimal) + r"([0-9]{2})", cell, re.S)
    return float(m.group(1) + "." + m.group(2)) if m else None


# The expectation holds just enough digits to give the row's 32-bit float back.
def as_float32(text):
    return struct.unpack("<f", struct.pack("<f", float(text)))[0]


def same_number(read, expected):
    if math.isnan(expected):
        return math.isnan(read)
    if math.isinf(expected):
        return read == expected
    # Two decimals, from ten significant digits.
    return abs(read - expected) <= 0.005 * (1 + 1e-6) + abs(expected) * 1e-9


def check_csv(folder, name):
    where = name + ".csv"
    expectation = read_expectation(os.path.join(folder, name + ".expect"))
    decimal_in_force = chr(int(expectation[0][1]))
    field = ";" if decimal_in_force == "," else ","
    entries = expectation[1:]
    path = os.path.join(folder, where)
    with open(path, "rb") as f:
        raw = f.read()
    if not raw.endswith(b"\r\n"):
        fail(where, "does not end in CR LF")
    with open(path, newline="", encoding="utf-8") as f:
        records = list(csv.reader(f, delimiter=field, quotechar='"', doublequote=True, strict=True))
    if len(records) != len(entries):
        fail(where, f"{len(records)} records for {len(entries)} entries")
        return
    line_breaks_in_cells = any(e[0] == "R" and chr(int(e[1])) in "\r\n" for e in entries) or any(
        e[0] == "T" and ("\r" in title_of(e) or "\n" in title_of(e)) for e in entries)
    if not line_breaks_in_cells and raw.count(b"\n") != len(entries) or raw.count(b"\r\n") < len(entries):
        fail(where, "a line does not end in CR LF")
    for index, (record, entry) in enumerate(zip(records, entries)):
        at = f"{where} record {index + 1}"
        if entry[0] == "T":
            # The table's name line: one text cell, the rest of the header's three empty.
            if record != [title_of(entry), "", ""]:
                fail(at, f"title {record!r}, not {title_of(entry)!r}")
            continue
        if entry[0] == "H":
            if record != ["x", "y", "m"]:
                fail(at, f"header {record!r}")
            continue
        decimal = chr(int(entry[1]))
        if len(record) != 3:
            fail(at, f"{len(record)} cells: {record!r}")
            continue
        for cell, expected in zip(record, map(as_float32, entry[2:])):
            value = cell_value(cell, decimal)
            if value is None:
                fail(at, f"{cell!r} is no ungrouped number in {decimal!r}")
            elif not same_number(value, expected):
                fail(at, f"{cell!r} reads as {value!r}, the row holds {expected!r}")


def decode_png(data):
    """(width, height, rows of RGBA bytes) of an 8-bit, non-interlaced PNG."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("no PNG signature")
    at, idat = 8, b""
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace != 0:
                raise ValueError(f"unexpected PNG form: depth {depth}, colour type {colour}")
            channels = 4 if colour == 6 else 3
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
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
        rows.append(bytes(line) if channels == 4 else bytes(
            sum(([line[i], line[i + 1], line[i + 2], 255] for i in range(0, stride, 3)), [])))
        previous = line
    return width, height, rows


def check_svg(folder, rsvg, name):
    where = name + ".svg"
    path = os.path.join(folder, where)
    expectation = read_expectation(os.path.join(folder, name + ".svg-expect"))
    root = ET.parse(path).getroot()
    if root.tag != SVG + "svg" or root.get("version") != "1.1":
        fail(where, f"root {root.tag} version {root.get('version')}")
    width, height = (int(v) for v in expectation[0][1:3])
    if (root.get("width"), root.get("height")) != (str(width), str(height)):
        fail(where, f"size {root.get('width')} x {root.get('height')}")
    clip_ids = {c.get("id") for c in root.iter(SVG + "clipPath")}
    for g in root.iter(SVG + "g"):
        ref = re.fullmatch(r"url\(#(.*)\)", g.get("clip-path", ""))
        if not ref or ref.group(1) not in clip_ids:
            fail(where, f"group with clip-path {g.get('clip-path')!r}")
    texts = [bytes.fromhex(e[1]).decode("utf-8") if e[1] != "-" else "" for e in expectation if e[0] == "text"]
    # Each text lies on its halo: a copy just before it, stroked and filled
    # in the background's colour, at the same place.
    every_text = list(root.iter(SVG + "text"))
    # A text's content: its characters, and its words' places where it has them.
    content = lambda e: ("".join(e.itertext()), [(p.get("x"), p.get("textLength")) for p in e.iter(SVG + "tspan")])
    drawn_texts = [t for t in every_text if t.get("stroke") is None]
    for i, t in enumerate(every_text):
        if t.get("stroke") is not None:
            continue
        halo = every_text[i - 1] if i > 0 else None
        if (halo is None or halo.get("stroke") != "#ffffff" or halo.get("fill") != "#ffffff" or content(halo) != content(t)
                or (halo.get("x"), halo.get("y")) != (t.get("x"), t.get("y"))):
            fail(where, f"text {content(t)[0]!r} without its halo")
    if len(every_text) != 2 * len(drawn_texts):
        fail(where, f"{len(every_text)} text elements for {len(drawn_texts)} texts and their halos")
    found = ["".join(t.itertext()) for t in drawn_texts]
    if found != texts:
        fail(where, f"texts {found!r}, drawn {texts!r}")
    for t in root.iter(SVG + "text"):
        if t.get("font-family") != FONT_FAMILY:
            fail(where, f"text {content(t)[0]!r} in {t.get('font-family')!r}")
        # Held to its width as a whole, or word by word.
        pieces = list(t.iter(SVG + "tspan")) or [t]
        if any(p.get("textLength") is None or p.get("lengthAdjust") != "spacingAndGlyphs" for p in pieces):
            fail(where, f"text {''.join(t.itertext())!r} not held to its width")
    for e in expectation:
        if e[0] == "count":
            # A clip's rectangle is a rect in its clipPath, not a drawn one.
            elements = [x for x in root.iter(SVG + e[1])]
            if e[1] == "text":
                elements = drawn_texts
            if e[1] == "rect":
                elements = [x for x in root.findall(SVG + "rect") + root.findall(f"{SVG}g/{SVG}rect")]
            if len(elements) != int(e[2]):
                fail(where, f"{len(elements)} {e[1]} elements for {e[2]} drawn")

    png = os.path.join(folder, name + ".png")
    subprocess.run([rsvg, "--format=png", "-o", png, path], check=True)
    with open(png, "rb") as f:
        w, h, rows = decode_png(f.read())
    if (w, h) != (width, height):
        fail(png, f"rendered at {w} x {h}, not {width} x {height}")
        return
    painted = sum(1 for row in rows for i in range(0, len(row), 4) if row[i + 3] and row[i:i + 3] != b"\xff\xff\xff")
    if painted == 0:
        fail(png, "nothing but background")
    for e in expectation:
        if e[0] == "pixel":
            x, y, *colour = map(int, e[1:])
            got = list(rows[y][4 * x:4 * x + 4])
            if any(abs(g - c) > 8 for g, c in zip(got[:3], colour)) or got[3] != 255:
                fail(png, f"pixel {x},{y} is {got}, should be {colour}")


def font_widths(path):
    """(units per em, ascent, descent, {code point: advance}) of a TrueType
    font, from its head, hhea, hmtx and its Unicode BMP cmap (format 4)."""
    with open(path, "rb") as f:
        data = f.read()
    tables = {}
    for i in range(struct.unpack(">H", data[4:6])[0]):
        tag, _, offset, length = struct.unpack(">4sIII", data[12 + 16 * i:28 + 16 * i])
        tables[tag] = data[offset:offset + length]
    units = struct.unpack(">H", tables[b"head"][18:20])[0]
    ascent, descent = struct.unpack(">hh", tables[b"hhea"][4:8])
    metrics = struct.unpack(">H", tables[b"hhea"][34:36])[0]
    hmtx = tables[b"hmtx"]
    cmap = tables[b"cmap"]
    sub = None
    for i in range(struct.unpack(">H", cmap[2:4])[0]):
        platform, encoding, offset = struct.unpack(">HHI", cmap[4 + 8 * i:12 + 8 * i])
        if (platform, encoding) == (3, 1) and struct.unpack(">H", cmap[offset:offset + 2])[0] == 4:
            sub = cmap[offset:]
    if sub is None:
        raise ValueError(f"{path}: no Unicode BMP cmap")
    segments = struct.unpack(">H", sub[6:8])[0] // 2
    field = lambda at, kind="H": struct.unpack(f">{segments}{kind}", sub[at:at + 2 * segments])
    ends, starts = field(14), field(16 + 2 * segments)
    deltas, range_at = field(16 + 4 * segments, "h"), 16 + 6 * segments
    ranges = field(range_at)
    advances = {}
    for s in range(segments):
        for code in range(starts[s], ends[s] + 1):
            if code == 0xFFFF:
                continue
            if ranges[s] == 0:
                glyph = (code + deltas[s]) & 0xFFFF
            else:
                at = range_at + 2 * s + ranges[s] + 2 * (code - starts[s])
                glyph = struct.unpack(">H", sub[at:at + 2])[0]
                glyph = (glyph + deltas[s]) & 0xFFFF if glyph else 0
            if glyph:
                advances[code] = struct.unpack(">H", hmtx[4 * min(glyph, metrics - 1):][:2])[0]
    return units, ascent, -descent, advances


def fontconfig_of(folder, fonts):
    """A fontconfig file that knows the fonts of one folder alone."""
    path = os.path.join(folder, f"fonts-{fonts}.conf")
    with open(path, "w") as f:
        f.write('<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "fonts.dtd">\n<fontconfig>\n'
                f"  <dir>{FONT_FOLDERS[fonts]}</dir>\n  <cachedir>{os.path.join(folder, 'cache-' + fonts)}</cachedir>\n"
                "</fontconfig>\n")
    return path


def render(rsvg, root, path, fontconfig):
    ET.ElementTree(root).write(path, encoding="utf-8", xml_declaration=True)
    png = path + ".png"
    subprocess.run([rsvg, "--format=png", "-o", png, path], check=True,
                   env=dict(os.environ, FONTCONFIG_FILE=fontconfig))
    with open(png, "rb") as f:
        return decode_png(f.read())[2]


def check_ink_within_boxes(folder, rsvg, name):
    """Each text of the SVG rendered alone over the picture without texts:
    where its pixels differ from that picture, with each font folder."""
    where = name + ".svg"
    ET.register_namespace("", SVG[1:-1])
    for fonts in FONT_FOLDERS:
        config = fontconfig_of(folder, fonts)
        root = ET.parse(os.path.join(folder, where)).getroot()
        texts = [t for t in root.iter(SVG + "text")]
        parents = {c: p for p in root.iter() for c in p}
        drawn = [t for t in texts if t.get("stroke") is None]
        for t in texts:
            parents[t].remove(t)
        bare = render(rsvg, root, os.path.join(folder, f"{name}-{fonts}-bare.svg"), config)
        reach = []
        for i, t in enumerate(drawn):
            halo = texts[texts.index(t) - 1]
            parent = parents[t]
            parent.append(halo)
            parent.append(t)
            rows = render(rsvg, root, os.path.join(folder, f"{name}-{fonts}-text.svg"), config)
            parent.remove(halo)
            parent.remove(t)
            xs = [x for y, row in enumerate(rows) for x in range(len(row) // 4)
                  if row[4 * x:4 * x + 4] != bare[y][4 * x:4 * x + 4]]
            if not xs:
                fail(f"{where} with {fonts}", f"text {''.join(t.itertext())!r} leaves no ink")
                continue
            pieces = list(t.iter(SVG + "tspan")) or [t]
            left = float(pieces[0].get("x"))
            width = float(pieces[-1].get("x")) + float(pieces[-1].get("textLength")) - left
            ink_left, ink_right = min(xs), max(xs) + 1
            reach.append((ink_right - (left + width), width, "".join(t.itertext())))
            if ink_left < left - INK_TOLERANCE or ink_right > left + width + INK_TOLERANCE:
                fail(f"{where} with {fonts} only", f"text {''.join(t.itertext())!r} inks {ink_left} to {ink_right}, "
                     f"its box {left:g} to {left + width:g}")
        if reach:
            beyond, width, text = max(reach)
            print(f"info {where} with {fonts} only: {len(reach)} texts, the farthest ink {beyond:+.1f} pixels "
                  f"beyond its box ({text!r}, {width:.1f} wide)")
        if fonts == "Liberation" and reach:
            # The widths are the face's own: the widest text's ink comes near its box's end.
            beyond, width, text = max(reach, key=lambda r: r[1])
            if beyond < -0.1 * width:
                fail(f"{where} with {fonts} only", f"the widest text {text!r} inks {-beyond:.1f} of its "
                     f"{width:.1f} pixels short: measured in another face?")


def main():
    program, rsvg, folder = sys.argv[1:4]
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    widths = os.path.join(folder, "liberation-sans.widths")
    units, ascent, descent, advances = font_widths(LIBERATION_SANS)
    with open(widths, "w") as f:
        f.write(f"font {units} {ascent} {descent}\n")
        f.writelines(f"{code} {advance}\n" for code, advance in sorted(advances.items()))
    subprocess.run([program, folder, widths], check=True)
    names = sorted(os.listdir(folder))
    csvs = [n[:-4] for n in names if n.endswith(".csv")]
    svgs = [n[:-4] for n in names if n.endswith(".svg")]
    for name in csvs:
        check_csv(folder, name)
    for name in svgs:
        check_svg(folder, rsvg, name)
    if "plot_measured" in svgs:
        check_ink_within_boxes(folder, rsvg, "plot_measured")
    else:
        fail(folder, "no plot measured in Liberation Sans's widths")
    for f in failures:
        print("FAIL", f)
    print(f"{len(csvs)} CSV files, {len(svgs)} SVG files read back, {len(failures)} failures")
    if not csvs or not svgs:
        print("FAIL: no files to read back")
        return 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
