#pragma once

#include <windows.h>

#include <functional>
#include <string>

// The picture as screen readers read it through Active Accessibility: the
// system's standard object for its window, which answers everything (name,
// role, states, place), but for the description, what `describe` says the
// picture shows, asked anew each time a reader wants it. The picture is also
// said to be focusable while it is an enabled Tab stop.
//
// Answers WM_GETOBJECT for the window's client area (`wParam` as the message
// has it); 0, the message left to the system, when the object cannot be made
// or handed over. The object keeps its own copy of `describe`, which must
// stay callable for as long as the program runs.
LRESULT answerWithDescription(HWND window, WPARAM wParam, const std::function<std::string()>& describe);
