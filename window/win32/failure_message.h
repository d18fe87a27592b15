#pragma once

#include <windows.h>

#include <string>

// The message that reports a failed run: the system's own message box, with
// an error icon and an OK button, titled as the design says, modal over
// `owner` and centred over it on the work area of its monitor (in the middle
// of that work area when `owner` is minimised). Returns once the user has
// dismissed it.
void showFailureMessage(HWND owner, const std::string& message);
