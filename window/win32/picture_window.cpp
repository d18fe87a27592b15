#include "picture_window.h"

#include "palette.h"

namespace {

constexpr const wchar_t* kClassName = L"PelmorPicture";

void registerClassOnce(HINSTANCE instance) {
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof existing;
  if (GetClassInfoExW(instance, kClassName, &existing)) return;
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.style = CS_OWNDC;
  // The system's own handling paints the background and nothing else.
  windowClass.lpfnWndProc = DefWindowProcW;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_INACTIVEBORDER + 1));
  windowClass.lpszClassName = kClassName;
  RegisterClassExW(&windowClass);
}

}  // namespace

PictureWindow::PictureWindow(HINSTANCE instance, HWND parent, int controlId) {
  registerClassOnce(instance);
  window_ = CreateWindowExW(WS_EX_CLIENTEDGE, kClassName, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0,
                            0, 0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlId)), instance,
                            nullptr);
  context_ = GetDC(window_);
  for (int index = 0; index < kPaletteSize; ++index) {
    const Rgb& shade = kPalette[static_cast<std::size_t>(index)];
    colours_[static_cast<std::size_t>(index)] = RGB(shade.red, shade.green, shade.blue);
    brushes_[static_cast<std::size_t>(index)] = CreateSolidBrush(colours_[static_cast<std::size_t>(index)]);
  }
}

PictureWindow::~PictureWindow() {
  for (HBRUSH brush : brushes_) DeleteObject(brush);
  ReleaseDC(window_, context_);
}
