#!/usr/bin/python3
"""The program read and driven through AT-SPI, as a screen reader does.

    atspi_test.py PROGRAM

Runs on a display and a session bus of its own (with_xvfb.sh, under a window
manager that makes the window active, and dbus-run-session). It finds the
program's application on the accessibility bus, checks every control's role,
name and states against a table, then takes the path a screen-reader user
takes: Tab to each field, type a and b, Tab to the picture and on to Run,
Run through its action, Restart, then a failing b, the failure message
read, and Close through its action, which ends the program with status 1;
and the picture's description read as a run goes on. It waits for the events a screen reader
hears (focus, text, enabled state, windows), never a fixed time.
"""

import os
import re
import subprocess
import sys
import tempfile
import time
import unittest
import warnings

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

NAME_OF_A = 'Parameter a ? (=< 3.8) '
NAME_OF_B = 'Parameter b ?'

# The picture's description during a run: each half's count of colours and
# its largest shares by colour name.
SHARES = r'\d+ colours?, [a-z ]+ \d+ %(, [a-z ]+ \d+ %)*\.'
HALVES = r'^Lower half, a = {a}: ' + SHARES + r' Upper half, b = {b}: ' + SHARES + '$'

# The main window's children at start-up, in order: role, name, states it has,
# states it has not.
AT_START = [
    (R.IMAGE, 'Picture', {S.FOCUSABLE, S.SHOWING, S.VISIBLE}, {S.FOCUSED}),
    (R.PUSH_BUTTON, 'Run', {S.ENABLED, S.SENSITIVE, S.FOCUSABLE, S.FOCUSED, S.SHOWING}, set()),
    (R.ENTRY, NAME_OF_A, {S.ENABLED, S.EDITABLE, S.SINGLE_LINE, S.FOCUSABLE, S.SHOWING}, {S.FOCUSED}),
    (R.ENTRY, NAME_OF_B, {S.ENABLED, S.EDITABLE, S.SINGLE_LINE, S.FOCUSABLE, S.SHOWING}, {S.FOCUSED}),
    (R.LABEL, NAME_OF_A, {S.SHOWING}, {S.FOCUSABLE}),
    (R.LABEL, NAME_OF_B, {S.SHOWING}, {S.FOCUSABLE}),
    (R.PUSH_BUTTON, 'Quit', {S.FOCUSABLE, S.SHOWING}, {S.ENABLED, S.SENSITIVE}),
    (R.PUSH_BUTTON, 'Restart', {S.FOCUSABLE, S.SHOWING}, {S.ENABLED, S.SENSITIVE}),
]



def describe(accessible):
    return f'{accessible.get_role_name()} {accessible.get_name()!r}'



def text_of(entry):
    return Atspi.Text.get_text(entry, 0, -1)


class Heard:
    """The events a screen reader listens to, as they arrive."""

    KINDS = ['object:state-changed:focused', 'object:state-changed:enabled', 'object:text-changed:insert',
             'object:text-changed:delete', 'object:text-caret-moved', 'object:children-changed:add',
             'window:activate']

    def __init__(self):
        self.events = []
        self._listener = Atspi.EventListener.new(self._heard)
        for kind in self.KINDS:
            self._listener.register(kind)

    def _heard(self, event):
        self.events.append((event.type, event.source, event.detail1, event.any_data))

    def close(self):
        for kind in self.KINDS:
            self._listener.deregister(kind)

    def since(self, mark, kind):
        return [event for event in self.events[mark:] if event[0] == kind]


def wait_until(condition, what):
    bus_waiting.wait_until(condition, what, TIMEOUT)


class ScreenReaderPath(unittest.TestCase):

    def setUp(self):
        self.error = tempfile.TemporaryFile()
        self.program = subprocess.Popen([PROGRAM], stderr=self.error, env=program_environment())
        self.heard = Heard()
        self.app = None

        def found():
            desktop = Atspi.get_desktop(0)
            for app in children(desktop):
                if app is not None and app.get_process_id() == self.program.pid:
                    self.app = app
                    return self.frame() is not None
            return False
        wait_until(found, 'the program on the accessibility bus')

    def tearDown(self):
        self.heard.close()
        if self.program.poll() is None:
            self.program.kill()
            self.program.wait()
        self.error.close()

    def frame(self):
        return bus_waiting.frame_of(self.app)

    def control(self, role, name):
        return bus_waiting.control_in(self.frame(), role, name)

    def wait_for_focus_on(self, role, name, mark):
        def focused():
            return any(event[2] == 1 and event[1].get_role() == role and event[1].get_name() == name
                       for event in self.heard.since(mark, 'object:state-changed:focused'))
        wait_until(focused, f'the focus announced on {role.value_nick} {name!r}')
        self.assertIn(S.FOCUSED, states(self.control(role, name)))

    def press_tab(self):
        Atspi.generate_keyboard_event(XK_TAB, None, Atspi.KeySynthType.SYM)

    def type_text(self, entry, text):
        mark = len(self.heard.events)
        Atspi.generate_keyboard_event(0, text, Atspi.KeySynthType.STRING)
        wait_until(lambda: text_of(entry) == text, f'{text!r} typed into {describe(entry)}')
        inserted = ''.join(event[3] for event in self.heard.since(mark, 'object:text-changed:insert')
                           if event[1].get_name() == entry.get_name())
        wait_until(lambda: ''.join(event[3] for event in self.heard.since(mark, 'object:text-changed:insert')
                                   if event[1].get_name() == entry.get_name()) == text,
                   f'the insertions of {text!r} announced (so far {inserted!r})')
        wait_until(lambda: Atspi.Text.get_caret_offset(entry) == len(text), 'the caret after the text')

    def act(self, button):
        """Presses a button through its action; the call must come back at
        once, even for Run, whose click lasts as long as its run."""
        self.assertIn(S.ENABLED, states(button), describe(button))
        with warnings.catch_warnings():  # the name it has, under an older name
            warnings.simplefilter('ignore', DeprecationWarning)
            self.assertEqual(Atspi.Action.get_action_name(button, 0), 'click')
        begun = time.monotonic()
        self.assertTrue(Atspi.Action.do_action(button, 0))
        self.assertLess(time.monotonic() - begun, 5, f'the action of {describe(button)} returned late')

    def enabled(self, role, name):
        return S.ENABLED in states(self.control(role, name))

    def test_every_control_has_its_role_name_and_states(self):
        self.assertEqual(self.app.get_name(), 'Pelmor')
        frame = self.frame()
        self.assertEqual(frame.get_name(), 'Form1')
        wait_until(lambda: S.ACTIVE in states(frame) and S.FOCUSED in states(self.control(R.PUSH_BUTTON, 'Run')),
                   'the window active with the focus on Run')
        found = children(frame)
        self.assertEqual([(child.get_role(), child.get_name()) for child in found],
                         [(role, name) for role, name, _, _ in AT_START])
        for child, (role, name, present, absent) in zip(found, AT_START):
            with self.subTest(control=name, role=role.value_nick):
                have = states(child)
                self.assertEqual(present - have, set(), 'states missing')
                self.assertEqual(absent & have, set(), 'states it should not have')
        # Each field names the label beside it, and the label names the field.
        for name in (NAME_OF_A, NAME_OF_B):
            entry = self.control(R.ENTRY, name)
            label = self.control(R.LABEL, name)
            relations = {relation.get_relation_type(): relation.get_target(0)
                         for relation in entry.get_relation_set()}
            self.assertIn(Atspi.RelationType.LABELLED_BY, relations)
            self.assertEqual(relations[Atspi.RelationType.LABELLED_BY].get_name(), name)
            self.assertEqual(relations[Atspi.RelationType.LABELLED_BY].get_role(), R.LABEL)
            self.assertEqual([relation.get_relation_type() for relation in label.get_relation_set()],
                             [Atspi.RelationType.LABEL_FOR])
        picture = self.control(R.IMAGE, 'Picture')
        self.assertEqual(Atspi.Image.get_image_description(picture), 'Picture')
        self.assertEqual((Atspi.Image.get_image_size(picture).x, Atspi.Image.get_image_size(picture).y),
                         (401 - 4, 401 - 4))
        self.assertEqual(len(os.listdir(f'/proc/{self.program.pid}/task')), 1, 'one thread')

    def test_type_run_restart_and_a_failure_read_and_dismissed(self):
        frame = self.frame()
        run = self.control(R.PUSH_BUTTON, 'Run')
        wait_until(lambda: S.ACTIVE in states(frame) and S.FOCUSED in states(run), 'the focus on Run')
        entry_a = self.control(R.ENTRY, NAME_OF_A)
        entry_b = self.control(R.ENTRY, NAME_OF_B)

        mark = len(self.heard.events)
        self.press_tab()
        self.wait_for_focus_on(R.ENTRY, NAME_OF_A, mark)
        self.type_text(entry_a, '3.7')
        mark = len(self.heard.events)
        self.press_tab()
        self.wait_for_focus_on(R.ENTRY, NAME_OF_B, mark)
        self.type_text(entry_b, '2')
        # Tab wraps round to the picture, first in tab order, and on to Run
        # (Quit and Restart are disabled).
        mark = len(self.heard.events)
        self.press_tab()
        self.wait_for_focus_on(R.IMAGE, 'Picture', mark)
        mark = len(self.heard.events)
        self.press_tab()
        self.wait_for_focus_on(R.PUSH_BUTTON, 'Run', mark)

        # Run, which disables itself: the focus goes on to the field of a.
        mark = len(self.heard.events)
        self.act(run)
        wait_until(lambda: any(event[2] == 0 and event[1].get_name() == 'Run'
                               for event in self.heard.since(mark, 'object:state-changed:enabled')),
                   'Run announced disabled')
        self.wait_for_focus_on(R.ENTRY, NAME_OF_A, mark)
        wait_until(lambda: self.enabled(R.PUSH_BUTTON, 'Quit') and self.enabled(R.PUSH_BUTTON, 'Restart'),
                   'Quit and Restart enabled once the run is filled')
        self.assertEqual(len(os.listdir(f'/proc/{self.program.pid}/task')), 1, 'one thread during a run')

        # Restart, while the run goes on: fields emptied, the focus on Run.
        mark = len(self.heard.events)
        self.act(self.control(R.PUSH_BUTTON, 'Restart'))
        self.wait_for_focus_on(R.PUSH_BUTTON, 'Run', mark)
        wait_until(lambda: text_of(entry_a) == '' and text_of(entry_b) == '', 'the fields emptied')
        wait_until(lambda: any(event[1].get_name() == NAME_OF_A and event[3] == '3.7'
                               for event in self.heard.since(mark, 'object:text-changed:delete')),
                   'the removal of 3.7 announced')
        wait_until(lambda: self.enabled(R.PUSH_BUTTON, 'Run') and not self.enabled(R.PUSH_BUTTON, 'Restart'),
                   'Run enabled and Restart disabled')

        # A b that overflows: the failure message, read, with the focus on Close.
        for _ in range(2):
            mark = len(self.heard.events)
            self.press_tab()
        self.wait_for_focus_on(R.ENTRY, NAME_OF_B, mark)
        self.type_text(entry_b, '1e39')
        mark = len(self.heard.events)
        self.act(run)

        def message_window():
            for child in children(self.app):
                if child.get_role() in (R.ALERT, R.DIALOG):
                    return child
            return None
        wait_until(lambda: message_window() is not None, 'the failure message on the bus')
        message = message_window()
        self.assertEqual(message.get_name(), 'Pelmor')
        close = [child for child in children(message) if child.get_role() == R.PUSH_BUTTON]
        self.assertEqual([button.get_name() for button in close], ['Close'])
        wait_until(lambda: any(event[2] == 1 and event[1].get_name() == 'Close'
                               for event in self.heard.since(mark, 'object:state-changed:focused')),
                   'the focus announced on Close')
        self.assertIn(S.FOCUSED, states(close[0]))
        self.assertIn(S.ACTIVE, states(message))
        texts = [child.get_name() for child in children(message) if child.get_role() == R.LABEL]
        self.assertEqual(len(texts), 1, texts)
        self.assertIn('b', texts[0])
        self.act(close[0])
        try:
            status = self.program.wait(timeout=TIMEOUT)
        except subprocess.TimeoutExpired:
            self.fail('the program did not end once the message was closed')
        self.assertEqual(status, 1)
        self.error.seek(0)
        self.assertTrue(self.error.read().decode().startswith('Pelmor: '))

    def run_with(self, a, b):
        """Types a and b, runs, and waits until the fill is over, with the
        focus left on the field of b."""
        run = self.control(R.PUSH_BUTTON, 'Run')
        wait_until(lambda: S.ACTIVE in states(self.frame()) and S.FOCUSED in states(run), 'the focus on Run')
        for name, text in ((NAME_OF_A, a), (NAME_OF_B, b)):
            mark = len(self.heard.events)
            self.press_tab()
            self.wait_for_focus_on(R.ENTRY, name, mark)
            self.type_text(self.control(R.ENTRY, name), text)
        self.act(run)
        wait_until(lambda: self.enabled(R.PUSH_BUTTON, 'Quit') and self.enabled(R.PUSH_BUTTON, 'Restart'),
                   'the fill over')

    def tab_to_the_picture(self):
        """From b while a run loops: Quit, Restart, then the picture."""
        for role, name in ((R.PUSH_BUTTON, 'Quit'), (R.PUSH_BUTTON, 'Restart'), (R.IMAGE, 'Picture')):
            mark = len(self.heard.events)
            self.press_tab()
            self.wait_for_focus_on(role, name, mark)

    def test_the_picture_is_described_as_the_run_goes_on(self):
        picture = self.control(R.IMAGE, 'Picture')
        self.assertTrue(picture.get_description().startswith('Blank'), picture.get_description())
        self.run_with('3.7', '2')
        self.tab_to_the_picture()
        first = picture.get_description()
        print('The picture described:', first, file=sys.stderr)
        self.assertRegex(first, HALVES.format(a='3.7', b='2'))
        # Each half holds several colours, and its shares add up to at most
        # the whole.
        for count, shares in re.findall(r': (\d+) colours, (.*?)\.', first):
            self.assertGreater(int(count), 1, first)
            self.assertLessEqual(sum(int(share) for share in re.findall(r'(\d+) %', shares)), 100, first)
        # Asked again as the run goes on, it tells what the run has made since.
        wait_until(lambda: picture.get_description() != first, 'a description that changes as the run goes on')
        self.assertRegex(picture.get_description(), HALVES.format(a='3.7', b='2'))

    def test_with_a_of_2_the_lower_half_settles_to_grey(self):
        self.run_with('2', '2')
        self.tab_to_the_picture()
        picture = self.control(R.IMAGE, 'Picture')
        wait_until(lambda: re.match(r'Lower half, a = 2: \d+ colours?, grey \d+ %', picture.get_description()),
                   'grey first in the lower half')
        self.assertRegex(picture.get_description(), HALVES.format(a='2', b='2'))


if __name__ == '__main__':
    if PROGRAM is None:
        sys.exit('usage: atspi_test.py PROGRAM')
    unittest.main()
