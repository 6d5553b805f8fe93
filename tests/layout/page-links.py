#!/usr/bin/env python3
"""Every relative link and image in the pages resolves.

Run as `page-links.py ROOT`: reads ROOT/README.md and every .md file under ROOT/docs, and names each
link or image whose file is missing, or whose #anchor is no heading of the page it points to (headings
as GitHub makes them into anchors). Links with a scheme (https:, mailto:) are not followed. Text in code
blocks and code spans is no link.
"""

import pathlib
import re
import sys
from urllib.parse import unquote

FENCE = re.compile(r"^\s{0,3}(```|~~~)")
CODE_SPAN = re.compile(r"(`+)(?:(?!\1).)+?\1")
INLINE_LINK = re.compile(r"!?\[(?:[^\[\]]|\[[^\]]*\])*\]\(\s*<?([^)\s>]*)>?(?:\s+\"[^\"]*\")?\s*\)")
REFERENCE = re.compile(r"^\s{0,3}\[[^\]]+\]:\s*<?(\S+?)>?(?:\s+\"[^\"]*\")?\s*$")
HTML_LINK = re.compile(r"<(?:img|a)\s[^>]*?(?:src|href)=\"([^\"]+)\"", re.IGNORECASE)
HEADING = re.compile(r"^\s{0,3}(#{1,6})\s+(.*?)\s*#*\s*$")


def prose_lines(text):
    """The page's lines outside fenced code blocks, with code spans taken out, numbered from 1."""
    fenced = None
    for number, line in enumerate(text.splitlines(), 1):
        match = FENCE.match(line)
        if match:
            fenced = None if fenced == match.group(1) else (fenced or match.group(1))
            continue
        if fenced is None:
            yield number, CODE_SPAN.sub("", line)


def anchor_of(heading):
    """GitHub's anchor for a heading: link texts kept, lower case, punctuation dropped, spaces to -."""
    text = re.sub(r"!?\[([^\]]*)\]\([^)]*\)", r"\1", heading)
    text = re.sub(r"<[^>]+>", "", text).strip().lower()
    text = "".join(c for c in text if c.isalnum() or c in " -_")
    return text.replace(" ", "-")


def anchors(page, cache={}):
    if page not in cache:
        found, seen = set(), {}
        fenced = None
        for line in page.read_text(encoding="utf-8").splitlines():
            match = FENCE.match(line)
            if match:
                fenced = None if fenced == match.group(1) else (fenced or match.group(1))
                continue
            heading = HEADING.match(line) if fenced is None else None
            if heading:
                anchor = anchor_of(heading.group(2))
                count = seen.get(anchor, 0)
                seen[anchor] = count + 1
                found.add(anchor if count == 0 else f"{anchor}-{count}")
        cache[page] = found
    return cache[page]


def targets(page):
    for number, line in prose_lines(page.read_text(encoding="utf-8")):
        for pattern in (INLINE_LINK, HTML_LINK):
            for match in pattern.finditer(line):
                yield number, match.group(1)
        reference = REFERENCE.match(line)
        if reference:
            yield number, reference.group(1)


def broken(page, target):
    if re.match(r"^[a-zA-Z][a-zA-Z0-9+.-]*:", target) or target.startswith("//"):
        return None
    path, _, anchor = target.partition("#")
    resolved = (page.parent / unquote(path)).resolve() if path else page
    if not resolved.exists():
        return "no such file"
    if anchor and resolved.suffix == ".md" and unquote(anchor).lower() not in anchors(resolved):
        return f"no heading with anchor #{anchor} in {resolved.name}"
    return None


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: page-links.py ROOT")
    root = pathlib.Path(sys.argv[1]).resolve()
    pages = [root / "README.md"] + sorted((root / "docs").rglob("*.md"))
    pages = [page for page in pages if page.is_file()]
    if not pages:
        sys.exit(f"no pages found under {root}")

    faults, checked = [], 0
    for page in pages:
        for number, target in targets(page):
            checked += 1
            reason = broken(page, target)
            if reason:
                faults.append(f"  {page.relative_to(root)}:{number}: {target}: {reason}")

    if faults:
        print(f"{len(faults)} of {checked} links in {len(pages)} pages do not resolve:")
        print("\n".join(faults))
        sys.exit(1)
    print(f"{checked} links and images in {len(pages)} pages resolve")


if __name__ == "__main__":
    main()
