#pragma once

#include <FL/Fl_Window.H>

#include <string>

#include "announcer.h"

// The message that reports a failed run: modal, titled as the design says,
// centred over the main window (never at the pointer, where a second click
// could dismiss it unread), its text wrapped to a readable width, and never
// larger than the screen, whose work area keeps its top-left corner. Enter,
// Escape, its Close button and the window manager's close dismiss it. The
// focus is on Close, and the announcer, if any, is told of the message's
// showing and of its end. Returns once it is dismissed.
void showFailureDialog(const Fl_Window& owner, const std::string& message, int scale, Announcer* announcer = nullptr);
