#include "web_window_ops.h"

#include "page_bridge.h"

void WebWindowOps::pumpEvents() {
  if (!waitDue_ && !pacing_.due()) [[likely]]
    return;
  waitDue_ = false;
  page_yield();
  window_.handlePendingInput();
  pacing_.checked();
}
