#!/usr/bin/env python3
"""Refuses an include that points upward or sideways between the program's layers.

Usage: check_layers.py [ROOT]   (ROOT: the checkout, default the current folder)

Each source under pos_app/ belongs to the layer of its top folder. A quoted
include of another layer's folder must be one the layer may use; an include
of a library (Qt, libpq, ...) must be one the layer links. Standard and
system headers are not checked. Exit status 1 and one line per fault when
something points the wrong way.
"""

import re
import sys
from pathlib import Path

# Top folder under pos_app/ -> layer.
FOLDERS = {
    "domain": "domain",
    "generated": "messages",
    "platform": "platform",
    "infrastructure": "data",
    "application": "services",
    "startup": "startup",
    "presentation": "screens",
    "design_system_widgets": "screens",
    "utils": "screens",
    "ime_mode_switch": "screens",
}

# The program's own layers each layer may include (itself included).
# Services reach data through the interfaces in domain/repositories, never
# through the concrete data layer. The data layer's failures carry the
# translated texts of the messages layer.
BELOW_SCREENS = {"domain", "messages", "platform", "data", "services", "startup"}
LAYERS = {
    "domain": {"domain"},
    "messages": {"messages"},
    "platform": {"platform"},
    "data": {"data", "domain", "platform", "messages"},
    "services": {"services", "domain", "platform", "messages"},
    "startup": BELOW_SCREENS,
    "screens": BELOW_SCREENS | {"screens"},
    "program": BELOW_SCREENS | {"screens"},
}

# Libraries by the include paths that name them, and the layers that link them.
LIBRARIES = [
    ("Qt", re.compile(r"Q[A-Za-z0-9]*(/|$)|Qt[A-Za-z]+/"), {"screens", "program"}),
    ("zint", re.compile(r"zint\.h$"), {"screens"}),
    ("nlohmann-json", re.compile(r"nlohmann/"), {"domain", "platform", "data", "services", "startup", "screens"}),
    ("spdlog", re.compile(r"spdlog/"), {"platform", "data", "services", "startup", "screens", "program"}),
    ("libpq", re.compile(r"libpq-fe\.h$|libpq/|pg_config"), {"data"}),
    ("libcurl", re.compile(r"curl/"), {"data"}),
    ("OpenSSL", re.compile(r"openssl/"), {"platform", "data"}),
    ("hidapi", re.compile(r"hidapi(/|\.h$|_)"), {"platform"}),
    ("CUPS", re.compile(r"cups/"), {"platform"}),
    ("ICU", re.compile(r"unicode/"), {"services", "screens"}),
    ("expat", re.compile(r"expat(_external)?\.h$"), {"startup"}),
    ("the plug-in's host interface", re.compile(r"host_interface/"), {"platform", "screens", "program"}),
    ("cpp-httplib", re.compile(r"httplib\.h$"), set()),
    ("GoogleTest", re.compile(r"g(test|mock)/"), set()),
    ("Google Benchmark", re.compile(r"benchmark/"), set()),
]

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.MULTILINE)
SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc", ".inc"}


def layer_of(relative: Path) -> str | None:
    """The layer of a file, given its path relative to pos_app/."""
    if len(relative.parts) == 1:
        return "program" if relative.suffix == ".cpp" else None
    return FOLDERS.get(relative.parts[0])


def library_of(path: str) -> tuple[str, set[str]] | None:
    for name, pattern, layers in LIBRARIES:
        if pattern.match(path):
            return name, layers
    return None


def faults_of(relative: Path, text: str) -> list[str]:
    layer = layer_of(relative)
    if layer is None:
        return []
    faults = []
    for match in INCLUDE.finditer(text):
        kind, path = match.groups()
        line = text.count("\n", 0, match.start()) + 1
        where = f"pos_app/{relative}:{line}"
        first = path.split("/", 1)[0]
        if kind == '"' and "/" in path and first in FOLDERS:
            target = FOLDERS[first]
            if target not in LAYERS[layer]:
                faults.append(f"{where}: {layer} includes {path} of the {target} layer")
            continue
        library = library_of(path)
        if library is None:
            if kind == '"' and "/" in path:
                faults.append(f"{where}: {path} is neither a layer's folder nor a known library")
            continue
        name, allowed = library
        if layer not in allowed:
            faults.append(f"{where}: {layer} includes {path} of {name}, which it does not link")
    return faults


def check(root: Path) -> list[str]:
    program = root / "pos_app"
    faults = []
    for file in sorted(program.rglob("*")):
        if file.suffix in SOURCE_SUFFIXES and file.is_file():
            faults += faults_of(file.relative_to(program), file.read_text(encoding="utf-8", errors="replace"))
    return faults


def main(argv: list[str]) -> int:
    root = Path(argv[1]) if len(argv) > 1 else Path(".")
    if not (root / "pos_app").is_dir():
        print(f"check_layers: no pos_app/ under {root}", file=sys.stderr)
        return 2
    faults = check(root)
    for fault in faults:
        print(fault)
    if faults:
        print(f"check_layers: {len(faults)} include(s) against the layers", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
