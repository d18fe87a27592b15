#!/usr/bin/python3
"""What Orca, a real screen reader, speaks along a blind user's path.

    orca_test.py PROGRAM [ORCA]

Runs on a display and a session bus of its own (with_xvfb.sh under a window
manager, and dbus-run-session). Orca needs no audio device: it writes every
line it speaks to its debug file, which this reads as it grows. The path:
hear the window and Run, Tab to the field of a and type it (each key
echoed), Tab to b and type one too large, Tab to the picture (described as
blank) and on to Run and press Space, hear the failure message, and dismiss
it with Enter, which ends the program with status 1; and, with a = 3.7 and
b = 2, Shift+Tab from a to the picture during the run, twice, hearing it
described each time as the run then stands. Each step waits for the lines it expects, never a fixed time; on a
failure the lines heard so far are printed.
"""

import os
import re
import shutil
import signal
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
ORCA = sys.argv.pop(1) if len(sys.argv) > 1 else 'orca'
TIMEOUT = 60  # seconds for anything awaited; Orca starts in a few
XK_TAB = 0xff09
XK_SPACE = 0x20
XK_RETURN = 0xff0d
SHIFT_MASK = 1

# The picture during a run with a = 3.7 and b = 2, as Orca speaks it: each
# half's count of colours and its largest shares by colour name.
SHARES = r'\d+ colours, [a-z ]+ \d+ %(, [a-z ]+ \d+ %)*\.'
MOST_LOOKS = 20
DESCRIBED_RUN = r'^Lower half, a = 3\.7: ' + SHARES + r' Upper half, b = 2: ' + SHARES + '$'

# "SPEECH OUTPUT: 'Run push button.'{'established': False}": the text
# between the quotes before the voice's settings, over several lines if it
# has them.
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*?)' ?\{'established", re.DOTALL)


def in_one_wording(line):
    """A spoken line in the words of Debian 12's Orca (43): Debian 13's (47)
    says "button" where 43 says "push button", and logs a typed full stop as
    "." where 43 logs "dot"."""
    if line == '.':
        return 'dot'
    return re.sub(r'(?<!push) button\b', ' push button', line)


def wait_until(condition, what, timeout=TIMEOUT):
    bus_waiting.wait_until(condition, what, timeout)


def press(keysym):
    Atspi.generate_keyboard_event(keysym, None, Atspi.KeySynthType.SYM)


def press_with_shift(keysym):
    Atspi.generate_keyboard_event(SHIFT_MASK, None, Atspi.KeySynthType.LOCKMODIFIERS)
    press(keysym)
    Atspi.generate_keyboard_event(SHIFT_MASK, None, Atspi.KeySynthType.UNLOCKMODIFIERS)


class OrcaSpeaks(unittest.TestCase):

    def setUp(self):
        self.home = tempfile.mkdtemp(prefix='pelmor-orca-')
        # Orca's debug file is a terminal of this test's: Orca writes a file by
        # blocks, which may hold the last spoken line back for as long as it
        # says nothing more, and a terminal by lines. What it writes is read
        # as it comes, at every turn of a wait, so that it never waits on a
        # full terminal.
        self.terminal, self.debug_end = os.openpty()
        os.set_blocking(self.terminal, False)
        self.log = b''
        self.program = None
        self.heard = 0  # spoken lines already matched
        # Orca's settings, caches and sockets in a home of its own (without a
        # runtime folder its speech client never gets going).
        runtime = os.path.join(self.home, 'runtime')
        os.mkdir(runtime, 0o700)
        environment = dict(os.environ, HOME=self.home, XDG_CONFIG_HOME=os.path.join(self.home, 'config'),
                           XDG_DATA_HOME=os.path.join(self.home, 'data'),
                           XDG_CACHE_HOME=os.path.join(self.home, 'cache'), XDG_RUNTIME_DIR=runtime)
        self.orca = subprocess.Popen([ORCA, f'--debug-file={os.ttyname(self.debug_end)}'], env=environment,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # The program is started as a user would, once the screen reader is on.
        self.hear('Screen reader on.')
        self.program = subprocess.Popen([PROGRAM], stderr=subprocess.DEVNULL, env=program_environment())

    def tearDown(self):
        for process in (self.program, self.orca):
            if process is not None and process.poll() is None:
                process.send_signal(signal.SIGTERM)
                try:
                    process.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        os.close(self.terminal)
        os.close(self.debug_end)
        shutil.rmtree(self.home, ignore_errors=True)

    def spoken(self):
        while True:
            try:
                more = os.read(self.terminal, 65536)
            except BlockingIOError:
                break
            if not more:
                break
            self.log += more
        return [in_one_wording(line)
                for line in SPOKEN.findall(self.log.decode('utf-8', errors='replace').replace('\r\n', '\n'))]

    def hear(self, *expected):
        """Waits until the lines spoken since the last step hold each of the
        expected texts, in this order, each at the start of a line or right
        after the text before it on the same line (Orca 47 says an object's
        description on the line of its name, Orca 43 on a line of its own)."""
        def heard():
            lines = self.spoken()[self.heard:]
            at = 0
            rest = None  # what the line says after the last text found
            for text in expected:
                if rest is not None and rest.lstrip(' .,').startswith(text):
                    rest = rest.lstrip(' .,')[len(text):]
                    continue
                while at < len(lines) and not lines[at].startswith(text):
                    at += 1
                if at == len(lines):
                    return False
                rest = lines[at][len(text):]
                at += 1
            self.heard += at
            return True
        try:
            wait_until(heard, f'Orca speaking {expected}')
        except AssertionError:
            print('Orca spoke:', *self.spoken(), sep='\n  ', file=sys.stderr)
            raise

    def last_spoken(self, start):
        """The last spoken text that begins with start, at a line's start or within it."""
        return [line[line.index(start):] for line in self.spoken() if start in line][-1]

    def test_the_controls_typing_and_a_failure_are_spoken(self):
        self.hear('Form1 frame', 'Run push button')
        press(XK_TAB)
        self.hear('Parameter a ? (=< 3.8)  entry')
        Atspi.generate_keyboard_event(0, '3.7', Atspi.KeySynthType.STRING)
        self.hear('3', 'dot', '7')
        press(XK_TAB)
        self.hear('Parameter b ? entry')
        Atspi.generate_keyboard_event(0, '1e39', Atspi.KeySynthType.STRING)
        self.hear('1', 'e', '3', '9')
        press(XK_TAB)
        self.hear('Picture image', 'Blank')
        press(XK_TAB)
        self.hear('Run push button')
        press(XK_SPACE)
        # The message's title and role, its whole text, and the focus on Close.
        self.hear('alert Pelmor', 'The run stopped.', 'Close push button')
        message = [line for line in self.spoken() if line.startswith('The run stopped.')]
        self.assertIn('Parameters: a = 3.7, b = +infinity.', message[-1])
        press(XK_RETURN)
        try:
            status = self.program.wait(timeout=TIMEOUT)
        except subprocess.TimeoutExpired:
            self.fail('the program did not end once the message was dismissed')
        self.assertEqual(status, 1)
        print('Orca spoke:', *self.spoken(), sep='\n  ')

    def test_the_picture_is_described_when_tabbed_to_during_a_run(self):
        self.hear('Form1 frame', 'Run push button')
        press(XK_TAB)
        self.hear('Parameter a ? (=< 3.8)  entry')
        Atspi.generate_keyboard_event(0, '3.7', Atspi.KeySynthType.STRING)
        self.hear('3', 'dot', '7')
        press(XK_TAB)
        self.hear('Parameter b ? entry')
        Atspi.generate_keyboard_event(0, '2', Atspi.KeySynthType.STRING)
        self.hear('2')
        # Run, pressed from the keyboard, hands the focus to a; Shift+Tab goes
        # back past the disabled Run to the picture.
        press(XK_TAB)
        self.hear('Picture image', 'Blank')
        press(XK_TAB)
        self.hear('Run push button')
        press(XK_SPACE)
        self.hear('Parameter a ? (=< 3.8)  entry')
        press_with_shift(XK_TAB)
        self.hear('Picture image', 'Lower half, a = 3.7: ')
        first = self.last_spoken('Lower half')
        self.assertRegex(first, DESCRIBED_RUN)
        # Tabbed to again, later: it tells what the run has made since (the
        # whole percents of two looks close together may yet agree).
        for _ in range(MOST_LOOKS):
            press(XK_TAB)
            self.hear('Parameter a ? (=< 3.8)  entry')
            press_with_shift(XK_TAB)
            self.hear('Picture image', 'Lower half, a = 3.7: ')
            self.assertRegex(self.last_spoken('Lower half'), DESCRIBED_RUN)
            if self.last_spoken('Lower half') != first:
                break
        else:
            self.fail(f'the same description {MOST_LOOKS} times over: {first!r}')
        print('Orca spoke:', *self.spoken(), sep='\n  ')


if __name__ == '__main__':
    if PROGRAM is None:
        sys.exit('usage: orca_test.py PROGRAM [ORCA]')
    unittest.main()
