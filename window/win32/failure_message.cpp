#include "failure_message.h"

#include "area_of.h"
#include "controls.h"
#include "placement.h"
#include "text_conversion.h"

namespace {

// Centres a message box over the window that owns it, once, as it first
// comes up: MessageBoxW places it where it likes. It stays on the work area
// of the owner's monitor, and stands in the middle of that work area when the
// owner is minimised (and so has no place of its own on the screen). The box
// is marked by a window property, so that coming back to it later leaves it
// where the user may have moved it.
constexpr const wchar_t* kCentredProperty = L"PelmorCentred";

void centreOverOwner(HWND box, HWND owner) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  RECT own{};
  RECT over{};
  if (!GetMonitorInfoW(MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST), &monitor) || !GetWindowRect(box, &own))
    return;
  const RECT& work = monitor.rcWork;
  if (IsIconic(owner) || !GetWindowRect(owner, &over)) over = work;
  const placement::Point at =
      placement::centredOver(areaOf(over), areaOf(work), own.right - own.left, own.bottom - own.top);
  SetWindowPos(box, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CALLBACK centreMessageBox(int code, WPARAM wParam, LPARAM lParam) {
  const HWND box = reinterpret_cast<HWND>(wParam);
  if (code == HCBT_ACTIVATE) {
    const HWND owner = GetWindow(box, GW_OWNER);
    if (owner != nullptr && GetPropW(box, kCentredProperty) == nullptr) {
      SetPropW(box, kCentredProperty, box);
      centreOverOwner(box, owner);
    }
  } else if (code == HCBT_DESTROYWND) {
    RemovePropW(box, kCentredProperty);
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

void showFailureMessage(HWND owner, const std::string& message) {
  const HHOOK centring = SetWindowsHookExW(WH_CBT, centreMessageBox, nullptr, GetCurrentThreadId());
  MessageBoxW(owner, toUtf16(message).c_str(), toUtf16(design::kFailureTitle).c_str(), MB_OK | MB_ICONERROR);
  if (centring != nullptr) UnhookWindowsHookEx(centring);
}
