#!/usr/bin/env python3
"""Checks that every relative link in README.md and in docs/ leads somewhere.

    check_links.py ROOT [FILE...]

A link to a file must name a file or folder that exists inside ROOT; a link
with an #anchor must name a heading of the Markdown file it points to, as
GitHub makes anchors of headings: lower-case, punctuation dropped, each space
a hyphen, and -1, -2, ... after a repeated heading. Links with a scheme
(https:, mailto:) are left alone. Without FILEs, README.md and every .md file
under docs/ are checked. Prints one line per broken link and exits with 1 if
there is any, or if there is no file to check.
"""

import pathlib
import re
import sys
import unicodedata
import urllib.parse

FENCE = re.compile(r"^ {0,3}(`{3,}|~{3,})")
ATX_HEADING = re.compile(r"^ {0,3}(#{1,6})(?:[ \t]+(.*?))?(?:[ \t]+#+)?[ \t]*$")
SETEXT_UNDERLINE = re.compile(r"^ {0,3}(=+|-+)[ \t]*$")
CODE_SPAN = re.compile(r"(`+)(.+?)(?<!`)\1(?!`)", re.DOTALL)
# [text](target "title") and ![alt](target); the text may hold one level of
# brackets and run over several lines.
INLINE_LINK = re.compile(r"!?\[(?:[^\[\]]|\[[^\[\]]*\])*\]\(\s*(<[^>\n]*>|[^\s()]*(?:\([^\s()]*\)[^\s()]*)*)"
                         r"(?:\s+(?:\"[^\"]*\"|'[^']*'|\([^)]*\)))?\s*\)")
REFERENCE_DEFINITION = re.compile(r"^ {0,3}\[[^\]]+\]:[ \t]*(<[^>\n]*>|\S+)", re.MULTILINE)
HTML_LINK = re.compile(r"<(?:a|img)\b[^>]*?\b(?:href|src)\s*=\s*\"([^\"]*)\"", re.IGNORECASE)
HTML_ANCHOR = re.compile(r"<[a-z][^>]*?\b(?:id|name)\s*=\s*\"([^\"]*)\"", re.IGNORECASE)
SCHEME = re.compile(r"^[A-Za-z][A-Za-z0-9+.-]*:")
LINE_ANCHOR = re.compile(r"^L\d+(?:-L\d+)?$")


def blank_code_blocks(text):
    """The text with fenced code blocks blanked out, line breaks kept, so that
    line numbers stay those of the file."""
    lines = text.split("\n")
    fence = None
    for i, line in enumerate(lines):
        match = FENCE.match(line)
        if fence is None and match:
            fence = match.group(1)
            lines[i] = ""
        elif fence is not None:
            if match and match.group(1)[0] == fence[0] and len(match.group(1)) >= len(fence):
                fence = None
            lines[i] = ""
    return "\n".join(lines)


def blank_code(text):
    """The text with code blocks and code spans blanked out: a link written
    as code is no link."""
    return CODE_SPAN.sub(lambda m: re.sub(r"[^\n]", " ", m.group(0)), blank_code_blocks(text))


def heading_texts(text):
    """The headings' texts, ATX and setext, outside code blocks, in order; a
    heading's code span is part of its anchor."""
    lines = blank_code_blocks(text).split("\n")
    headings = []
    for i, line in enumerate(lines):
        match = ATX_HEADING.match(line)
        if match:
            headings.append(match.group(2) or "")
            continue
        if i > 0 and SETEXT_UNDERLINE.match(line):
            above = lines[i - 1]
            if above.strip() and not re.match(r"^ {0,3}([#>|*+-]|\d+[.)]\s)", above):
                headings.append(above.strip())
    return headings


def plain_heading(heading):
    """What a heading shows: its text without Markdown's marks."""
    text = re.sub(r"!?\[((?:[^\[\]]|\[[^\[\]]*\])*)\]\([^)]*\)", r"\1", heading)
    text = re.sub(r"<[^>]+>", "", text)
    text = text.replace("`", "")
    text = re.sub(r"(\*+|(?<!\w)_+|_+(?!\w))", "", text)
    return text.strip()


def slug(heading):
    """The anchor GitHub gives a heading, before any -1 for repeats: letters,
    digits, marks, hyphens and underscores stay, each space becomes a hyphen,
    and the rest (punctuation, symbols, fractions) goes."""
    kept = []
    for c in plain_heading(heading).lower():
        category = unicodedata.category(c)
        if category[0] in "LM" or category in ("Nd", "Nl") or c in "-_":
            kept.append(c)
        elif c == " ":
            kept.append("-")
    return "".join(kept)


def anchors(text):
    """Every anchor a Markdown file offers: its headings' and its HTML ids."""
    found = set()
    seen = {}
    for heading in heading_texts(text):
        base = slug(heading)
        count = seen.get(base, 0)
        seen[base] = count + 1
        found.add(base if count == 0 else f"{base}-{count}")
    found.update(HTML_ANCHOR.findall(blank_code(text)))
    return found


def link_targets(text):
    """The link targets of a Markdown file with their line numbers."""
    text = blank_code(text)
    targets = []
    for pattern in (INLINE_LINK, REFERENCE_DEFINITION, HTML_LINK):
        for match in pattern.finditer(text):
            target = match.group(1)
            if target.startswith("<") and target.endswith(">"):
                target = target[1:-1]
            line = text.count("\n", 0, match.start(1)) + 1
            targets.append((line, target))
    return sorted(targets)


def check_link(root, source, target, anchor_cache):
    """Why a link from the file `source` is broken, or None when it is not."""
    if not target:
        return "the link is empty"
    if SCHEME.match(target) or target.startswith("//"):
        return None
    path_part, _, anchor = target.partition("#")
    path_part = urllib.parse.unquote(path_part)
    anchor = urllib.parse.unquote(anchor)
    if path_part:
        base = root if path_part.startswith("/") else source.parent
        destination = (base / path_part.lstrip("/")).resolve()
    else:
        destination = source.resolve()
    if destination != root and root not in destination.parents:
        return "it leads out of the repository"
    if not destination.exists():
        return "no such file"
    if not anchor and "#" not in target:
        return None
    if destination.suffix.lower() != ".md" or destination.is_dir():
        if LINE_ANCHOR.match(anchor) and destination.is_file():
            return None
        return "an anchor on a file that has no headings"
    if destination not in anchor_cache:
        anchor_cache[destination] = anchors(destination.read_text(encoding="utf-8"))
    if anchor not in anchor_cache[destination]:
        return f"no heading makes the anchor #{anchor}"
    return None


def broken_links(root, files):
    """Every broken link of the files, as lines to print."""
    root = root.resolve()
    anchor_cache = {}
    problems = []
    for source in files:
        source = source.resolve()
        text = source.read_text(encoding="utf-8")
        for line, target in link_targets(text):
            reason = check_link(root, source, target, anchor_cache)
            if reason:
                problems.append(f"{source.relative_to(root)}:{line}: ({target}): {reason}")
    return problems


def default_files(root):
    files = [root / "README.md"] if (root / "README.md").is_file() else []
    return files + sorted((root / "docs").rglob("*.md"))


def main(arguments):
    if not arguments:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    root = pathlib.Path(arguments[0]).resolve()
    files = [pathlib.Path(name) for name in arguments[1:]] or default_files(root)
    if not files:
        print(f"check_links.py: no Markdown file to check under {root}", file=sys.stderr)
        return 1
    problems = broken_links(root, files)
    for problem in problems:
        print(problem)
    checked = sum(len(link_targets(f.read_text(encoding="utf-8"))) for f in files)
    if problems:
        print(f"{len(problems)} of {checked} links in {len(files)} files are broken")
        return 1
    print(f"{checked} links in {len(files)} files, none broken")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
