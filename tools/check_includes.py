#!/usr/bin/env python3
"""Checks the include edges between the layers of the source tree.

usage: check_includes.py [--bare] [source-root]

Reads every #include line of the sources and headers and prints each one that
reaches a layer its file may not see, as file:line, exiting 1 if there is any.
The layers are platform <- Core <- game <- the programs, tools and tests. Inside
the game the folders form floors (FLOORS): a file may include its own floor and
the floors below, never one above. The few includes that still run up a floor
are listed one by one in ALLOWED, each with its reason; an entry that no longer
matches an include is reported too, so the list only shrinks. --bare checks
without ALLOWED (for trees other than this one).
"""

import os
import re
import sys

# Folders whose files are checked, and the file kinds read.
SCANNED = ("platform", "Core", "game", "launcher", "tools", "tests", "bench")
SUFFIXES = (".h", ".hpp", ".inl", ".c", ".cc", ".cpp")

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
    ("launcher/", r"(game/(?!common/)|tools/|tests/)", "the launcher sits on the engine and the game's common services"),
    ("tools/", r"tests/", "tools are not built from test code"),
]

# The game's floors, lowest first. Folders on one floor may include each other.
FLOORS = [
    ("common",),
    ("match",),  # entities, ball, clock, state records
    ("characters", "data"),
    ("actions",),
    ("control", "ai", "keeper", "rules"),
    ("presentation", "world"),
    ("ui", "screens", "devtools"),
    ("loop",),  # the match loop: the handler and its lists
    ("shell",),
    ("program",),
]
FLOOR = {folder: n for n, folders in enumerate(FLOORS) for folder in folders}

# Includes that run up a floor and may stay for now: (including file, included
# folder ending in "/" or header, why). An entry covers every such include of
# that file into the folder or of that header.
ALLOWED = [
    ("game/presentation/hud/Hud.cpp", "game/ui/hsd/", "the HUD draws only through the HSD element layer"),
    ("game/presentation/hud/HudCutscene.cpp", "game/ui/hsd/", "the HUD draws only through the HSD element layer"),
    ("game/presentation/hud/HudPanels.cpp", "game/ui/hsd/", "the HUD draws only through the HSD element layer"),
    ("game/presentation/hud/HudReplay.cpp", "game/ui/hsd/", "the HUD draws only through the HSD element layer"),
    ("game/presentation/hud/HudResult.cpp", "game/ui/hsd/", "the HUD draws only through the HSD element layer"),
    ("game/presentation/hud/HudPanels.cpp", "game/ui/layout/", "the landing marker's texture is a UI pack image"),
    ("game/presentation/hud/Hud.cpp", "game/ui/layout/", "the HUD reads the layout file and menu context the layout menus hold"),
    ("game/presentation/hud/Hud.cpp", "game/screens/Dummy.h", "the HUD steps aside for the overlay screen's pages"),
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


def game_folder(path):
    """The game folder a path lies in ("match" for game/match/Ball.h), or None."""
    parts = path.split("/")
    return parts[1] if len(parts) > 2 and parts[0] == "game" else None


def floor_break(path, target):
    """Why path may not include target by the floors, or None when it may."""
    mine, theirs = game_folder(path), game_folder(target)
    if mine is None or theirs is None or mine == theirs:
        return None
    for folder in (mine, theirs):
        if folder not in FLOOR:
            return f"game/{folder} has no floor"
    if FLOOR[theirs] <= FLOOR[mine]:
        return None
    return f"game/{mine} (floor {FLOOR[mine]}) may not include game/{theirs} (floor {FLOOR[theirs]})"


def allowed_by(allowed, path, target):
    """The index of the allow-list entry that covers the include, or None."""
    for i, (file, what, _) in enumerate(allowed):
        if file == path and (target == what or (what.endswith("/") and target.startswith(what))):
            return i
    return None


def check_file(root, path, allowed=(), used=None):
    found = []
    rules = [r for r in RULES if covers(r[0], path)]
    floors = game_folder(path) is not None
    if not rules and not floors:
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
            why = floor_break(path, target) if floors and target is not None else None
            if why is None:
                continue
            entry = allowed_by(allowed, path, target)
            if entry is None:
                found.append(f"{path}:{number}: includes {written}: {why}")
            elif used is not None:
                used.add(entry)
    return found


def check_tree(root, allowed=()):
    """Every include of the tree at root that crosses a layer or runs up a
    floor without an allow-list entry, then every allow-list entry that covers
    no include, as report lines."""
    violations = []
    used = set()
    for top in SCANNED:
        for folder, dirs, files in os.walk(os.path.join(root, top)):
            dirs.sort()
            for name in sorted(files):
                if name.endswith(SUFFIXES):
                    path = os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")
                    violations += check_file(root, path, allowed, used)
    for i, (file, what, why) in enumerate(allowed):
        if i not in used:
            violations.append(f"{file}: allow-list entry for {what} matches no include that runs up a floor"
                              f" (remove it): {why}")
    return violations


def main():
    args = sys.argv[1:]
    bare = "--bare" in args
    args = [a for a in args if a != "--bare"]
    root = os.path.abspath(args[0] if args else os.path.join(os.path.dirname(__file__), ".."))
    violations = check_tree(root, () if bare else ALLOWED)
    for v in violations:
        print(v)
    if violations:
        print(f"{len(violations)} include problem(s): an edge across a layer or up a floor, or a stale"
              " allow-list entry", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
