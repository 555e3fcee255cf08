#!/usr/bin/env python3
"""The layer check on small firmware trees of its own: it passes a tree whose includes run
down its layers and catches each kind of fault, naming the file and the line."""

import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools",
                     "check_layers.py")

LAYERS = """\
# lowest first
kernel   device.h */*_record.h
config   config/*
clock    clock/*
wiring   wiring/*
"""

WIRING_HEADER = """\
// The top.
//   config/store.cpp -> clock/clock.h: the store reloads the clock.
"""


class LayerCheck(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.root = self.tmp.name
        self.write("layers.txt", LAYERS)
        self.write("device.h", '#include "clock/clock_record.h"\n')
        self.write("clock/clock_record.h", "struct ClockRecord {};\n")
        self.write("config/store.h", "void StoreCheck();\n")
        self.write("config/store.cpp", '#include "config/store.h"\n#include "device.h"\n')
        self.write("clock/clock.h", "void ClockTask();\n")
        self.write("clock/clock.cpp", '#include "clock/clock.h"\n#include "config/store.h"\n')
        self.write("wiring/wiring.cpp", "// The top.\n#include \"clock/clock.h\"\n")

    def tearDown(self):
        self.tmp.cleanup()

    def write(self, rel, text):
        path = os.path.join(self.root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)

    def run_check(self):
        done = subprocess.run([sys.executable, CHECK, self.root], capture_output=True,
                              text=True, check=False)
        return done.returncode, done.stdout + done.stderr

    def test_a_tree_whose_includes_run_down_passes(self):
        status, output = self.run_check()
        self.assertEqual(status, 0, output)

    def test_an_include_of_a_higher_layer_fails_naming_file_and_line(self):
        self.write("config/store.cpp",
                   '#include "config/store.h"\n#include "device.h"\n#include "clock/clock.h"\n')
        status, output = self.run_check()
        self.assertEqual(status, 1, output)
        self.assertIn("firmware/config/store.cpp:3: includes clock/clock.h", output)
        self.assertIn("layer 'clock' lies above layer 'config'", output)

    def test_an_upward_include_listed_at_the_top_of_the_wiring_passes(self):
        self.write("config/store.cpp",
                   '#include "config/store.h"\n#include "device.h"\n#include "clock/clock.h"\n')
        self.write("wiring/wiring.cpp", WIRING_HEADER + '#include "clock/clock.h"\n')
        status, output = self.run_check()
        self.assertEqual(status, 0, output)

    def test_a_listed_include_that_no_longer_exists_fails(self):
        self.write("wiring/wiring.cpp", WIRING_HEADER + '#include "clock/clock.h"\n')
        status, output = self.run_check()
        self.assertEqual(status, 1, output)
        self.assertIn("lists config/store.cpp -> clock/clock.h, but no such upward include",
                      output)

    def test_a_file_in_no_layer_fails(self):
        self.write("display/refresh.cpp", '#include "device.h"\n')
        status, output = self.run_check()
        self.assertEqual(status, 1, output)
        self.assertIn("firmware/display/refresh.cpp: in no layer", output)

    def test_a_cycle_within_one_layer_fails(self):
        self.write("clock/calendar.h", '#include "clock/clock.h"\n')
        self.write("clock/clock.h", '#include "clock/calendar.h"\nvoid ClockTask();\n')
        status, output = self.run_check()
        self.assertEqual(status, 1, output)
        self.assertIn("cycle that no listed include explains: clock/calendar, clock/clock",
                      output)

    def test_a_missing_layer_file_is_reported_as_unreadable(self):
        os.remove(os.path.join(self.root, "layers.txt"))
        status, output = self.run_check()
        self.assertEqual(status, 2, output)
        self.assertIn("layers.txt", output)


if __name__ == "__main__":
    unittest.main()
