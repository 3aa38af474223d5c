#!/usr/bin/env python3
"""Writes the page as one self-contained HTML file, which works when opened
from disk: the style sheet, the core module (with its WebAssembly inside) and
the page's script are put into the page itself, and What if's worker as
text, which the page starts from a Blob after the core's own text.

The script's modules become one inline module: each module's imports are
dropped and its exports made plain declarations, the modules it imports
placed before it. A browser will not load a module from another file of a
page opened from disk, but runs an inline one.

    single_file.py PAGE_FOLDER CORE_SINGLE.js OUTPUT.html
"""
import pathlib
import re
import sys

IMPORT = re.compile(r'^import\s*\{[^}]*\}\s*from\s*"\./([\w-]+\.js)";\s*$', re.MULTILINE)
EXPORT = re.compile(r"^export\s+(?=(async\s+)?function|const|let|class)", re.MULTILINE)


def inline_script(code, attributes=""):
    # A script element ends at the first "</script"; none may hide in the code.
    return f"<script{attributes}>\n" + code.replace("</script", "<\\/script") + "\n</script>"


def bundled(folder, entry):
    """The entry module and those it imports, each once, imports first."""
    order, seen = [], set()

    def visit(name, trail):
        if name in trail:
            sys.exit(f"single_file.py: the modules import each other in a circle: {' -> '.join(trail + [name])}")
        if name in seen:
            return
        code = (folder / name).read_text(encoding="utf-8")
        for imported in IMPORT.findall(code):
            visit(imported, trail + [name])
        seen.add(name)
        order.append((name, code))

    visit(entry, [])
    parts = []
    for name, code in order:
        code = EXPORT.sub("", IMPORT.sub("", code))
        if re.search(r"^\s*(import|export)\b", code, re.MULTILINE):
            sys.exit(f"single_file.py: {name} imports or exports in a form this script does not inline")
        parts.append(f"// --- {name}\n{code}")
    return "\n".join(parts)


def main():
    folder, core, output = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2]), pathlib.Path(sys.argv[3])
    page = (folder / "index.html").read_text(encoding="utf-8")
    parts = {
        '<link rel="stylesheet" href="waitline.css">':
            "<style>\n" + (folder / "waitline.css").read_text(encoding="utf-8") + "</style>",
        # The core, and What if's worker as text: the page starts the worker
        # from a Blob of the two, as a page opened from disk loads no file.
        '<script src="waitline-core.js"></script>':
            inline_script(core.read_text(encoding="utf-8"), ' id="core"') + "\n" +
            inline_script((folder / "sweep_worker.js").read_text(encoding="utf-8"), ' id="sweepWorker" type="text/plain"'),
        '<script type="module" src="main.js"></script>': inline_script(bundled(folder, "main.js"), ' type="module"'),
    }
    for reference, content in parts.items():
        if page.count(reference) != 1:
            sys.exit(f"single_file.py: the page must refer once to: {reference}")
        page = page.replace(reference, content)
    output.write_text(page, encoding="utf-8")


if __name__ == "__main__":
    main()
