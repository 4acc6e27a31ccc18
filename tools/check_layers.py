#!/usr/bin/env python3
"""Fails when a source file includes a folder that does not stand below it.

The layer order lives in LAYERS below, bottom to top. A folder may include
its own headers and those of any folder in a lower layer; a folder in the
same layer (a sibling) or a higher one is refused. Game code sees all of
the engine; the engine never sees game code.

Usage: tools/check_layers.py [SRC_DIR]   (default: src/ next to tools/)
Exit status 0 when every include keeps to the order, 1 otherwise.
"""
import pathlib
import re
import sys

# Bottom to top; the folders of one row are siblings and may not include
# each other. Paths are relative to src/.
LAYERS = [
    # the engine
    ["platform/core", "platform/log", "platform/time"],
    ["platform/device", "platform/store", "platform/text", "platform/routine"],
    ["platform/scene"],
    ["platform/physics", "platform/anim", "platform/audio", "platform/gui", "platform/net"],
    ["platform/nav"],
    ["platform/input"],
    ["platform/render"],
    ["platform/ui", "platform/ads"],
    ["platform/weapons", "platform/window", "platform/gameservices"],
    # the game
    ["core"],
    ["audio"],
    ["services"],
    ["menus/screens"],  # the screens show ads and offers through the services
    ["battle"],
    ["actors"],
    ["menus/stage"],
    ["effects"],
    ["app"],
]

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc", ".inl"}


def layer_index():
    """Maps each folder to its row in LAYERS."""
    return {folder: row for row, folders in enumerate(LAYERS) for folder in folders}


def folder_of(path, rows):
    """The longest folder of LAYERS that holds `path` (relative to src/)."""
    parts = pathlib.PurePosixPath(path).parts
    for length in range(len(parts) - 1, 0, -1):
        folder = "/".join(parts[:length])
        if folder in rows:
            return folder
    return None


def check_file(src, source, rows):
    """Yields one message per include of `source` that breaks the order."""
    relative = source.relative_to(src).as_posix()
    own = folder_of(relative, rows)
    if own is None:
        yield f"{relative}: its folder is not in the layer table"
        return
    text = source.read_text(encoding="utf-8", errors="replace")
    for match in INCLUDE.finditer(text):
        target = match.group(1)
        if "/" not in target:
            target = (pathlib.PurePosixPath(relative).parent / target).as_posix()
        other = folder_of(target, rows)
        line = text.count("\n", 0, match.start()) + 1
        if other is None:
            if (src / target).exists():
                yield f"{relative}:{line}: includes \"{match.group(1)}\", whose folder is not in the layer table"
            continue
        if other == own or rows[other] < rows[own]:
            continue
        how = "a sibling" if rows[other] == rows[own] else "a higher layer"
        yield (f"{relative}:{line}: {own} includes \"{match.group(1)}\" from {other}, "
               f"{how}; only folders below {own} may be included")


def main(argv):
    src = pathlib.Path(argv[1]) if len(argv) > 1 else pathlib.Path(__file__).resolve().parent.parent / "src"
    rows = layer_index()
    problems = []
    for source in sorted(src.rglob("*")):
        if source.suffix in SOURCE_SUFFIXES and source.is_file():
            problems.extend(check_file(src, source, rows))
    for problem in problems:
        print(problem, file=sys.stderr)
    if problems:
        print(f"check_layers: {len(problems)} include(s) against the layer order "
              f"(the table is LAYERS in {pathlib.Path(__file__).name})", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
