#!/usr/bin/env python3
"""Generates the C++ side of the message catalogs from messages.json.

Usage: generate_messages.py messages.json OUTPUT_DIR

Writes, under OUTPUT_DIR/generated/:
  message_key.h       enum MessageKey, one value per key of the English catalog
  s_operations.inc    one operation of S per key (the body of class S includes it)
  message_catalogs.cpp  the English, Japanese and Vietnamese catalogs' entries

A text is a JSON string; a text with arguments is a list of strings and argument
numbers (1, 2, 3), in the order they are joined. Run by the build.
"""
import json
import re
import sys
from pathlib import Path

CATALOGS = [("en", "english"), ("ja", "japanese"), ("vi", "vietnamese")]
IDENTIFIER = re.compile(r"^[A-Za-z][A-Za-z0-9_]*$")
CPP_KEYWORDS = set("""
alignas alignof and and_eq asm auto bitand bitor bool break case catch char char8_t char16_t
char32_t class compl concept const consteval constexpr constinit const_cast continue co_await
co_return co_yield decltype default delete do double dynamic_cast else enum explicit export
extern false float for friend goto if inline int long mutable namespace new noexcept not not_eq
nullptr operator or or_eq private protected public register reinterpret_cast requires return
short signed sizeof static static_assert static_cast struct switch template this thread_local
throw true try typedef typeid typename union unsigned using virtual void volatile wchar_t while
xor xor_eq load current text
""".split())


def fail(message):
    sys.exit(f"generate_messages: {message}")


def member_name(key):
    """The C++ name of a key: a double underscore is reserved in C++, so runs of "_" become one."""
    if not IDENTIFIER.match(key):
        fail(f"key is not a C++ identifier: {key!r}")
    name = re.sub(r"_+", "_", key)
    if name in CPP_KEYWORDS:
        fail(f"key clashes with a C++ keyword or a member of S: {key!r}")
    return name


def fragments_of(key, text):
    """A text or template as (literal, argument number) pairs; argument 0 marks a literal."""
    if isinstance(text, str):
        return [(text, 0)]
    if not isinstance(text, list) or not text:
        fail(f"{key}: a text is a string or a non-empty list")
    fragments = []
    for fragment in text:
        if isinstance(fragment, str):
            fragments.append((fragment, 0))
        elif isinstance(fragment, int) and not isinstance(fragment, bool) and 1 <= fragment <= 3:
            fragments.append(("", fragment))
        else:
            fail(f"{key}: unexpected template fragment {fragment!r}")
    return fragments


def cpp_string(text):
    out = []
    for ch in text:
        if ch == "\\":
            out.append("\\\\")
        elif ch == '"':
            out.append('\\"')
        elif ch == "\n":
            out.append("\\n")
        elif ord(ch) < 0x20 or ch == "\x7f":
            out.append(f"\\{ord(ch):03o}")
        else:
            out.append(ch)
    return '"' + "".join(out) + '"'


def argument_count(key, text):
    return max((number for _, number in fragments_of(key, text)), default=0)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    data = json.loads(Path(sys.argv[1]).read_text(encoding="utf-8"))
    out = Path(sys.argv[2]) / "generated"
    out.mkdir(parents=True, exist_ok=True)
    for locale, _ in CATALOGS:
        if not isinstance(data.get(locale), dict):
            fail(f"missing catalog {locale!r}")
    english = data["en"]
    names = {}
    for key in english:
        name = member_name(key)
        if name in names:
            fail(f"keys {names[name]!r} and {key!r} have the same C++ name")
        names[name] = key

    banner = "// Generated from messages.json by scripts/generate_messages.py; do not edit.\n"

    keys_h = [banner, "#pragma once\n\n#include <cstdint>\n\nnamespace pos {\n\n",
              "// One value per key of the English catalog, in its order.\n",
              "enum class MessageKey : std::uint16_t {\n"]
    keys_h += [f"    {member_name(key)},\n" for key in english]
    keys_h.append("};\n\n")
    keys_h.append(f"inline constexpr std::uint16_t messageKeyCount = {len(english)};\n\n}}  // namespace pos\n")

    operations = [banner]
    for key, text in english.items():
        name = member_name(key)
        count = argument_count(key, text)
        if count == 0:
            operations.append(f"std::string {name}() const {{ return text(MessageKey::{name}, {{}}); }}\n")
        else:
            params = ", ".join(f"const MessageArgument& a{i}" for i in range(1, count + 1))
            args = ", ".join(f"a{i}" for i in range(1, count + 1))
            operations.append(
                f"std::string {name}({params}) const {{ return text(MessageKey::{name}, {{{args}}}); }}\n")

    catalogs = [banner, '#include "generated/message_catalogs.h"\n\nnamespace pos {\n\nnamespace {\n\n']
    tables = []
    for locale, function in CATALOGS:
        entries = []
        for index, (key, text) in enumerate(data[locale].items()):
            fragments = fragments_of(key, text)
            array = f"{locale}{index}"
            body = ", ".join(f"{{{cpp_string(literal)}, {number}}}" for literal, number in fragments)
            catalogs.append(f"constexpr MessageFragment {array}[] = {{{body}}};\n")
            entries.append(f"    {{{cpp_string(key)}, MessageTemplate{{{array}}}}},\n")
        tables.append((function, locale, entries))
        catalogs.append("\n")
    for function, locale, entries in tables:
        catalogs.append(f"constexpr MessageEntry {locale}Entries[] = {{\n")
        catalogs += entries
        catalogs.append("};\n\n")
    catalogs.append("}  // namespace\n\n")
    for function, locale, _ in tables:
        catalogs.append(f"std::span<const MessageEntry> MessageCatalogs::{function}() {{ return {locale}Entries; }}\n")
    catalogs.append("\n}  // namespace pos\n")

    write(out / "message_key.h", "".join(keys_h))
    write(out / "s_operations.inc", "".join(operations))
    write(out / "message_catalogs.cpp", "".join(catalogs))


def write(path, content):
    # Unchanged outputs keep their time stamps, so a rebuild recompiles nothing.
    if path.exists() and path.read_text(encoding="utf-8") == content:
        return
    path.write_text(content, encoding="utf-8")


if __name__ == "__main__":
    main()
