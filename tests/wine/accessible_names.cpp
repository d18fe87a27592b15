// Reads a top-level window as a screen reader on Windows does for standard
// controls: through Active Accessibility (oleacc), which asks each control
// for its object and, where the control has none of its own, makes the
// system's standard one. The GUI tests under Wine run it beside the program.
//
//   accessible_names.exe CAPTION
//
// Prints one line for the window (id 0) and one for each of its controls,
// in the order of their windows (z-order), tab-separated:
//
//   ID  ROLE  STATES  NAME  DESCRIPTION
//
// ID the control's id (0 for the window's client area, which bears its
// caption as name), ROLE the system's text for its role, STATES the
// words among "unavailable focused readonly focusable" that hold, joined by
// blanks ("-" for none), NAME and DESCRIPTION its accessible name and
// description as given ("(none)" when it has none). Text is UTF-8, line
// breaks shown as "\n".
//
// Status 0 once printed; 1 when no window has that caption or oleacc gives
// no object for one of them; 2 for bad arguments.

#include <oleacc.h>
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

// IAccessible's interface id. mingw-w64's import library resolves
// IID_IAccessible to an import stub rather than the GUID itself, so the
// program carries its own copy.
constexpr GUID kIAccessible{0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

std::string utf8(const wchar_t* text, int length) {
  if (length <= 0) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), size, nullptr, nullptr);
  return out;
}

std::string shownOnOneLine(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '\n') {
      out += "\\n";
    } else if (c != '\r') {
      out += c;
    }
  }
  return out;
}

std::string roleText(IAccessible& object, const VARIANT& self) {
  VARIANT role;
  VariantInit(&role);
  if (object.get_accRole(self, &role) != S_OK || role.vt != VT_I4) {
    VariantClear(&role);
    return "(no role)";
  }
  wchar_t text[128] = {};
  const UINT length = GetRoleTextW(static_cast<DWORD>(role.lVal), text, 128);
  return utf8(text, static_cast<int>(length));
}

std::string stateWords(IAccessible& object, const VARIANT& self) {
  VARIANT state;
  VariantInit(&state);
  if (object.get_accState(self, &state) != S_OK || state.vt != VT_I4) {
    VariantClear(&state);
    return "(no state)";
  }
  std::string words;
  const struct {
    LONG bit;
    const char* word;
  } known[] = {{STATE_SYSTEM_UNAVAILABLE, "unavailable"},
               {STATE_SYSTEM_FOCUSED, "focused"},
               {STATE_SYSTEM_READONLY, "readonly"},
               {STATE_SYSTEM_FOCUSABLE, "focusable"}};
  for (const auto& each : known) {
    if ((state.lVal & each.bit) == 0) continue;
    if (!words.empty()) words += ' ';
    words += each.word;
  }
  return words.empty() ? "-" : words;
}

// A text the object gives through `get`, one of its properties.
std::string textOf(IAccessible& object, const VARIANT& self,
                   HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, BSTR*)) {
  BSTR given = nullptr;
  if ((object.*get)(self, &given) != S_OK || given == nullptr) {
    SysFreeString(given);
    return "(none)";
  }
  const std::string text = utf8(given, static_cast<int>(SysStringLen(given)));
  SysFreeString(given);
  return shownOnOneLine(text);
}

// The line of one window, read from its object `objectId`; false when
// oleacc gives none.
bool printLine(HWND window, LONG objectId, int id) {
  IAccessible* object = nullptr;
  if (AccessibleObjectFromWindow(window, static_cast<DWORD>(objectId), kIAccessible,
                                 reinterpret_cast<void**>(&object)) != S_OK ||
      object == nullptr) {
    std::fprintf(stderr, "accessible_names: no object for the window of id %d\n", id);
    return false;
  }
  VARIANT self;
  VariantInit(&self);
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  std::printf("%d\t%s\t%s\t%s\t%s\n", id, roleText(*object, self).c_str(), stateWords(*object, self).c_str(),
              textOf(*object, self, &IAccessible::get_accName).c_str(),
              textOf(*object, self, &IAccessible::get_accDescription).c_str());
  object->Release();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: accessible_names.exe CAPTION\n", stderr);
    return 2;
  }
  const std::string caption = argv[1];
  std::wstring wide(caption.size() + 1, L'\0');
  wide.resize(static_cast<std::size_t>(
      MultiByteToWideChar(CP_UTF8, 0, caption.c_str(), -1, wide.data(), static_cast<int>(wide.size())) - 1));
  const HWND window = FindWindowW(nullptr, wide.c_str());
  if (window == nullptr) {
    std::fputs("accessible_names: no window with that caption\n", stderr);
    return 1;
  }
  if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 1;
  // The window itself, then what is in it.
  bool read = printLine(window, OBJID_CLIENT, 0);
  for (HWND child = GetWindow(window, GW_CHILD); read && child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
    read = printLine(child, OBJID_CLIENT, GetDlgCtrlID(child));
  std::fflush(stdout);
  CoUninitialize();
  return read ? 0 : 1;
}
