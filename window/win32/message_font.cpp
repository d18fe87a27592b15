#include "message_font.h"

#include "user32_function.h"

namespace {

using SystemParametersForDpiFunction = BOOL(WINAPI*)(UINT, UINT, void*, UINT, UINT);

// The density the system's own metrics are given at, before Windows 10's
// per-density call.
int systemDpi() {
  const HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : USER_DEFAULT_SCREEN_DPI;
}

}  // namespace

HFONT createMessageFont(UINT dpi) {
  static const auto forDpi = user32Function<SystemParametersForDpiFunction>("SystemParametersInfoForDpi");
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  if (forDpi == nullptr || !forDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi)) {
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) return nullptr;
    LOGFONTW& font = metrics.lfMessageFont;
    font.lfHeight = MulDiv(font.lfHeight, static_cast<int>(dpi), systemDpi());
    font.lfWidth = MulDiv(font.lfWidth, static_cast<int>(dpi), systemDpi());
  }
  return CreateFontIndirectW(&metrics.lfMessageFont);
}
