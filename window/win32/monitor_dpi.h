#pragma once

#include <windows.h>

// The density of the monitor a window is on, and the outer size of a window
// for a client size at a density. Through the per-monitor calls of Windows
// 10 where they exist; on older systems, the system's one density.
UINT dpiOfWindow(HWND window);
RECT outerRectForClient(const RECT& client, DWORD style, DWORD extendedStyle, UINT dpi);
