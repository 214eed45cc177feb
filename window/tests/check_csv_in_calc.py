#!/usr/bin/env python3
"""Opens the CSV that a German user's clicks save (calc_de_DE.csv from
window_export_samples) in LibreOffice Calc with Calc's stock CSV import, the
options a user gets without touching the import dialog: comma, semicolon and
tab as separators at once, '"' around texts, UTF-8, German as the language
that reads the numbers. Calc writes what it read as a flat OpenDocument
spreadsheet, and every data cell there must be a number holding the list's
value, every header cell the column's name, and every table's name line
(its equation, "f(x) = …") a single text cell holding it.

    check_csv_in_calc.py <window_export_samples> <soffice> <folder>
"""
import os
import shutil
import subprocess
import sys
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_saved_files import as_float32, read_expectation, same_number, title_of  # noqa: E402

TABLE = "{urn:oasis:names:tc:opendocument:xmlns:table:1.0}"
OFFICE = "{urn:oasis:names:tc:opendocument:xmlns:office:1.0}"
# Calc's default import: separators 44 (,) 59 (;) 9 (tab), text delimiter 34
# ("), character set 76 (UTF-8), from line 1, no column formats, language
# 1031 (German).
FILTER = "CSV:44/59/9,34,76,1,,1031"
CONVERT_SECONDS = 300


def rows_of(path):
    """The sheet's rows as lists of (value type, value, text), repeats expanded, empty cells left off."""
    rows = []
    for row in ET.parse(path).getroot().iter(TABLE + "table-row"):
        cells = []
        for cell in row.iter(TABLE + "table-cell"):
            kind = cell.get(OFFICE + "value-type")
            if kind is None:
                continue  # the empty rest of the row
            text = "".join(cell.itertext()).strip()
            cells += [(kind, cell.get(OFFICE + "value"), text)] * int(cell.get(TABLE + "number-columns-repeated", "1"))
        if cells:
            rows += [cells] * int(row.get(TABLE + "number-rows-repeated", "1"))
    return rows


def main():
    program, soffice, folder = sys.argv[1:4]
    if not shutil.which(soffice):
        print(f"FAIL: {soffice} not found (scripts/setup.sh installs libreoffice-calc-nogui)")
        return 1
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    subprocess.run([program, folder], check=True)
    name = "calc_de_DE"
    converted = os.path.join(folder, "converted")
    try:
        subprocess.run([soffice, f"-env:UserInstallation=file://{os.path.abspath(folder)}/profile", "--headless",
                        "--norestore", f"--infilter={FILTER}", "--convert-to", "fods", "--outdir", converted,
                        os.path.join(folder, name + ".csv")],
                       check=True, timeout=CONVERT_SECONDS, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL)
    except subprocess.TimeoutExpired:
        print(f"FAIL: Calc did not convert {name}.csv within {CONVERT_SECONDS} s")
        return 1
    sheet = os.path.join(converted, name + ".fods")
    if not os.path.exists(sheet):
        print(f"FAIL: Calc made no {sheet}")
        return 1
    entries = read_expectation(os.path.join(folder, name + ".expect"))[1:]
    rows = rows_of(sheet)
    failures = []
    if len(rows) != len(entries):
        failures.append(f"{len(rows)} rows in Calc for {len(entries)} entries")
    numbers = titles = 0
    for index, (row, entry) in enumerate(zip(rows, entries)):
        at = f"row {index + 1}"
        if entry[0] == "T":
            if row != [("string", None, title_of(entry))]:
                failures.append(f"{at}: name line {title_of(entry)!r} read as {row!r}")
            else:
                titles += 1
            continue
        if entry[0] == "H":
            if [(kind, text) for kind, _, text in row] != [("string", "x"), ("string", "y"), ("string", "m")]:
                failures.append(f"{at}: header read as {row!r}")
            continue
        if len(row) != 3:
            failures.append(f"{at}: {len(row)} cells, not 3: {row!r}")
            continue
        for (kind, value, text), expected in zip(row, map(as_float32, entry[2:])):
            if kind != "float":
                failures.append(f"{at}: {text!r} read as {kind}, not as a number")
            elif not same_number(float(value), expected):
                failures.append(f"{at}: Calc holds {value}, the list {expected!r}")
            else:
                numbers += 1
    for f in failures[:40]:
        print("FAIL", f)
    tables = sum(1 for e in entries if e[0] == "T")
    print(f"{name}.csv in Calc: {len(rows)} rows, {numbers} cells read as the list's numbers, "
          f"{titles} of {tables} name lines as texts, {len(failures)} failures")
    return 1 if failures or numbers == 0 or tables < 3 else 0


if __name__ == "__main__":
    sys.exit(main())
