#include "start_failure.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "controls.h"
#include "text_conversion.h"

void failToStart(const char* what) {
  const std::string message = std::string("Pelmor cannot start: ") + what + ".";
  std::fprintf(stderr, "%s\n", message.c_str());
  std::fflush(stderr);
  MessageBoxW(nullptr, toUtf16(message).c_str(), toUtf16(design::kFailureTitle).c_str(), MB_OK | MB_ICONERROR);
  std::exit(1);
}
