#!/usr/bin/env python3
"""Refuses an include that points upward or sideways between the program's layers.

Usage: check_layers.py [ROOT]   (ROOT: the checkout, default the current folder)

Each source under pos_app/ belongs to the layer of its top folder. An include
of another layer's folder, quoted or in angle brackets, plain or relative
(`../`), must be one the layer may use, and a restricted header (the service
registry) one the layer may include; an include of a library (Qt, libpq,
...) must be one the layer links. Standard and system headers are not
checked; an include whose header cannot be read off the line (a macro) is a
fault. Exit status 1 and one line per fault when something points the wrong
way. The build runs it (pos_app/CMakeLists.txt), so a wrong include fails it.
"""

import posixpath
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
    "presentation": "pages",
    "design_system_widgets": "controls",
    "ime_mode_switch": "input method",
    "utils": "screen helpers",
    "shell": "program",
}

# The screens' folders are layers too: the pages over the design system's
# controls over the input-method switch over the screens' helpers.
SCREENS = {"pages", "controls", "input method", "screen helpers"}

# The program's own layers each layer may include (itself included).
# Services reach data through the interfaces in domain/repositories, never
# through the concrete data layer. The data layer's failures carry the
# translated texts of the messages layer. The screens reach storage and
# servers the same way: only the start-up wiring (startup/) and the program
# (main.cpp and the composition root, shell/) build the data layer's concrete
# classes. A page is handed its feature's scope by the shell: it never sees
# start-up, the shell or the service registry.
SERVICES_AND_BELOW = {"domain", "messages", "platform", "services"}
BELOW_SCREENS = SERVICES_AND_BELOW | {"data", "startup"}
LAYERS = {
    "domain": {"domain"},
    "messages": {"messages"},
    "platform": {"platform"},
    "data": {"data", "domain", "platform", "messages"},
    "services": {"services", "domain", "platform", "messages"},
    "startup": BELOW_SCREENS,
    "screen helpers": SERVICES_AND_BELOW | {"screen helpers"},
    "input method": SERVICES_AND_BELOW | {"input method", "screen helpers"},
    "controls": SERVICES_AND_BELOW | {"controls", "input method", "screen helpers"},
    "pages": SERVICES_AND_BELOW | SCREENS,
    "program": BELOW_SCREENS | SCREENS | {"program"},
}

# Headers that fewer layers may include than their own layer's users. The
# service registry is the start-up wiring's and the shell's: the data layer,
# the services and the screens are handed what they use (a connection source,
# clients, repositories, a feature's scope) and never look it up themselves.
RESTRICTED_HEADERS = {
    "platform/service_registry.h": ({"platform", "startup", "program"},
                                    "only the start-up wiring and the shell may use"),
}

# Libraries by the include paths that name them, and the layers that link them.
LIBRARIES = [
    ("Qt", re.compile(r"Q[A-Za-z0-9]*(/|$)|Qt[A-Za-z]+/"), SCREENS | {"program"}),
    ("zint", re.compile(r"zint\.h$"), SCREENS),
    ("nlohmann-json", re.compile(r"nlohmann/"), {"domain", "platform", "data", "services", "startup"} | SCREENS),
    ("spdlog", re.compile(r"spdlog/"), {"platform", "data", "services", "startup", "program"} | SCREENS),
    ("libpq", re.compile(r"libpq-fe\.h$|libpq/|pg_config"), {"data"}),
    ("libcurl", re.compile(r"curl/"), {"data"}),
    ("OpenSSL", re.compile(r"openssl/"), {"platform", "data"}),
    ("hidapi", re.compile(r"hidapi(/|\.h$|_)"), {"platform"}),
    ("CUPS", re.compile(r"cups/"), {"platform"}),
    ("ICU", re.compile(r"unicode/"), {"services"} | SCREENS),
    ("expat", re.compile(r"expat(_external)?\.h$"), {"startup"}),
    ("the plug-in's host interface", re.compile(r"host_interface/"), {"platform", "program"} | SCREENS),
    ("cpp-httplib", re.compile(r"httplib\.h$"), set()),
    ("GoogleTest", re.compile(r"g(test|mock)/"), set()),
    ("Google Benchmark", re.compile(r"benchmark/"), set()),
]

# Every include directive, whatever follows it; the header is read off the rest.
INCLUDE = re.compile(r"^[ \t]*#[ \t]*include(?:_next)?\b[ \t]*(.*)$", re.MULTILINE)
HEADER = re.compile(r'<([^<>"]+)>|"([^<>"]+)"')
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


def under_program(relative: Path, path: str, quoted: bool) -> str:
    """The included path as seen from pos_app/, with its `.` and `..` steps taken.

    A quoted include that starts with `./` or `../` is found from the including
    file's folder; anything else from pos_app/, the include folder. A result
    that starts with `..` lies outside pos_app/."""
    base = relative.parent.as_posix() if quoted and path.startswith(("./", "../")) else ""
    return posixpath.normpath(posixpath.join(base, path))


def fault_of(layer: str, path: str, quoted: bool, relative: Path) -> str | None:
    target_path = under_program(relative, path, quoted)
    if target_path == ".." or target_path.startswith("../"):
        return f"{path} points outside pos_app/"
    first = target_path.split("/", 1)[0]
    if "/" in target_path and first in FOLDERS:
        target = FOLDERS[first]
        if target not in LAYERS[layer]:
            return f"{layer} includes {path} of the {target} layer"
        if target_path in RESTRICTED_HEADERS:
            allowed, why = RESTRICTED_HEADERS[target_path]
            if layer not in allowed:
                return f"{layer} includes {path}, which {why}"
        return None
    library = library_of(target_path)
    if library is None:
        if quoted and "/" in target_path:
            return f"{path} is neither a layer's folder nor a known library"
        return None
    name, allowed = library
    if layer not in allowed:
        return f"{layer} includes {path} of {name}, which it does not link"
    return None


def faults_of(relative: Path, text: str) -> list[str]:
    layer = layer_of(relative)
    if layer is None:
        return []
    faults = []
    for match in INCLUDE.finditer(text):
        line = text.count("\n", 0, match.start()) + 1
        where = f"pos_app/{relative}:{line}"
        header = HEADER.match(match.group(1))
        if header is None:
            faults.append(f"{where}: the header of `{match.group(0).strip()}` cannot be read; name it in the line")
            continue
        angled, quoted = header.groups()
        fault = fault_of(layer, quoted if quoted is not None else angled, quoted is not None, relative)
        if fault:
            faults.append(f"{where}: {fault}")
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
