#include "picture_accessible.h"

#include <oleacc.h>

#include <cstdio>
#include <exception>
#include <new>
#include <utility>

#include "text_conversion.h"

namespace {

// IAccessible's interface id. mingw-w64's import library resolves
// IID_IAccessible to an import stub rather than the GUID itself, so the
// program carries its own copy.
constexpr GUID kIAccessible{0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

bool isSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

// The standard object with the description added: every call but two is
// the standard object's own.
class DescribedPicture final : public IAccessible, public IOleWindow {
 public:
  DescribedPicture(HWND window, IAccessible* standard, std::function<std::string()> describe)
      : window_(window), standard_(standard), describe_(std::move(describe)) {}
  DescribedPicture(const DescribedPicture&) = delete;
  DescribedPicture& operator=(const DescribedPicture&) = delete;

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
    if (object == nullptr) return E_POINTER;
    if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IDispatch) || IsEqualIID(id, kIAccessible)) {
      *object = static_cast<IAccessible*>(this);
    } else if (IsEqualIID(id, IID_IOleWindow)) {
      *object = static_cast<IOleWindow*>(this);
    } else {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references_)); }
  ULONG STDMETHODCALLTYPE Release() override {
    const LONG left = InterlockedDecrement(&references_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }

  // IOleWindow: the window the object stands for, which readers ask of it.
  HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override {
    if (window == nullptr) return E_POINTER;
    *window = window_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

  // IDispatch
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override { return standard_->GetTypeInfoCount(count); }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
    return standard_->GetTypeInfo(index, locale, info);
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID id, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override {
    return standard_->GetIDsOfNames(id, names, count, locale, ids);
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID id, LCID locale, WORD flags, DISPPARAMS* parameters,
                                   VARIANT* result, EXCEPINFO* exception, UINT* argumentError) override {
    return standard_->Invoke(member, id, locale, flags, parameters, result, exception, argumentError);
  }

  // IAccessible: the description and the states are this object's.
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override;
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override;

  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override { return standard_->get_accParent(parent); }
  HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override { return standard_->get_accChildCount(count); }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
    return standard_->get_accChild(child, object);
  }
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    return standard_->get_accName(child, name);
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
    return standard_->get_accValue(child, value);
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    return standard_->get_accRole(child, role);
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
    return standard_->get_accHelp(child, help);
  }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
    return standard_->get_accHelpTopic(file, child, topic);
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
    return standard_->get_accKeyboardShortcut(child, shortcut);
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override { return standard_->get_accFocus(child); }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override {
    return standard_->get_accSelection(children);
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
    return standard_->get_accDefaultAction(child, action);
  }
  HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override { return standard_->accSelect(flags, child); }
  HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) override {
    return standard_->accLocation(left, top, width, height, child);
  }
  HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
    return standard_->accNavigate(direction, start, end);
  }
  HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* child) override {
    return standard_->accHitTest(x, y, child);
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override { return standard_->accDoDefaultAction(child); }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
    return standard_->put_accName(child, name);
  }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
    return standard_->put_accValue(child, value);
  }

 private:
  // Only Release ends it.
  ~DescribedPicture() { standard_->Release(); }

  LONG references_ = 1;
  HWND window_;
  IAccessible* standard_;
  std::function<std::string()> describe_;
};

HRESULT DescribedPicture::get_accDescription(VARIANT child, BSTR* description) {
  if (!isSelf(child)) return standard_->get_accDescription(child, description);
  if (description == nullptr) return E_POINTER;
  *description = nullptr;
  // Called from the system's code: what goes wrong is told and answered as
  // a failure, never thrown through it.
  try {
    const std::wstring text = toUtf16(describe_());
    *description = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *description != nullptr ? S_OK : E_OUTOFMEMORY;
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "Pelmor: the picture could not be described: %s\n", failure.what());
    return E_FAIL;
  }
}

HRESULT DescribedPicture::get_accState(VARIANT child, VARIANT* state) {
  const HRESULT read = standard_->get_accState(child, state);
  if (read == S_OK && isSelf(child) && state->vt == VT_I4) {
    const LONG_PTR style = GetWindowLongPtrW(window_, GWL_STYLE);
    if ((style & WS_TABSTOP) != 0 && (style & WS_DISABLED) == 0) state->lVal |= STATE_SYSTEM_FOCUSABLE;
  }
  return read;
}

}  // namespace

LRESULT answerWithDescription(HWND window, WPARAM wParam, const std::function<std::string()>& describe) {
  IAccessible* standard = nullptr;
  if (CreateStdAccessibleObject(window, OBJID_CLIENT, kIAccessible, reinterpret_cast<void**>(&standard)) != S_OK ||
      standard == nullptr)
    return 0;
  DescribedPicture* described = nullptr;
  try {
    described = new DescribedPicture(window, standard, describe);
  } catch (const std::bad_alloc& failure) {
    std::fprintf(stderr, "Pelmor: no memory for the picture's accessible object: %s\n", failure.what());
    standard->Release();
    return 0;
  }
  const LRESULT answer = LresultFromObject(kIAccessible, wParam, static_cast<IAccessible*>(described));
  // The answer holds its own reference; a failed one is an error code, not
  // an object.
  described->Release();
  return answer > 0 ? answer : 0;
}
