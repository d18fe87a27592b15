#include "win32_window_ops.h"

void Win32WindowOps::pumpEvents() {
  if (--pumpsUntilClockReading_ > 0) return;
  pumpsUntilClockReading_ = kPumpsPerClockReading;
  if (Clock::now() >= nextMessageCheck_) checkMessages();
}

void Win32WindowOps::checkMessages() {
  GdiFlush();
  dispatchPending(window_);
  nextMessageCheck_ = Clock::now() + kMessageCheckInterval;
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
