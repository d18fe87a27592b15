#pragma once

#include <windows.h>

// The system's message font (the one its own dialogs and message boxes use)
// as it is at `dpi`: the font of the window's controls, asked for at the
// density of the window's whole-number scale, so that text grows exactly as
// the layout does. The caller deletes it. Null if the system gives none.
HFONT createMessageFont(UINT dpi);
