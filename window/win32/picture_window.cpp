#include "picture_window.h"

#include <algorithm>

#include "palette.h"
#include "picture_accessible.h"
#include "window_class.h"

namespace {

constexpr const wchar_t* kClassName = L"PelmorPicture";
// The sunken edge's lines, outer and inner, each `scale` pixels wide.
constexpr int kEdgeLines = 2;

HBRUSH backgroundBrush() { return GetSysColorBrush(COLOR_INACTIVEBORDER); }

}  // namespace

PictureWindow::PictureWindow(HINSTANCE instance, HWND parent, int controlId, const std::wstring& name, bool tabStop) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.style = CS_OWNDC;
  windowClass.lpfnWndProc = windowProcedure;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_INACTIVEBORDER + 1));
  windowClass.lpszClassName = kClassName;
  registerClassOnce(windowClass);
  for (int index = 0; index < kPaletteSize; ++index) {
    const Rgb& shade = kPalette[static_cast<std::size_t>(index)];
    colours_[static_cast<std::size_t>(index)] = RGB(shade.red, shade.green, shade.blue);
    brushes_[static_cast<std::size_t>(index)] = CreateSolidBrush(colours_[static_cast<std::size_t>(index)]);
  }
  const DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | (tabStop ? WS_TABSTOP : 0);
  window_ = CreateWindowExW(0, kClassName, name.c_str(), style, 0, 0, 0, 0, parent,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlId)), instance, this);
  if (window_ != nullptr) context_ = GetDC(window_);
}

PictureWindow::~PictureWindow() {
  for (HBRUSH brush : brushes_) DeleteObject(brush);
  if (window_ != nullptr) {
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    ReleaseDC(window_, context_);
  }
}

void PictureWindow::blank() {
  RECT interior{};
  GetClientRect(window_, &interior);
  FillRect(context_, &interior, backgroundBrush());
  ValidateRect(window_, nullptr);
}

// The edge in the system's colours of a sunken 3-D edge: shadow over light
// outside, dark shadow over the 3-D light inside; the inner line all in the
// highlight colour while the picture has the focus.
void PictureWindow::paintEdge() const {
  const HDC context = GetWindowDC(window_);
  if (context == nullptr) return;
  RECT outer{};
  GetWindowRect(window_, &outer);
  OffsetRect(&outer, -outer.left, -outer.top);
  const int line = scale_;
  const int topLeft[kEdgeLines] = {COLOR_BTNSHADOW, COLOR_3DDKSHADOW};
  const int bottomRight[kEdgeLines] = {COLOR_BTNHIGHLIGHT, COLOR_3DLIGHT};
  RECT ring = outer;
  for (int i = 0; i < kEdgeLines; ++i) {
    const bool showsFocus = focused_ && i == kEdgeLines - 1;
    const HBRUSH upper = GetSysColorBrush(showsFocus ? COLOR_HIGHLIGHT : topLeft[i]);
    const HBRUSH lower = GetSysColorBrush(showsFocus ? COLOR_HIGHLIGHT : bottomRight[i]);
    const RECT top{ring.left, ring.top, ring.right - line, ring.top + line};
    const RECT left{ring.left, ring.top, ring.left + line, ring.bottom - line};
    const RECT bottom{ring.left, ring.bottom - line, ring.right, ring.bottom};
    const RECT right{ring.right - line, ring.top, ring.right, ring.bottom};
    FillRect(context, &top, upper);
    FillRect(context, &left, upper);
    FillRect(context, &bottom, lower);
    FillRect(context, &right, lower);
    InflateRect(&ring, -line, -line);
  }
  ReleaseDC(window_, context);
}

LRESULT CALLBACK PictureWindow::windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    SetWindowLongPtrW(window, GWLP_USERDATA,
                      reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
  }
  auto* self = reinterpret_cast<PictureWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self != nullptr) {
    switch (message) {
      case WM_NCCALCSIZE: {
        // The client area, the interior, lies inside the edge.
        RECT* proposed =
            wParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0] : reinterpret_cast<RECT*>(lParam);
        const int edge = kEdgeLines * self->scale_;
        proposed->left += edge;
        proposed->top += edge;
        proposed->right = std::max(proposed->left, proposed->right - edge);
        proposed->bottom = std::max(proposed->top, proposed->bottom - edge);
        return 0;
      }
      case WM_NCPAINT:
        self->paintEdge();
        return 0;
      case WM_SETFOCUS:
      case WM_KILLFOCUS:
        // The edge alone is drawn again, at once: the interior keeps its sites.
        self->focused_ = message == WM_SETFOCUS;
        self->paintEdge();
        return 0;
      case WM_GETOBJECT:
        if (static_cast<LONG>(lParam) == OBJID_CLIENT && self->describe_) {
          const LRESULT object = answerWithDescription(window, wParam, self->describe_);
          if (object != 0) return object;
        }
        break;
      default:
        break;
    }
  }
  // Otherwise the system's own handling, which paints the background and
  // nothing else.
  return DefWindowProcW(window, message, wParam, lParam);
}
