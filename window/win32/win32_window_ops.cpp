#include "win32_window_ops.h"

void Win32WindowOps::pumpEvents() {
  if (pacing_.due()) checkMessages();
}

void Win32WindowOps::checkMessages() {
  GdiFlush();
  dispatchPending(window_);
  pacing_.checked();
}

void Win32WindowOps::dispatchPending(MainWindow& window) {
  MSG message{};
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) dispatch(window, message);
}

void Win32WindowOps::dispatch(MainWindow& window, MSG& message) {
  if (window.takeDialogKey(message)) return;
  TranslateMessage(&message);
  DispatchMessageW(&message);
}
