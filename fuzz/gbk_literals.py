#!/usr/bin/env python3
"""Writes a copy of a C++ source file whose narrow string and character
literals hold their non-ASCII characters as GBK byte escapes.

The forms are designed in code page 936 and the normal build compiles narrow
literals to GB bytes with -fexec-charset=GBK. clang only knows UTF-8 as the
execution character set, so the clang build (fuzzing) compiles this copy
instead: the bytes in the program are the same as in the g++ build.

Prefixed literals (u8, u, U, L) keep their text: their encoding does not
depend on the execution character set. Comments are copied as they are.
Octal escapes are used because they end after three digits, so a following
character can never extend them.

Usage: gbk_literals.py ROOT OUTPUT STAMP FOLDER...
Copies every C++ file under ROOT/FOLDER to OUTPUT/FOLDER, writing a file only
when its content changes (so that unchanged files are not compiled again), and
touches STAMP.
"""
import os
import sys

PREFIXES = {"u8", "u", "U", "L"}
RAW_PREFIXES = {"R", "u8R", "uR", "UR", "LR"}


def octal_escapes(text, where):
    try:
        data = text.encode("gbk")
    except UnicodeEncodeError as e:
        raise SystemExit(f"{where}: {text[e.start:e.end]!r} has no GBK code") from e
    return "".join(f"\\{b:03o}" for b in data)


def escape_raw_body(body, where):
    """A raw literal's text as the body of an ordinary literal."""
    out = []
    for ch in body:
        if ord(ch) >= 0x80:
            out.append(octal_escapes(ch, where))
        elif ch in '\\"' or ord(ch) < 0x20 or ch == "\x7f":
            out.append(f"\\{ord(ch):03o}")
        else:
            out.append(ch)
    return "".join(out)


def convert(src, where):
    out = []
    i, n = 0, len(src)
    line = 1

    def at():
        return f"{where}:{line}"

    while i < n:
        c = src[i]
        if c == "\n":
            line += 1
            out.append(c)
            i += 1
        elif src.startswith("//", i):
            j = src.find("\n", i)
            j = n if j < 0 else j
            out.append(src[i:j])
            i = j
        elif src.startswith("/*", i):
            j = src.find("*/", i + 2)
            j = n if j < 0 else j + 2
            line += src.count("\n", i, j)
            out.append(src[i:j])
            i = j
        elif c.isalpha() or c == "_":
            j = i
            while j < n and (src[j].isalnum() or src[j] == "_"):
                j += 1
            word = src[i:j]
            if j < n and src[j] == '"' and word in RAW_PREFIXES:
                k = src.find("(", j)
                delim = src[j + 1:k]
                end = src.find(")" + delim + '"', k)
                if k < 0 or end < 0:
                    raise SystemExit(f"{at()}: unterminated raw literal")
                body = src[k + 1:end]
                stop = end + len(delim) + 2
                if word == "R" and any(ord(ch) >= 0x80 for ch in body):
                    out.append('"' + escape_raw_body(body, at()) + '"')
                else:
                    out.append(src[i:stop])
                line += src.count("\n", i, stop)
                i = stop
            elif j < n and src[j] in "\"'" and word in PREFIXES:
                stop = literal_end(src, j)
                out.append(src[i:stop])
                i = stop
            else:
                out.append(word)
                i = j
        elif c.isdigit() or (c == "." and i + 1 < n and src[i + 1].isdigit()):
            # A number may hold digit separators ('), which must not open a literal.
            j = i + 1
            while j < n and (src[j].isalnum() or src[j] in "_.'" or
                             (src[j] in "+-" and src[j - 1] in "eEpP")):
                j += 1
            out.append(src[i:j])
            i = j
        elif c in "\"'":
            stop = literal_end(src, i)
            out.append(escape_literal(src[i:stop], at()))
            i = stop
        else:
            out.append(c)
            i += 1
    return "".join(out)


def literal_end(src, start):
    quote = src[start]
    i = start + 1
    while i < len(src):
        if src[i] == "\\":
            i += 2
        elif src[i] == quote:
            return i + 1
        elif src[i] == "\n":
            break
        else:
            i += 1
    raise SystemExit(f"unterminated literal at offset {start}")


def escape_literal(literal, where):
    if all(ord(ch) < 0x80 for ch in literal):
        return literal
    out = []
    i = 0
    while i < len(literal):
        ch = literal[i]
        if ch == "\\":
            out.append(literal[i:i + 2])
            i += 2
        elif ord(ch) >= 0x80:
            out.append(octal_escapes(ch, where))
            i += 1
        else:
            out.append(ch)
            i += 1
    return "".join(out)


SOURCE_SUFFIXES = (".cpp", ".h", ".hpp", ".inc")


def write_if_changed(path, text):
    try:
        with open(path, encoding="utf-8", newline="") as f:
            if f.read() == text:
                return
    except OSError:
        pass
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="") as f:
        f.write(text)


def main():
    if len(sys.argv) < 5:
        raise SystemExit(__doc__)
    root, out, stamp, folders = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
    for folder in folders:
        for dirpath, _, names in os.walk(os.path.join(root, folder)):
            for name in sorted(names):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                source = os.path.join(dirpath, name)
                with open(source, encoding="utf-8", newline="") as f:
                    text = f.read()
                write_if_changed(os.path.join(out, os.path.relpath(source, root)), convert(text, source))
    with open(stamp, "w") as f:
        f.write("")


if __name__ == "__main__":
    main()
