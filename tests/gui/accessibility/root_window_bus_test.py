#!/usr/bin/python3
"""The program found on the accessibility bus that the display names.

    root_window_bus_test.py PROGRAM

Runs on a display and a session bus of its own (with_xvfb.sh, and
dbus-run-session). Once the accessibility bus runs, its launcher names it on
the display's root window; a program started without a session bus (from a
terminal of another user's, say) is read there all the same: found on the
bus, silent, with no process started and one thread. Where the name is stale
or there is no bus at all, the process tests show the program does without.
"""

import os
import subprocess
import sys
import tempfile
import unittest

import gi

gi.require_version('Atspi', '2.0')
from gi.repository import Atspi  # noqa: E402

# The shared module beside this file is imported without leaving compiled
# bytecode in the source tree.
sys.dont_write_bytecode = True
import bus_waiting  # noqa: E402
from bus_waiting import program_environment  # noqa: E402

PROGRAM = sys.argv.pop(1) if len(sys.argv) > 1 else None
TIMEOUT = 30  # seconds for anything awaited; a normal wait is a fraction of one


class OnTheRootWindowsBus(unittest.TestCase):

    def test_a_program_without_a_session_bus_is_read_on_the_bus_the_display_names(self):
        desktop = Atspi.get_desktop(0)  # the accessibility bus started, and named on the root window
        named = subprocess.run(['xprop', '-root', 'AT_SPI_BUS'], capture_output=True, text=True, check=True)
        self.assertIn('unix:', named.stdout, 'the bus named on the root window')
        environment = program_environment()
        del environment['DBUS_SESSION_BUS_ADDRESS']
        with tempfile.TemporaryFile() as error:
            program = subprocess.Popen([PROGRAM], stderr=error, env=environment)
            try:
                def found():
                    return any(app is not None and app.get_process_id() == program.pid
                               for app in (desktop.get_child_at_index(i) for i in range(desktop.get_child_count())))
                bus_waiting.wait_until(found, 'the program on the accessibility bus', TIMEOUT)
                with open(f'/proc/{program.pid}/task/{program.pid}/children') as children:
                    self.assertEqual(children.read(), '', 'processes started')
                self.assertEqual(len(os.listdir(f'/proc/{program.pid}/task')), 1, 'threads')
            finally:
                program.kill()
                program.wait()
            error.seek(0)
            self.assertEqual(error.read().decode(errors='replace'), '')


if __name__ == '__main__':
    if PROGRAM is None:
        sys.exit('usage: root_window_bus_test.py PROGRAM')
    unittest.main()
