#!/usr/bin/env python3
"""Reads message tables from a Markdown document into pos_app/generated/messages.json.

Usage: extract_messages.py DOCUMENT.md [messages.json]

A message table is a Markdown table whose first column is a key in backticks. Its
text columns hold one or more double-quoted fragments with [1], [2], [3] for the
arguments, "\\n" standing for a line break, or the word none for a missing text:

    | Key | Japanese | English | ... |     Japanese and English columns
    | Key | English |                     English, "(Japanese: "...")" after it

The English and Japanese catalogs of the output are replaced; its Vietnamese
catalog is kept as it is (it is written by hand). Not part of the build.
"""
import json
import re
import sys
from pathlib import Path

TOKEN = re.compile(r'\s*(?:"([^"]*)"|\[(\d)\])')
JAPANESE_AFTER = re.compile(r'^(.*?)\s*\(Japanese:\s*(.*)\)\s*$')


def parse_text(cell):
    """A cell's fragments and argument marks as a JSON text or template; None for none."""
    cell = cell.strip()
    if cell == "none":
        return None
    fragments = []
    pos = 0
    while pos < len(cell):
        m = TOKEN.match(cell, pos)
        if not m:
            raise ValueError(f"cannot read text cell at {cell[pos:]!r}: {cell!r}")
        if m.group(2) is not None:
            fragments.append(int(m.group(2)))
        else:
            fragments.append(m.group(1).replace("\\n", "\n"))
        pos = m.end()
        while pos < len(cell) and cell[pos].isspace():
            pos += 1
    if not fragments:
        raise ValueError(f"empty text cell: {cell!r}")
    if all(isinstance(p, str) for p in fragments):
        return "".join(fragments)
    return fragments


def split_row(line):
    cells = [c.strip() for c in line.strip().strip("|").split("|")]
    return cells


def extract(markdown):
    en, ja = {}, {}
    header = None
    for line in markdown.splitlines():
        if not line.startswith("|"):
            header = None
            continue
        cells = split_row(line)
        if cells and cells[0] == "Key":
            header = cells
            continue
        if header is None or not cells[0].startswith("`"):
            continue
        key = cells[0].strip("`")
        if key in en:
            raise ValueError(f"key listed twice: {key}")
        if header[1:3] == ["Japanese", "English"]:
            jp, eng = parse_text(cells[1]), parse_text(cells[2])
        elif header[1:] == ["English"]:
            m = JAPANESE_AFTER.match(cells[1])
            if m:
                eng, jp = parse_text(m.group(1)), parse_text(m.group(2))
            else:
                eng, jp = parse_text(cells[1]), None
        else:
            raise ValueError(f"unknown table header: {header}")
        if eng is None:
            raise ValueError(f"key without English text: {key}")
        en[key] = eng
        if jp is not None:
            ja[key] = jp
    return en, ja


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    source = Path(sys.argv[1])
    target = Path(sys.argv[2]) if len(sys.argv) == 3 else \
        Path(__file__).resolve().parent.parent / "pos_app" / "generated" / "messages.json"
    en, ja = extract(source.read_text(encoding="utf-8"))
    vi = {}
    if target.exists():
        vi = json.loads(target.read_text(encoding="utf-8")).get("vi", {})
    catalogs = {"en": en, "ja": ja, "vi": vi}
    target.write_text(json.dumps(catalogs, ensure_ascii=False, indent=1) + "\n", encoding="utf-8")
    print(f"{target}: en {len(en)}, ja {len(ja)}, vi {len(vi)} keys")


if __name__ == "__main__":
    main()
