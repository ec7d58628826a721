#!/usr/bin/env python3
"""scripts/start.sh in a stand-in checkout: stub deps.sh, cmake and program.

The program resolves a relative name against the folder it was started in,
so the stub program records that folder and its arguments; a game's path
typed in the caller's folder must name the caller's file, not one of the
same name in the checkout. The stub cmake records the build's job count.
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

START = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(__file__), "..", "..", "scripts", "start.sh")

STUB_PROGRAM = """#!/usr/bin/env python3
import json, os, sys
with open(os.environ["STUB_LOG"], "w") as f:
    json.dump({"cwd": os.getcwd(), "args": sys.argv[1:]}, f)
"""
STUB_CMAKE = """#!/bin/sh
echo "$*" >> "$CMAKE_LOG"
"""


def write(path, text, mode=0o644):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)
    os.chmod(path, mode)


class StartScript(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp()
        self.checkout = os.path.join(self.tmp, "checkout")
        with open(START) as f:
            write(os.path.join(self.checkout, "scripts", "start.sh"), f.read(), 0o755)
        write(os.path.join(self.checkout, "scripts", "deps.sh"), "#!/bin/sh\n", 0o755)
        write(os.path.join(self.checkout, "build", "release", "app", "velmora"), STUB_PROGRAM, 0o755)
        write(os.path.join(self.tmp, "bin", "cmake"), STUB_CMAKE, 0o755)
        # The same relative name in both folders, with different games.
        write(os.path.join(self.checkout, "games", "mine.sgf"), "checkout's game")
        self.caller = os.path.join(self.tmp, "caller")
        write(os.path.join(self.caller, "games", "mine.sgf"), "caller's game")

    def tearDown(self):
        shutil.rmtree(self.tmp)

    def start(self, args, **env):
        run_env = dict(os.environ, PATH=os.path.join(self.tmp, "bin") + os.pathsep + os.environ["PATH"],
                       STUB_LOG=os.path.join(self.tmp, "program.json"),
                       CMAKE_LOG=os.path.join(self.tmp, "cmake.log"))
        run_env.pop("BUILD_JOBS", None)
        run_env.pop("JOBS", None)
        run_env.update(env)
        subprocess.run([os.path.join(self.checkout, "scripts", "start.sh")] + args, cwd=self.caller,
                       env=run_env, check=True, capture_output=True)
        with open(run_env["STUB_LOG"]) as f:
            seen = json.load(f)
        with open(run_env["CMAKE_LOG"]) as f:
            builds = [line.split() for line in f if "--build" in line]
        return seen, builds

    def test_paths_are_the_callers(self):
        for args, paths in [
            (["games/mine.sgf"], {0: "games/mine.sgf"}),
            (["games/mine.sgf", "-p", "out.ps"], {0: "games/mine.sgf", 2: "out.ps"}),
        ]:
            with self.subTest(args=args):
                seen, _ = self.start(args)
                self.assertEqual(len(seen["args"]), len(args))
                for i, typed in paths.items():
                    resolved = os.path.realpath(os.path.join(seen["cwd"], seen["args"][i]))
                    self.assertEqual(resolved, os.path.realpath(os.path.join(self.caller, typed)))
                with open(os.path.join(seen["cwd"], seen["args"][0])) as f:
                    self.assertEqual(f.read(), "caller's game")

    def test_build_jobs_are_honoured(self):
        for env, jobs in [({"BUILD_JOBS": "3"}, "3"), ({"JOBS": "2"}, "2"),
                          ({}, subprocess.run(["nproc"], capture_output=True, text=True, check=True).stdout.strip())]:
            with self.subTest(env=env):
                if os.path.exists(os.path.join(self.tmp, "cmake.log")):
                    os.remove(os.path.join(self.tmp, "cmake.log"))
                _, builds = self.start([], **env)
                self.assertEqual(len(builds), 1)
                build = builds[0]
                self.assertEqual(build[build.index("-j") + 1], jobs)


if __name__ == "__main__":
    unittest.main()
