#!/usr/bin/env python3
"""Checks the include edges between the layers of the source tree.

usage: check_includes.py [source-root]

Reads every #include line of the sources and headers and prints each one that
reaches a layer its file may not see, as file:line, exiting 1 if there is any.
The layers are platform <- Core <- game <- the programs, tools and tests; inside
the game, the common services sit at the bottom, the shell at the top, and the
match logic never reaches the front end.
"""

import os
import re
import sys

# Folders whose files are checked, and the file kinds read.
SCANNED = ("platform", "Core", "game", "launcher", "tools", "tests", "bench")
SUFFIXES = (".h", ".hpp", ".inl", ".c", ".cc", ".cpp")

MATCH_LOGIC = ("game/match/", "game/rules/", "game/actions/", "game/control/",
               "game/ai/", "game/keeper/", "game/characters/")
GAME_BUT_TOP = ("game/", "!game/shell/", "!game/program/")
GAME_TOP = ("game/shell/", "game/program/")
SDL = r"<SDL(2/|\.h>|_)"
POSIX = r"<(unistd|pthread|fcntl|dirent|pwd|spawn)\.h>|<sys/"

# (files the rule covers, what they may not include, why). A file pattern is a
# path prefix, or a tuple of prefixes where "!prefix" leaves one out. The
# include pattern is a regular expression matched against the included path
# relative to the source root ("Core/file/BigFile.h"), or, for a pattern that
# starts with "<", against a system header as written ("<SDL2/SDL.h>").
RULES = [
    ("platform/", r"(Core|game|launcher|tools|tests)/", "platform sits below everything"),
    ("Core/", r"(game|launcher|tools|tests)/", "the engine sits below the game"),
    ("Core/", SDL, "the engine reaches SDL only through platform/"),
    ("Core/", r"<dlfcn\.h>", "the engine loads libraries only through platform/"),
    ("Core/", POSIX, "the engine reaches the OS only through platform/"),
    ("Core/", r"platform/[^/]+/(sdl|gl)/", "the engine sees the devices' interfaces, not their backends"),
    (GAME_BUT_TOP, r"platform/", "the game reaches devices through the engine"),
    # The program's top owns the window, its message loop and the process.
    (GAME_TOP, r"platform/(?!os/)", "the game reaches devices through the engine"),
    ("game/common/", r"game/(?!common/)", "the common services sit below every game folder"),
    (GAME_BUT_TOP, r"game/shell/", "only the program's top includes the shell"),
    (MATCH_LOGIC, r"game/(ui|screens|shell)/", "match logic reaches the front end through hooks"),
    ("launcher/", r"(game/(?!common/)|tools/|tests/)", "the launcher sits on the engine and the game's common services"),
    ("tools/", r"tests/", "tools are not built from test code"),
]

INCLUDE = re.compile(r'^\s*#\s*include\s*(<[^>]+>|"[^"]+")')


def covers(files, path):
    """True when the rule's file pattern takes in path."""
    if isinstance(files, str):
        files = (files,)
    inside = False
    for p in files:
        if p.startswith("!"):
            if path.startswith(p[1:]):
                return False
        elif path.startswith(p):
            inside = True
    return inside


def resolve(root, path, written):
    """The included file relative to root, or None for a system header.

    A quoted name is looked for beside the including file first, as the
    compiler does; otherwise it is taken from the source root."""
    name = written[1:-1]
    if written[0] == '"':
        beside = os.path.normpath(os.path.join(os.path.dirname(path), name))
        if os.path.isfile(os.path.join(root, beside)):
            return beside.replace(os.sep, "/")
    top = name.split("/", 1)[0]
    if top in SCANNED:
        return os.path.normpath(name).replace(os.sep, "/")
    return None


def check_file(root, path):
    found = []
    rules = [r for r in RULES if covers(r[0], path)]
    if not rules:
        return found
    with open(os.path.join(root, path), encoding="latin-1") as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            written = m.group(1)
            target = resolve(root, path, written)
            for _, pattern, why in rules:
                subject = target if pattern[0] != "<" else written
                if subject is not None and re.match(pattern, subject):
                    found.append(f"{path}:{number}: includes {written}: {why}")
    return found


def check_tree(root):
    """Every include of the tree at root that crosses a layer, as report lines."""
    violations = []
    for top in SCANNED:
        for folder, dirs, files in os.walk(os.path.join(root, top)):
            dirs.sort()
            for name in sorted(files):
                if name.endswith(SUFFIXES):
                    path = os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")
                    violations += check_file(root, path)
    return violations


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                           os.path.join(os.path.dirname(__file__), ".."))
    violations = check_tree(root)
    for v in violations:
        print(v)
    if violations:
        print(f"{len(violations)} include(s) cross a layer", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
