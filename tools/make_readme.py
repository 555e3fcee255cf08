#!/usr/bin/env python3
"""Writes the README's reference section from the manual, its one source.

The section of docs/climanova.md headed "## REFERENCE" (the man page's REFERENCE) goes into
README.md between its two reference markers, unchanged.

    tools/make_readme.py           rewrite README.md (make readme)
    tools/make_readme.py --check   exit 1 when README.md is not what the manual gives
"""
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
MANUAL = ROOT / "docs" / "climanova.md"
README = ROOT / "README.md"
SECTION = "## REFERENCE"
BEGIN = "<!-- From docs/climanova.md, written by make readme: edit it there. -->"
END = "<!-- End of the reference. -->"


def reference_text():
    lines = MANUAL.read_text(encoding="utf-8").splitlines()
    if SECTION not in lines:
        sys.exit(f"{MANUAL}: no '{SECTION}' heading")
    start = lines.index(SECTION) + 1
    end = next((i for i in range(start, len(lines)) if lines[i].startswith("## ")), len(lines))
    return "\n".join(lines[start:end]).strip("\n") + "\n"


def readme_with(reference):
    text = README.read_text(encoding="utf-8")
    begin, end = text.find(BEGIN), text.find(END)
    if begin < 0 or end < begin:
        sys.exit(f"{README}: the reference markers are missing:\n  {BEGIN}\n  {END}")
    return text[: begin + len(BEGIN)] + "\n\n" + reference + "\n" + text[end:]


def main():
    check = sys.argv[1:] == ["--check"]
    if sys.argv[1:] and not check:
        sys.exit(f"usage: {sys.argv[0]} [--check]")
    current = README.read_text(encoding="utf-8")
    wanted = readme_with(reference_text())
    if check:
        if current != wanted:
            print(f"{README.name}: its reference section is not docs/climanova.md's; "
                  "run make readme")
            return 1
        print(f"{README.name}: the reference section is the manual's")
        return 0
    if current != wanted:
        README.write_text(wanted, encoding="utf-8")
        print(f"wrote the reference section of {README.name}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
