#pragma once

#include <windows.h>

// Registers a window class of this program unless it is registered already
// (a second window of the same kind, in tests and benchmarks, reuses it).
void registerClassOnce(const WNDCLASSEXW& windowClass);
