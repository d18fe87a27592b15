#pragma once

#include <windows.h>

// A function of user32 that only newer systems have, looked up at run time
// so that the program still starts where it is missing; null there.
template <typename Function>
Function user32Function(const char* name) {
  const HMODULE user32 = GetModuleHandleW(L"user32.dll");
  return user32 == nullptr ? nullptr
                           : reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(user32, name)));
}
