#include "web_window_ops.h"

#include "page_bridge.h"

void WebWindowOps::pumpEvents() {
  if (!pacing_.due()) [[likely]] return;
  page_yield();
  window_.handlePendingInput();
  pacing_.checked();
}
