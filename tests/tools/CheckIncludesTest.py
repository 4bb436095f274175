#!/usr/bin/env python3
"""The include-edge check over small source trees made here: each rule's
violation is reported as file:line and fails the run; allowed edges pass."""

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


def check(files):
    """The report lines for a tree (path -> text)."""
    with tempfile.TemporaryDirectory() as root:
        write_tree(root, files)
        return check_includes.check_tree(root)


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
            ("game/match/F.cpp", '#include "game/data/MatchInfo.h"', False),
            ("game/world/F.cpp", '#include "game/ui/Layout.h"', False),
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
            done = subprocess.run([sys.executable, SCRIPT, root], capture_output=True, text=True)
            self.assertEqual(done.returncode, 1)
            self.assertEqual(sorted(where(done.stdout.splitlines())),
                             ["Core/a/B.cpp:1", "Core/a/B.cpp:3", "platform/gpu/C.h:2"])
            os.remove(os.path.join(root, "Core/a/B.cpp"))
            os.remove(os.path.join(root, "platform/gpu/C.h"))
            done = subprocess.run([sys.executable, SCRIPT, root], capture_output=True, text=True)
            self.assertEqual((done.returncode, done.stdout), (0, ""))


if __name__ == "__main__":
    unittest.main()
