#pragma once

// Bytes the C library's heap holds in use now (0 where a sanitizer replaces
// the heap), through the platform's own accounting: heap_in_use_glibc.cpp
// or heap_in_use_windows.cpp, chosen by the build.
long long heapBytesInUse();
