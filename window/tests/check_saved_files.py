#!/usr/bin/env python3
"""Reads back the files window_export_samples saves, with other programs'
parsers: every CSV with Python's csv module in the dialect of the region whose
decimal separator is in force, compared cell by cell with the rows' numbers;
every SVG with an XML parser, and rendered by rsvg-convert, whose PNG is
decoded here and probed at pixels of known colour.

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
FONT_FAMILY = "'Liberation Sans', Arial, Helvetica, sans-serif"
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
    drawn_texts = [t for t in every_text if t.get("stroke") is None]
    for i, t in enumerate(every_text):
        if t.get("stroke") is not None:
            continue
        halo = every_text[i - 1] if i > 0 else None
        if (halo is None or halo.get("stroke") != "#ffffff" or halo.get("fill") != "#ffffff" or halo.text != t.text
                or (halo.get("x"), halo.get("y")) != (t.get("x"), t.get("y"))):
            fail(where, f"text {t.text!r} without its halo")
    if len(every_text) != 2 * len(drawn_texts):
        fail(where, f"{len(every_text)} text elements for {len(drawn_texts)} texts and their halos")
    found = [t.text or "" for t in drawn_texts]
    if found != texts:
        fail(where, f"texts {found!r}, drawn {texts!r}")
    for t in root.iter(SVG + "text"):
        if t.get("font-family") != FONT_FAMILY:
            fail(where, f"text {t.text!r} in {t.get('font-family')!r}")
        if t.get("textLength") is None or t.get("lengthAdjust") != "spacingAndGlyphs":
            fail(where, f"text {t.text!r} not held to its width")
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


def main():
    program, rsvg, folder = sys.argv[1:4]
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    subprocess.run([program, folder], check=True)
    names = sorted(os.listdir(folder))
    csvs = [n[:-4] for n in names if n.endswith(".csv")]
    svgs = [n[:-4] for n in names if n.endswith(".svg")]
    for name in csvs:
        check_csv(folder, name)
    for name in svgs:
        check_svg(folder, rsvg, name)
    for f in failures:
        print("FAIL", f)
    print(f"{len(csvs)} CSV files, {len(svgs)} SVG files read back, {len(failures)} failures")
    if not csvs or not svgs:
        print("FAIL: no files to read back")
        return 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
