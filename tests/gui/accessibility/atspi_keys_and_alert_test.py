#!/usr/bin/python3
"""What a screen reader hears of keys and of the failure message, through AT-SPI.

    atspi_keys_and_alert_test.py PROGRAM

Runs on a display and a session bus of its own (with_xvfb.sh, under a window
manager that makes the window active, and dbus-run-session), as
atspi_test.py does. A screen reader echoes each key from the key events that
the program offers to its key listeners before handling them: each must carry
the character the key types, whatever its kind (a letter, a capital,
punctuation, a space, a letter beyond ASCII, a character beyond the Basic
Multilingual Plane), or the key's name where it types none. And the failure
message is read as an alert that holds the user: modal. Each step waits for
what it checks, never a fixed time.
"""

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
from bus_waiting import children, program_environment, states  # noqa: E402

PROGRAM = sys.argv.pop(1) if len(sys.argv) > 1 else None
TIMEOUT = 30  # seconds for anything awaited; a normal wait is a fraction of one

R = Atspi.Role
S = Atspi.StateType
XK_TAB = 0xff09
XK_BACKSPACE = 0xff08
XK_LEFT = 0xff51
SHIFT_MASK = 1

# Keys typed by their text, each with what its key events must carry.
TYPED = ['a', 'Z', '7', '.', ',', '-', ' ', 'é', '−', '\U0001F600']
# Keys pressed by their keysym, which type no character: their names.
NAMED = [(XK_BACKSPACE, 'BackSpace'), (XK_LEFT, 'Left')]


def keysym_of(character):
    """The keysym that types a character: its code point in Latin-1, and
    beyond it the code point plus 0x1000000."""
    code = ord(character)
    return code if code <= 0xff else 0x1000000 + code




def wait_until(condition, what):
    bus_waiting.wait_until(condition, what, TIMEOUT)


class KeysAndAlert(unittest.TestCase):

    def setUp(self):
        self.error = tempfile.TemporaryFile()
        self.program = subprocess.Popen([PROGRAM], stderr=self.error, env=program_environment())
        self.app = None

        def found():
            for app in children(Atspi.get_desktop(0)):
                if app is not None and app.get_process_id() == self.program.pid:
                    self.app = app
                    return self.frame() is not None
            return False
        wait_until(found, 'the program on the accessibility bus')
        run = self.control(R.PUSH_BUTTON, 'Run')
        wait_until(lambda: S.ACTIVE in states(self.frame()) and S.FOCUSED in states(run),
                   'the window active with the focus on Run')

    def tearDown(self):
        if self.program.poll() is None:
            self.program.kill()
            self.program.wait()
        self.error.close()

    def frame(self):
        return bus_waiting.frame_of(self.app)

    def control(self, role, name):
        return bus_waiting.control_in(self.frame(), role, name)

    def focus_field(self, name, tabs):
        for _ in range(tabs):
            Atspi.generate_keyboard_event(XK_TAB, None, Atspi.KeySynthType.SYM)
        wait_until(lambda: S.FOCUSED in states(self.control(R.ENTRY, name)), f'the focus on {name!r}')

    def test_every_kind_of_key_reaches_the_key_listeners_by_its_character(self):
        heard = []

        def on_key(event):
            heard.append((event.type, event.id, event.event_string, event.is_text))
            return False
        kinds = (1 << Atspi.EventType.KEY_PRESSED_EVENT) | (1 << Atspi.EventType.KEY_RELEASED_EVENT)
        # One listener without and one with Shift, which the capital is typed
        # with.
        listeners = {modifiers: Atspi.DeviceListener.new(on_key) for modifiers in (0, SHIFT_MASK)}
        # (The registration answers false even where it works: what is heard
        # tells.)
        for modifiers, listener in listeners.items():
            Atspi.register_keystroke_listener(listener, None, modifiers, kinds, Atspi.KeyListenerSyncType.SYNCHRONOUS)
        try:
            self.focus_field('Parameter a ? (=< 3.8) ', 1)

            def expect_key(send, keysym, told, text):
                mark = len(heard)
                send()

                def of_the_key(kind):
                    return [(string, is_text) for event_kind, event_keysym, string, is_text in heard[mark:]
                            if event_kind == kind and event_keysym == keysym]
                wait_until(lambda: of_the_key(Atspi.EventType.KEY_RELEASED_EVENT) or self.program.poll() is not None,
                           f'the key of {told!r} released')
                pressed = of_the_key(Atspi.EventType.KEY_PRESSED_EVENT)
                released = of_the_key(Atspi.EventType.KEY_RELEASED_EVENT)
                if self.program.poll() is not None:
                    self.error.seek(0)
                    self.fail(f'the program ended with {self.program.returncode} at the key of {told!r}; '
                              f'its standard error: {self.error.read().decode(errors="replace")!r}')
                self.assertEqual([string for string, _ in pressed], [told], 'pressed')
                self.assertEqual([string for string, _ in released], [told], 'released')
                if text:  # (the bridge takes a name for text too: it looks at its first letter)
                    self.assertEqual(pressed, [(told, True)])

            for character in TYPED:
                if self.program.poll() is not None:
                    break
                with self.subTest(key=character):
                    expect_key(lambda: Atspi.generate_keyboard_event(0, character, Atspi.KeySynthType.STRING),
                               keysym_of(character), character, True)
            for keysym, name in NAMED:
                if self.program.poll() is not None:
                    break
                with self.subTest(key=name):
                    expect_key(lambda: Atspi.generate_keyboard_event(keysym, None, Atspi.KeySynthType.SYM),
                               keysym, name, False)
        finally:
            for modifiers, listener in listeners.items():
                Atspi.deregister_keystroke_listener(listener, None, modifiers, kinds)
        self.assertIsNone(self.program.poll(), 'the program ended')

    def test_the_failure_message_is_a_modal_alert(self):
        self.focus_field('Parameter b ?', 2)
        entry_b = self.control(R.ENTRY, 'Parameter b ?')
        Atspi.generate_keyboard_event(0, '1e39', Atspi.KeySynthType.STRING)  # too large: the run fails
        wait_until(lambda: Atspi.Text.get_text(entry_b, 0, -1) == '1e39', 'b typed')
        self.assertTrue(Atspi.Action.do_action(self.control(R.PUSH_BUTTON, 'Run'), 0))

        def message():
            for child in children(self.app):
                if child.get_role() in (R.ALERT, R.DIALOG):
                    return child
            return None
        wait_until(lambda: message() is not None and S.ACTIVE in states(message()), 'the failure message, active')
        self.assertEqual(message().get_role(), R.ALERT)
        self.assertIn(S.MODAL, states(message()))
        # The main window, held by it, is not.
        self.assertNotIn(S.MODAL, states(self.frame()))


if __name__ == '__main__':
    if PROGRAM is None:
        sys.exit('usage: atspi_keys_and_alert_test.py PROGRAM')
    unittest.main()
