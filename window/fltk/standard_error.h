#pragma once

// Makes standard error safe for the failure report, whatever the program was
// started with, before the display is opened:
// - a closed standard stream (0, 1 or 2) is opened on /dev/null, so that no
//   connection the program opens later takes its number and receives what
//   is meant for standard error;
// - a write to a pipe with no reader fails instead of killing the program
//   (SIGPIPE is ignored), so the failure message is still shown;
// - a write to a full pipe fails instead of waiting for a reader that may
//   never come: when standard error is a pipe, the program writes to it
//   through an opening of its own that does not block, leaving the one it
//   shares with its parent as it was.
void prepareStandardError();
