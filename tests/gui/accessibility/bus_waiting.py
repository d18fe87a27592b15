"""What both screen-reader tests share: the program's environment and waiting
on the accessibility bus."""

import os
import time

import gi

gi.require_version('Atspi', '2.0')
from gi.repository import GLib  # noqa: E402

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
