#include "main_window.h"

#include <commctrl.h>

#include <algorithm>

#include "area_of.h"
#include "display_scale.h"
#include "failure_message.h"
#include "layout.h"
#include "message_font.h"
#include "monitor_dpi.h"
#include "start_failure.h"
#include "text_conversion.h"
#include "window_class.h"

namespace {

constexpr const wchar_t* kClassName = L"Pelmor";
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr DWORD kExtendedStyle = WS_EX_CONTROLPARENT;
// Control ids stay clear of IDOK and IDCANCEL, which the dialog keys send.
constexpr int kFirstControlId = 100;
constexpr int kIconResource = 1;
// WM_GETDPISCALEDSIZE, sent from Windows 10 1703 on; the headers name it only
// for programs that need that version, and this one starts on Windows 7.
constexpr UINT kGetDpiScaledSize = 0x02E4;

int idOf(design::Control control) { return kFirstControlId + static_cast<int>(control); }

HBRUSH backgroundBrush() { return GetSysColorBrush(COLOR_INACTIVEBORDER); }

void registerMainWindowClass(HINSTANCE instance, WNDPROC procedure) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(kIconResource));
  windowClass.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(kIconResource), IMAGE_ICON,
                                                      GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
  windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_INACTIVEBORDER + 1));
  windowClass.lpszClassName = kClassName;
  registerClassOnce(windowClass);
}

HWND createControl(HINSTANCE instance, HWND parent, const design::ControlDesign& control) {
  const wchar_t* className = L"STATIC";
  DWORD style = WS_CHILD | WS_VISIBLE | (control.takesFocus ? WS_TABSTOP : 0);
  DWORD extendedStyle = 0;
  switch (control.kind) {
    case design::Kind::button:
      className = L"BUTTON";
      style |= BS_PUSHBUTTON;
      break;
    case design::Kind::field:
      className = L"EDIT";
      style |= ES_LEFT | ES_AUTOHSCROLL;
      extendedStyle = WS_EX_CLIENTEDGE;
      break;
    case design::Kind::label:
      style |= SS_LEFT;
      break;
    case design::Kind::picture:
      break;
  }
  if (!control.enabledAtCreation) style |= WS_DISABLED;
  return CreateWindowExW(extendedStyle, className, toUtf16(control.caption).c_str(), style, 0, 0, 0, 0, parent,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(idOf(control.control))), instance, nullptr);
}

}  // namespace

MainWindow::MainWindow(HINSTANCE instance) : instance_(instance) {
  // The buttons, fields and labels of Common Controls 6, which the manifest
  // names: the system's themed look.
  INITCOMMONCONTROLSEX common{};
  common.dwSize = sizeof common;
  common.dwICC = ICC_STANDARD_CLASSES;
  InitCommonControlsEx(&common);
  registerMainWindowClass(instance, windowProcedure);
  window_ = CreateWindowExW(kExtendedStyle, kClassName, toUtf16(design::kCaption).c_str(), kStyle, CW_USEDEFAULT,
                            CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, this);
  if (window_ == nullptr) failToStart("the system would not make its window");
  for (const design::ControlDesign& control : design::kControlsInTabOrder) {
    HWND created = nullptr;
    if (control.kind == design::Kind::picture) {
      picture_ = std::make_unique<PictureWindow>(instance, window_, idOf(control.control),
                                                 toUtf16(design::kPictureName), control.takesFocus);
      created = picture_->handle();
    } else {
      created = createControl(instance, window_, control);
    }
    if (created == nullptr) failToStart("the system would not make the controls of its window");
    controls_[static_cast<std::size_t>(control.control)] = created;
  }
  placeLabelsBeforeTheirFields();
  applyScale(scaleForDpi(dpiOfWindow(window_)));
  resizeForScale();
  resetToCreationState();
}

MainWindow::~MainWindow() {
  if (window_ != nullptr) {
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
  }
  if (font_ != nullptr) DeleteObject(font_);
}

// Screen readers name a field, which has no caption, by the label just
// before it among the window's controls, as in the system's own dialogs: each
// label is moved there. The dialog keys follow that order too, but skip
// labels, which are no Tab stops, so the tab order stays the design's.
void MainWindow::placeLabelsBeforeTheirFields() {
  for (const design::ControlDesign& field : design::kControlsInTabOrder) {
    if (field.kind != design::Kind::field) continue;
    const HWND before = GetWindow(control(field.control), GW_HWNDPREV);
    SetWindowPos(control(design::labelOf(field.control)), before != nullptr ? before : HWND_TOP, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
}

std::string MainWindow::parameterText(ParameterField field) const {
  const HWND edit = control(field == ParameterField::Text1 ? design::Control::Text1 : design::Control::Text2);
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(edit)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(edit, text.data(), static_cast<int>(text.size()))));
  return toUtf8(text);
}

void MainWindow::clearField(ParameterField field) { SetWindowTextW(control(design::controlOf(field)), L""); }

void MainWindow::blankPicture() { picture_->blank(); }

void MainWindow::setButtonEnabled(Button which, bool enabled) {
  const HWND button = control(design::controlOf(which));
  // A disabled control keeps the focus it had, and the keyboard with it:
  // the focus moves on to the next control first.
  if (!enabled && GetFocus() == button) {
    const HWND next = GetNextDlgTabItem(window_, button, FALSE);
    if (next != nullptr && next != button) SetFocus(next);
  }
  EnableWindow(button, enabled ? TRUE : FALSE);
}

bool MainWindow::buttonEnabled(Button which) const {
  return IsWindowEnabled(control(design::controlOf(which))) != FALSE;
}

void MainWindow::showWindow() {
  ShowWindow(window_, SW_SHOW);
  SetForegroundWindow(window_);
  focusControl(design::kFocusedAtCreation);
}

void MainWindow::focusControl(design::Control which) {
  if (IsWindowVisible(window_)) SetFocus(control(which));
  focusWhenInactive_ = control(which);
}

void MainWindow::showFailure(const std::string& message) { showFailureMessage(window_, message); }

void MainWindow::applyScale(int scale) {
  scale_ = scale;
  picture_->setScale(scale);

  // The system's message font at the density of the scale: text grows as
  // the layout does, by whole steps.
  HFONT previous = font_;
  font_ = createMessageFont(static_cast<UINT>(USER_DEFAULT_SCREEN_DPI * scale));
  const HFONT font = font_ != nullptr ? font_ : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  for (const design::ControlDesign& design : design::kControlsInTabOrder) {
    const HWND child = control(design.control);
    const layout::Rect& rect = design.rect;
    // (The frame changes too: the picture's edge grows with the scale.)
    SetWindowPos(child, nullptr, rect.x(scale), rect.y(scale), rect.w(scale), rect.h(scale),
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  }
  if (previous != nullptr) DeleteObject(previous);
}

SIZE MainWindow::windowSizeAt(int scale, UINT dpi) const {
  const RECT client{0, 0, layout::pixels(layout::kClientWidth, scale), layout::pixels(layout::kClientHeight, scale)};
  const RECT outer = outerRectForClient(client, kStyle, kExtendedStyle, dpi);
  return {outer.right - outer.left, outer.bottom - outer.top};
}

void MainWindow::resizeForScale() {
  const SIZE size = windowSizeAt(scale_, dpiOfWindow(window_));
  SetWindowPos(window_, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The client area, the window as the layout draws it, is centred on the
// work area of the window's monitor; the caption stays on that work area.
void MainWindow::centreOnScreen() {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if (!GetMonitorInfoW(MonitorFromWindow(window_, MONITOR_DEFAULTTOPRIMARY), &monitor)) return;
  const RECT& work = monitor.rcWork;
  RECT outer{};
  RECT client{};
  GetWindowRect(window_, &outer);
  GetClientRect(window_, &client);
  POINT clientOrigin{0, 0};
  ClientToScreen(window_, &clientOrigin);
  const placement::Point clientAt = placement::centredOn(areaOf(work), client.right, client.bottom);
  const int x = std::max(static_cast<int>(work.left), clientAt.x - static_cast<int>(clientOrigin.x - outer.left));
  const int y = std::max(static_cast<int>(work.top), clientAt.y - static_cast<int>(clientOrigin.y - outer.top));
  SetWindowPos(window_, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CALLBACK MainWindow::windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<MainWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    self->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  return self->handle(message, wParam, lParam);
}

LRESULT MainWindow::handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      onCommand(LOWORD(wParam), HIWORD(wParam));
      return 0;
    case DM_GETDEFID:
      return defaultButtonId();
    case WM_CLOSE:
      Commands::windowClosed();
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
      // Labels and the corners of buttons stand on the window's background.
      const HDC context = reinterpret_cast<HDC>(wParam);
      SetBkColor(context, GetSysColor(COLOR_INACTIVEBORDER));
      SetTextColor(context, GetSysColor(COLOR_WINDOWTEXT));
      return reinterpret_cast<LRESULT>(backgroundBrush());
    }
    case WM_ACTIVATE:
      // The focus leaves with the window and comes back to where it was.
      if (LOWORD(wParam) == WA_INACTIVE) {
        const HWND focus = GetFocus();
        if (focus != nullptr && IsChild(window_, focus)) focusWhenInactive_ = focus;
      } else if (focusWhenInactive_ != nullptr && IsWindowEnabled(focusWhenInactive_)) {
        SetFocus(focusWhenInactive_);
        return 0;
      }
      break;
    case kGetDpiScaledSize: {
      // The size the window will have at the new density, for the system
      // to suggest with WM_DPICHANGED: scaled by whole steps, not by the
      // ratio of the densities.
      sizeAskedForDpi_ = static_cast<UINT>(wParam);
      *reinterpret_cast<SIZE*>(lParam) =
          windowSizeAt(scaleForDpi(static_cast<UINT>(wParam)), static_cast<UINT>(wParam));
      return TRUE;
    }
    case WM_DPICHANGED: {
      // The rectangle the system suggests is taken whole when it was made
      // from the size given above: a window that straddles two monitors then
      // keeps the density it was given. Systems without that question
      // suggest the old size scaled by the ratio of the densities, which is
      // not the layout's: there only the suggested top-left is kept, and the
      // size is the layout's at the new density.
      const UINT dpi = HIWORD(wParam);
      const int scale = scaleForDpi(dpi);
      applyScale(scale);
      const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
      SIZE size{suggested->right - suggested->left, suggested->bottom - suggested->top};
      if (sizeAskedForDpi_ != dpi) size = windowSizeAt(scale, dpi);
      sizeAskedForDpi_ = 0;
      SetWindowPos(window_, nullptr, suggested->left, suggested->top, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
      picture_->blank();
      return 0;
    }
    default:
      break;
  }
  return DefWindowProcW(window_, message, wParam, lParam);
}

void MainWindow::onCommand(int controlId, int notification) {
  if (commands_ == nullptr || notification != BN_CLICKED) return;
  // IDOK and IDCANCEL, from Enter away from the buttons and from Escape, are
  // no control's, and do nothing.
  for (const design::ControlDesign& design : design::kControlsInTabOrder)
    if (controlId == idOf(design.control)) commands_->press(design.control);
}

// Enter presses the button that has the focus; elsewhere it does nothing.
LRESULT MainWindow::defaultButtonId() const {
  const HWND focus = GetFocus();
  for (const Button which : design::kButtons) {
    const design::Control button = design::controlOf(which);
    if (focus == control(button) && IsWindowEnabled(focus)) return MAKELRESULT(idOf(button), DC_HASDEFID);
  }
  return 0;
}
