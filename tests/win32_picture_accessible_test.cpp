// The picture read through Active Accessibility in the program's own
// process, as a screen reader's request reaches it: the system's standard
// object with the description asked of the picture each time, and a
// description that cannot be made answered as a failure, never thrown into
// the system's code.

#include <gtest/gtest.h>
#include <oleacc.h>
#include <windows.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "picture_window.h"

namespace {

// IAccessible's interface id (mingw-w64's import library has only a stub).
constexpr GUID kIAccessible{0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

struct Described {
  HRESULT status;
  std::wstring text;
};

class PictureAccessibleTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    parent = CreateWindowExW(0, L"STATIC", L"parent", WS_OVERLAPPEDWINDOW, 0, 0, 500, 500, nullptr, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(parent, nullptr);
    picture = std::make_unique<PictureWindow>(GetModuleHandleW(nullptr), parent, 100, L"Picture", true);
    ASSERT_NE(picture->handle(), nullptr);
  }
  void TearDown() override {
    if (object != nullptr) object->Release();
    picture.reset();
    DestroyWindow(parent);
    CoUninitialize();
  }

  IAccessible& read() {
    if (object == nullptr) {
      const HRESULT found = AccessibleObjectFromWindow(picture->handle(), static_cast<DWORD>(OBJID_CLIENT),
                                                       kIAccessible, reinterpret_cast<void**>(&object));
      if (found != S_OK || object == nullptr) throw std::runtime_error("no accessible object for the picture");
    }
    return *object;
  }
  Described description() {
    BSTR text = nullptr;
    const HRESULT status = read().get_accDescription(self(), &text);
    Described described{status, text != nullptr ? std::wstring(text, SysStringLen(text)) : L"(null)"};
    SysFreeString(text);
    return described;
  }
  static VARIANT self() {
    VARIANT child;
    VariantInit(&child);
    child.vt = VT_I4;
    child.lVal = CHILDID_SELF;
    return child;
  }

  HWND parent = nullptr;
  std::unique_ptr<PictureWindow> picture;
  IAccessible* object = nullptr;
};

TEST_F(PictureAccessibleTest, TheDescriptionIsAskedAnewEachTimeInTheProgramsOwnWords) {
  int asked = 0;
  picture->setDescription([&asked] { return "Lower half, a = 3.7: \xc3\xa9 " + std::to_string(++asked); });
  EXPECT_EQ(description().text, L"Lower half, a = 3.7: \u00e9 1");
  EXPECT_EQ(description().text, L"Lower half, a = 3.7: \u00e9 2");
  // The rest is the standard object's: its name is the window text.
  BSTR name = nullptr;
  ASSERT_EQ(read().get_accName(self(), &name), S_OK);
  EXPECT_STREQ(name, L"Picture");
  SysFreeString(name);
}

TEST_F(PictureAccessibleTest, AnEnabledTabStopIsFocusable) {
  picture->setDescription([] { return std::string("Blank"); });
  VARIANT state;
  VariantInit(&state);
  ASSERT_EQ(read().get_accState(self(), &state), S_OK);
  ASSERT_EQ(state.vt, VT_I4);
  EXPECT_NE(state.lVal & STATE_SYSTEM_FOCUSABLE, 0);
}

TEST_F(PictureAccessibleTest, ADescriptionThatCannotBeMadeIsAFailureNotAnException) {
  picture->setDescription([]() -> std::string { throw std::runtime_error("no lattice"); });
  testing::internal::CaptureStderr();
  const Described described = description();
  const std::string told = testing::internal::GetCapturedStderr();
  EXPECT_EQ(described.status, E_FAIL);
  EXPECT_EQ(described.text, L"(null)");
  EXPECT_NE(told.find("no lattice"), std::string::npos) << told;
}

}  // namespace
