"""What the screen-reader tests share: the program's environment, waiting on
the accessibility bus, and finding their way in the program's tree."""

import os
import time

import gi

gi.require_version('Atspi', '2.0')
from gi.repository import Atspi, GLib  # noqa: E402

# A sanitizer's report ends the program with a status of its own, never
# taken for the 1 of a failed run.
SANITIZER_EXIT_STATUS = 86


def program_environment():
    environment = dict(os.environ)
    for name in ('ASAN_OPTIONS', 'UBSAN_OPTIONS'):
        options = environment.get(name, '')
        environment[name] = (options + ':' if options else '') + f'exitcode={SANITIZER_EXIT_STATUS}'
    return environment


def wait_until(condition, what, timeout):
    """Serves the bus's events until the condition holds, failing after timeout seconds."""
    context = GLib.MainContext.default()
    deadline = time.monotonic() + timeout
    while True:
        while context.pending():
            context.iteration(False)
        if condition():
            return
        if time.monotonic() > deadline:
            raise AssertionError(f'never happened within {timeout} s: {what}')
        time.sleep(0.02)


def children(accessible):
    return [accessible.get_child_at_index(i) for i in range(accessible.get_child_count())]


def states(accessible):
    return set(accessible.get_state_set().get_states())


def frame_of(application):
    """The application's main window, a frame, or None while it has none."""
    frames = [child for child in children(application) if child.get_role() == Atspi.Role.FRAME]
    return frames[0] if frames else None


def control_in(frame, role, name):
    """The control of that role and name among the frame's children."""
    for child in children(frame):
        if child.get_role() == role and child.get_name() == name:
            return child
    raise AssertionError(f'no {role.value_nick} named {name!r}')
