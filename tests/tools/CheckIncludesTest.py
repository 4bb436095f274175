#!/usr/bin/env python3
"""The include-edge check over small source trees made here: each rule's
violation is reported as file:line and fails the run; allowed edges pass. The
game's floors: an include up a floor fails unless the allow-list names it, and
an allow-list entry that covers nothing is reported."""

import importlib.util
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "check_includes.py")
_spec = importlib.util.spec_from_file_location("check_includes", SCRIPT)
check_includes = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(check_includes)


def write_tree(root, files):
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as f:
            f.write(text)


def check(files, allowed=()):
    """The report lines for a tree (path -> text)."""
    with tempfile.TemporaryDirectory() as root:
        write_tree(root, files)
        return check_includes.check_tree(root, allowed)


def where(lines):
    return [line.split(": ")[0] for line in lines]


class CheckIncludesTest(unittest.TestCase):
    def test_each_rule_reports_its_edge(self):
        cases = [
            # (file, include line, reported)
            ("platform/os/A.cpp", '#include "Core/system/Heap.h"', True),
            ("platform/os/A.cpp", '#include "platform/os/OsClock.h"', False),
            ("Core/a/B.cpp", '#include "game/match/Ball.h"', True),
            ("Core/a/B.cpp", "#include <SDL.h>", True),
            ("Core/a/B.cpp", "#include <SDL2/SDL_video.h>", True),
            ("Core/a/B.cpp", "#  include <dlfcn.h>", True),
            ("Core/a/B.cpp", "#include <sys/stat.h>", True),
            ("Core/a/B.cpp", "#include <unistd.h>", True),
            ("Core/a/B.cpp", "#include <pthread.h>", True),
            ("Core/a/B.cpp", "#include <cstdio>", False),
            ("Core/a/B.cpp", '#include "platform/os/OsClock.h"', False),
            ("Core/a/B.cpp", '#include "platform/os/sdl/OsWindowSdl.h"', True),
            ("Core/a/B.cpp", '#include "platform/gpu/gl/GpuGl.h"', True),
            ("game/ui/C.cpp", '#include "platform/os/OsClock.h"', True),
            ("game/shell/C.cpp", '#include "platform/os/OsWindow.h"', False),
            ("game/shell/C.cpp", '#include "platform/gpu/GpuDevice.h"', True),
            ("game/common/D.cpp", '#include "game/ui/frontend/ScriptHost.h"', True),
            ("game/common/D.cpp", '#include "game/common/Tweak.h"', False),
            ("game/devtools/E.cpp", '#include "game/shell/Main.h"', True),
            ("game/program/E.cpp", '#include "game/shell/Main.h"', False),
            ("game/match/F.cpp", '#include "game/screens/TeamMgmt.h"', True),
            ("game/keeper/F.cpp", '#include "game/ui/menu/PadMap.h"', True),
            ("game/match/F.cpp", '#include "game/data/MatchInfo.h"', True),
            ("game/world/F.cpp", '#include "game/ui/layout/Layout.h"', True),
            ("tools/bigpack/G.cpp", '#include "tests/support/BigWriter.h"', True),
            ("tools/bigpack/G.cpp", '#include "tools/common/BigWriter.h"', False),
            ("tests/Core/H.cpp", '#include "game/shell/Main.h"', False),
            ("launcher/I.cpp", '#include "game/common/FeString.h"', False),
            ("launcher/I.cpp", '#include "game/ui/frontend/FrontEnd.h"', True),
            ("launcher/I.cpp", '#include "tools/common/BigWriter.h"', True),
            ("launcher/I.cpp", '#include "Core/file/BigFile.h"', False),
        ]
        for path, line, reported in cases:
            with self.subTest(path=path, line=line):
                out = check({path: "// a module\n" + line + "\n"})
                self.assertEqual(where(out), [path + ":2"] if reported else [], out)

    def test_game_folders_include_only_their_floor_and_below(self):
        cases = [
            # (file, include line, reported)
            ("game/match/A.cpp", '#include "game/common/Tweak.h"', False),
            ("game/match/A.cpp", '#include "game/actions/Run.h"', True),
            ("game/characters/A.cpp", '#include "game/data/Formation.h"', False),  # same floor
            ("game/data/A.cpp", '#include "game/characters/Man.h"', False),
            ("game/actions/A.cpp", '#include "game/control/PadSlot.h"', True),
            ("game/keeper/A.cpp", '#include "game/rules/Offside.h"', False),
            ("game/rules/A.cpp", '#include "game/world/camera/View.h"', True),
            ("game/world/screen/A.cpp", '#include "game/presentation/Hud.h"', False),
            ("game/world/screen/A.cpp", '#include "game/screens/TeamMgmt.h"', True),
            ("game/devtools/A.cpp", '#include "game/ui/menu/Menu.h"', False),
            ("game/devtools/A.cpp", '#include "game/loop/Handler.h"', True),
            ("game/loop/A.cpp", '#include "game/devtools/GKTestBed.h"', False),
            ("game/loop/A.cpp", '#include "game/shell/StateRender.h"', True),
            ("game/shell/A.cpp", '#include "game/loop/Handler.h"', False),
            ("game/shell/A.cpp", '#include "game/program/Main.h"', True),
            ("game/newfolder/A.cpp", '#include "game/common/Tweak.h"', True),  # a folder needs a floor
            ("tests/game/match/A.cpp", '#include "game/shell/Main.h"', False),
            ("bench/A.cpp", '#include "game/loop/Handler.h"', False),
        ]
        for path, line, reported in cases:
            with self.subTest(path=path, line=line):
                out = check({path: "// a module\n" + line + "\n"})
                self.assertEqual(where(out), [path + ":2"] if reported else [], out)
                if reported:
                    self.assertIn("floor", out[0])

    def test_an_allowed_upward_include_passes_and_only_that_one(self):
        tree = {
            "game/match/Clock.cpp": '#include "game/rules/Hook.h"\n#include "game/rules/Other.h"\n'
                                    '#include "game/ui/Menu.h"\n',
            "game/match/Ball.cpp": '#include "game/rules/Hook.h"\n',
        }
        by_header = [("game/match/Clock.cpp", "game/rules/Hook.h", "the hook's installer")]
        self.assertEqual(where(check(tree, by_header)),
                         ["game/match/Ball.cpp:1", "game/match/Clock.cpp:2", "game/match/Clock.cpp:3"])
        by_folder = [("game/match/Clock.cpp", "game/rules/", "pending: moves down")]
        self.assertEqual(where(check(tree, by_folder)), ["game/match/Ball.cpp:1", "game/match/Clock.cpp:3"])

    def test_a_stale_allow_list_entry_is_reported(self):
        tree = {"game/match/Clock.cpp": '#include "game/common/Tweak.h"\n#include "game/rules/Hook.h"\n'}
        allowed = [
            ("game/match/Clock.cpp", "game/rules/", "pending: moves down"),
            # The include is gone, or never ran up a floor, or the file is gone.
            ("game/match/Clock.cpp", "game/ui/", "pending: gone"),
            ("game/match/Clock.cpp", "game/common/Tweak.h", "same floor or below"),
            ("game/match/Gone.cpp", "game/rules/", "pending: file removed"),
        ]
        out = check(tree, allowed)
        self.assertEqual(len(out), 3, out)
        for line, entry in zip(out, allowed[1:]):
            self.assertTrue(line.startswith(entry[0] + ": allow-list entry for " + entry[1]), line)
            self.assertIn("matches no include", line)

    def test_a_quoted_name_is_found_beside_its_file_first(self):
        # "../shell/Main.h" from game/world reaches the shell; "Local.h" beside
        # a platform file is the platform's own.
        out = check({
            "game/shell/Main.h": "",
            "game/world/StateRender.cpp": '#include "../shell/Main.h"\n',
            "platform/os/Local.h": "",
            "platform/os/A.cpp": '#include "Local.h"\n',
        })
        self.assertEqual(where(out), ["game/world/StateRender.cpp:1"])

    def test_the_program_lists_every_violation_and_fails(self):
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, {
                "Core/a/B.cpp": "#include <SDL.h>\n#include <cstring>\n#include <unistd.h>\n",
                "platform/gpu/C.h": '#pragma once\n#include "game/match/Ball.h"\n',
            })
            done = subprocess.run([sys.executable, SCRIPT, "--bare", root], capture_output=True, text=True)
            self.assertEqual(done.returncode, 1)
            self.assertEqual(sorted(where(done.stdout.splitlines())),
                             ["Core/a/B.cpp:1", "Core/a/B.cpp:3", "platform/gpu/C.h:2"])
            os.remove(os.path.join(root, "Core/a/B.cpp"))
            os.remove(os.path.join(root, "platform/gpu/C.h"))
            done = subprocess.run([sys.executable, SCRIPT, "--bare", root], capture_output=True, text=True)
            self.assertEqual((done.returncode, done.stdout), (0, ""))


if __name__ == "__main__":
    unittest.main()
