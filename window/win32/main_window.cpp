#include "main_window.h"

#include <algorithm>

#include "display_scale.h"
#include "layout.h"
#include "monitor_dpi.h"
#include "text_conversion.h"

namespace {

constexpr const wchar_t* kClassName = L"Pelmor";
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr DWORD kExtendedStyle = WS_EX_CONTROLPARENT;
// Control ids stay clear of IDOK and IDCANCEL, which the dialog keys send.
constexpr int kFirstControlId = 100;
constexpr int kIconResource = 1;

int idOf(design::Control control) { return kFirstControlId + static_cast<int>(control); }

HBRUSH backgroundBrush() { return GetSysColorBrush(COLOR_INACTIVEBORDER); }

void registerClassOnce(HINSTANCE instance, WNDPROC procedure) {
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof existing;
  if (GetClassInfoExW(instance, kClassName, &existing)) return;
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(kIconResource));
  windowClass.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(kIconResource), IMAGE_ICON,
                                                      GetSystemMetrics(SM_CXSMICON),
                                                      GetSystemMetrics(SM_CYSMICON), 0));
  windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_INACTIVEBORDER + 1));
  windowClass.lpszClassName = kClassName;
  RegisterClassExW(&windowClass);
}

HWND createControl(HINSTANCE instance, HWND parent, const design::ControlDesign& control) {
  const wchar_t* className = L"STATIC";
  DWORD style = WS_CHILD | WS_VISIBLE;
  DWORD extendedStyle = 0;
  switch (control.kind) {
    case design::Kind::button:
      className = L"BUTTON";
      style |= WS_TABSTOP | BS_PUSHBUTTON;
      break;
    case design::Kind::field:
      className = L"EDIT";
      style |= WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL;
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

// Centres a message box over the window that owns it, once, as it first
// comes up: MessageBoxW places it where it likes. The box is marked by a
// window property, so that coming back to it later leaves it where the user
// may have moved it.
constexpr const wchar_t* kCentredProperty = L"PelmorCentred";

LRESULT CALLBACK centreMessageBox(int code, WPARAM wParam, LPARAM lParam) {
  const HWND box = reinterpret_cast<HWND>(wParam);
  if (code == HCBT_ACTIVATE) {
    const HWND owner = GetWindow(box, GW_OWNER);
    RECT ownerRect{};
    RECT own{};
    if (owner != nullptr && GetPropW(box, kCentredProperty) == nullptr && GetWindowRect(owner, &ownerRect) &&
        GetWindowRect(box, &own)) {
      SetPropW(box, kCentredProperty, box);
      const int width = own.right - own.left;
      const int height = own.bottom - own.top;
      SetWindowPos(box, nullptr, (ownerRect.left + ownerRect.right - width) / 2,
                   (ownerRect.top + ownerRect.bottom - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
  } else if (code == HCBT_DESTROYWND) {
    RemovePropW(box, kCentredProperty);
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

MainWindow::MainWindow(HINSTANCE instance) : instance_(instance) {
  registerClassOnce(instance, windowProcedure);
  window_ = CreateWindowExW(kExtendedStyle, kClassName, toUtf16(design::kCaption).c_str(), kStyle, CW_USEDEFAULT,
                            CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, this);
  for (const design::ControlDesign& control : design::kControlsInTabOrder) {
    HWND created = nullptr;
    if (control.kind == design::Kind::picture) {
      picture_ = std::make_unique<PictureWindow>(instance, window_, idOf(control.control));
      created = picture_->handle();
    } else {
      created = createControl(instance, window_, control);
    }
    controls_[static_cast<std::size_t>(control.control)] = created;
  }
  applyScale(scaleForDpi(dpiOfWindow(window_)));
  resetToCreationState();
}

MainWindow::~MainWindow() {
  if (window_ != nullptr) {
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
  }
  if (scaledFont_ != nullptr) DeleteObject(scaledFont_);
}

std::string MainWindow::parameterText(ParameterField field) const {
  const HWND edit = control(field == ParameterField::Text1 ? design::Control::Text1 : design::Control::Text2);
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(edit)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(edit, text.data(), static_cast<int>(text.size()))));
  return toUtf8(text);
}

void MainWindow::resetToCreationState() {
  SetWindowTextW(control(design::Control::Text1), L"");
  SetWindowTextW(control(design::Control::Text2), L"");
  for (const Button which : design::kButtons)
    setButtonEnabled(which, design::designOf(design::controlOf(which)).enabledAtCreation);
  picture_->blank();
  centreOnWorkArea();
  focusFirstControl();
}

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

void MainWindow::showWindow() {
  ShowWindow(window_, SW_SHOW);
  SetForegroundWindow(window_);
  focusFirstControl();
}

void MainWindow::focusFirstControl() {
  if (IsWindowVisible(window_)) SetFocus(control(design::firstToTakeFocus()));
  focusWhenInactive_ = control(design::firstToTakeFocus());
}

void MainWindow::showFailure(const std::string& message) {
  const HHOOK centring = SetWindowsHookExW(WH_CBT, centreMessageBox, nullptr, GetCurrentThreadId());
  MessageBoxW(window_, toUtf16(message).c_str(), toUtf16(design::kFailureTitle).c_str(), MB_OK | MB_ICONERROR);
  if (centring != nullptr) UnhookWindowsHookEx(centring);
}

void MainWindow::applyScale(int scale) {
  scale_ = scale;
  picture_->setScale(scale);

  // The default GUI font, made as much larger as the window is.
  HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  HFONT previous = scaledFont_;
  scaledFont_ = nullptr;
  if (scale > 1) {
    LOGFONTW description{};
    GetObjectW(font, sizeof description, &description);
    description.lfHeight *= scale;
    description.lfWidth *= scale;
    scaledFont_ = CreateFontIndirectW(&description);
    if (scaledFont_ != nullptr) font = scaledFont_;
  }
  for (const design::ControlDesign& design : design::kControlsInTabOrder) {
    const HWND child = control(design.control);
    const layout::Rect& rect = design.rect;
    SetWindowPos(child, nullptr, rect.x(scale), rect.y(scale), rect.w(scale), rect.h(scale),
                 SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  }
  if (previous != nullptr) DeleteObject(previous);

  const RECT client{0, 0, layout::pixels(layout::kClientWidth, scale), layout::pixels(layout::kClientHeight, scale)};
  const RECT outer = outerRectForClient(client, kStyle, kExtendedStyle, dpiOfWindow(window_));
  SetWindowPos(window_, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The client area, the window as the layout draws it, is centred on the
// work area of the window's monitor; the caption stays on that work area.
void MainWindow::centreOnWorkArea() {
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
  const int frameLeft = clientOrigin.x - outer.left;
  const int frameTop = clientOrigin.y - outer.top;
  const int clientX = work.left + (work.right - work.left - client.right) / 2;
  const int clientY = work.top + (work.bottom - work.top - client.bottom) / 2;
  const int x = std::max(static_cast<int>(work.left), clientX - frameLeft);
  const int y = std::max(static_cast<int>(work.top), clientY - frameTop);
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
    case WM_DPICHANGED: {
      applyScale(scaleForDpi(HIWORD(wParam)));
      const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
      SetWindowPos(window_, nullptr, suggested->left, suggested->top, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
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
  if (controlId == idOf(design::Control::cmdDraw)) {
    commands_->run();
  } else if (controlId == idOf(design::Control::cmdRestart)) {
    commands_->restart();
  } else if (controlId == idOf(design::Control::cmdQuit)) {
    Commands::quit();
  }
  // IDOK and IDCANCEL, from Enter away from the buttons and from Escape, do nothing.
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
