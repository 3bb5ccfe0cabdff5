#!/usr/bin/env python3
"""Checks that every relative link of the project's pages leads somewhere: README.md,
CONTRIBUTING.md, docs/**/*.md, bench/**/*.md and tests/**/*.md (but the fixtures in the folders
of tests/checks/, which are made to break this check and others). A link's file or folder must
exist; its #anchor, when the target is a Markdown page, must name one of that page's headings as
GitHub makes their anchors (or an explicit id="..." or name="..."). Web addresses, mail and any
other link with a scheme are left alone; so is whatever sits in code.

    doc_links.py --root ROOT

Prints one line per broken link, FILE:LINE: TARGET: what is wrong, and fails if there is one.
"""
import argparse
import os
import re
import sys
import urllib.parse
from pathlib import Path

# The pages, as patterns under the root.
PAGES = ["README.md", "CONTRIBUTING.md", "docs/**/*.md", "bench/**/*.md", "tests/**/*.md"]
# Folders of tests/checks/ hold fixtures, whose links are broken on purpose.
FIXTURES = re.compile(r"^tests/checks/[^/]+/")

FENCE = re.compile(r"^ {0,3}(`{3,}|~{3,})")
CODE_SPAN = re.compile(r"(`+)(?:(?!\1).)+?\1")
# [text](target) and ![alt](target); the text may hold one level of brackets (a picture inside
# a link). The target is <...> or runs to the first space or unmatched ')'.
INLINE = re.compile(r"\]\(\s*(<[^>]*>|(?:[^\s()]|\([^\s()]*\))*)(?:\s+(?:\"[^\"]*\"|'[^']*'))?\s*\)")
REFERENCE = re.compile(r"^ {0,3}\[[^\]]+\]:\s*(<[^>]*>|\S+)")
HTML = re.compile(r"""<(?:a|img|source)\b[^>]*?\b(?:href|src)\s*=\s*["']([^"']*)["']""", re.I)
SCHEME = re.compile(r"^[A-Za-z][A-Za-z0-9+.-]*:")
HEADING = re.compile(r"^ {0,3}(#{1,6})\s+(.*?)\s*#*\s*$")
EXPLICIT_ANCHOR = re.compile(r"""<[^>]*\b(?:id|name)\s*=\s*["']([^"']+)["']""", re.I)


def pages(root):
    found = set()
    for pattern in PAGES:
        for path in root.glob(pattern):
            relative = path.relative_to(root).as_posix()
            # Installed packages (a benchmark's or the browser tests' node_modules) are not ours.
            if "node_modules" in path.relative_to(root).parts:
                continue
            if path.is_file() and not FIXTURES.match(relative):
                found.add(path)
    return sorted(found)


def prose_lines(text):
    """The page's lines outside fenced code, numbered from 1."""
    fence = None
    for number, line in enumerate(text.splitlines(), 1):
        opening = FENCE.match(line)
        if fence:
            if opening and opening.group(1)[0] == fence[0] and len(opening.group(1)) >= len(fence):
                fence = None
            continue
        if opening:
            fence = opening.group(1)
            continue
        yield number, line


def slug(heading):
    """GitHub's anchor for a heading: its text as shown, lower case, with everything but
    letters, digits, spaces, hyphens and underscores taken out and each space made a hyphen."""
    text = re.sub(r"!?\[([^\]]*)\]\([^)]*\)", r"\1", heading)  # a link or picture: its text
    text = re.sub(r"<[^>]+>", "", text)  # HTML tags
    text = text.replace("`", "")
    text = re.sub(r"(\*+|\b_+|_+\b)", "", text)  # emphasis
    text = text.strip().lower()
    text = re.sub(r"[^\w\- ]", "", text)
    return text.replace(" ", "-")


def anchors(page, cache={}):
    if page not in cache:
        found = set()
        seen = {}
        for _, line in prose_lines(page.read_text(encoding="utf-8")):
            heading = HEADING.match(line)
            if heading:
                base = slug(heading.group(2))
                count = seen.get(base, 0)
                seen[base] = count + 1
                found.add(base if count == 0 else f"{base}-{count}")
            found.update(EXPLICIT_ANCHOR.findall(CODE_SPAN.sub("", line)))
        cache[page] = found
    return cache[page]


def links(page):
    for number, line in prose_lines(page.read_text(encoding="utf-8")):
        line = CODE_SPAN.sub("", line)
        for pattern in (INLINE, REFERENCE, HTML):
            for target in pattern.findall(line):
                yield number, target.strip("<>")


def problem(root, page, target):
    path, _, anchor = target.partition("#")
    path = urllib.parse.unquote(path.split("?")[0])
    if not path:
        destination = page
    elif path.startswith("/"):
        destination = root / path.lstrip("/")
    else:
        destination = page.parent / path
    destination = Path(os.path.normpath(destination))
    if destination != root and root not in destination.parents:
        return "leads out of the repository"
    if not destination.exists():
        return "no such file or folder"
    if path.endswith("/") and not destination.is_dir():
        return "not a folder"
    if anchor and destination.suffix == ".md" and destination.is_file():
        if urllib.parse.unquote(anchor) not in anchors(destination):
            return f"no heading #{anchor} in {destination.relative_to(root).as_posix()}"
    return None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    root = Path(os.path.abspath(parser.parse_args().root))
    checked = broken = 0
    for page in pages(root):
        name = page.relative_to(root).as_posix()
        for number, target in links(page):
            if not target or SCHEME.match(target):
                continue
            checked += 1
            reason = problem(root, page, target)
            if reason:
                broken += 1
                print(f"{name}:{number}: {target}: {reason}")
    if broken:
        print(f"{broken} of {checked} links are broken", file=sys.stderr)
        sys.exit(1)
    print(f"{checked} relative links checked, none broken")


if __name__ == "__main__":
    main()
