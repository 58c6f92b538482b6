#!/usr/bin/env python3
"""Writes every character the game's texts can show, for cutting the web font down to them.

Usage: font-chars.py OUT SOURCE...

The sources are the configuration (both languages of every text), the screens and
templates, and the game's code (its few built-in labels). Printable ASCII is always kept,
so numbers, names and any Latin text the code builds at run time render too.
"""
import sys


def main() -> int:
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    chars = {chr(c) for c in range(0x20, 0x7F)}
    # Punctuation the texts' formatting may add around what they say.
    chars.update("·…—–“”‘’、。，！？：；（）《》【】％")
    for path in sys.argv[2:]:
        with open(path, encoding="utf-8", errors="replace") as source:
            chars.update(c for c in source.read() if ord(c) > 0x7E and c.isprintable())
    chars.discard("\ufffd")
    with open(sys.argv[1], "w", encoding="utf-8") as out:
        out.write("".join(sorted(chars)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
