#include "accessibility_bridge.h"

#include <FL/Fl.H>
#include <FL/x.H>
#include <X11/Xutil.h>
#include <atk-bridge.h>
#include <dbus/dbus.h>

#include <cstdlib>
#include <string>
#include <utility>

#include "keysym_text.h"
#include "main_window.h"

namespace {

GQuark bridgeQuark() { return g_quark_from_static_string("pelmor-accessibility-bridge"); }

// The text of a property of the display's root window, "" where it has none.
std::string rootProperty(Display* display, const char* name) {
  const Atom property = XInternAtom(display, name, True);
  if (property == None) return {};
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long remaining = 0;
  unsigned char* data = nullptr;
  const bool read = XGetWindowProperty(display, DefaultRootWindow(display), property, 0, 1024, False, AnyPropertyType,
                                       &type, &format, &count, &remaining, &data) == Success;
  std::string text;
  if (read && data != nullptr && format == 8) text.assign(reinterpret_cast<const char*>(data), count);
  if (data != nullptr) XFree(data);
  return text;
}

// Whether a bus answers at the address: a connection that is opened and
// closed at once, which fails at once where no bus listens. The
// accessibility bus's launcher names its bus on the root window, and may
// have gone without taking the name away; the bridge's library would then
// print a warning for each start.
bool answersAt(const std::string& address) {
  DBusError error;
  dbus_error_init(&error);
  DBusConnection* connection = dbus_connection_open_private(address.c_str(), &error);
  dbus_error_free(&error);
  if (connection == nullptr) return false;
  dbus_connection_close(connection);
  dbus_connection_unref(connection);
  return true;
}

// A bus is looked for where the bridge's library looks: the session bus,
// which names the accessibility bus, then the display's root window. Without
// this test a start with no session bus had the bridge's library autolaunch
// one, with the accessibility bus's launcher, which outlived the program.
bool aBusIsThere(Display* display) {
  if (std::getenv("NO_AT_BRIDGE") != nullptr) return false;
  const char* session = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (session != nullptr && *session != '\0' && answersAt(session)) return true;
  if (display == nullptr) return false;
  const std::string accessibilityBus = rootProperty(display, "AT_SPI_BUS");
  return !accessibilityBus.empty() && answersAt(accessibilityBus);
}

}  // namespace

std::unique_ptr<AccessibilityBridge> AccessibilityBridge::startWhereABusIs(
    Display* display, Pelmor& window, std::function<std::string()> describePicture) {
  if (!aBusIsThere(display)) return nullptr;
  return std::unique_ptr<AccessibilityBridge>(new AccessibilityBridge(window, std::move(describePicture)));
}

AccessibilityBridge::AccessibilityBridge(Pelmor& window, std::function<std::string()> describePicture)
    : window_(window), tree_(window.xclass(), window, std::move(describePicture)) {
  auto* util = static_cast<AtkUtilClass*>(g_type_class_ref(ATK_TYPE_UTIL));
  util->get_root = root;
  util->get_toolkit_name = toolkitName;
  util->get_toolkit_version = toolkitVersion;
  util->add_key_event_listener = addKeyListener;
  util->remove_key_event_listener = removeKeyListener;
  g_type_class_unref(util);
  g_type_set_qdata(ATK_TYPE_UTIL, bridgeQuark(), this);

  glib_ = std::make_unique<GlibInFltkWait>();
  atk_bridge_adaptor_init(nullptr, nullptr);
  // The bridge's connection is now among the context's sources.
  glib_->serveSoon();
  Fl::event_dispatch(dispatch);
  window_.setAnnouncer(&tree_);
}

AccessibilityBridge::~AccessibilityBridge() {
  window_.setAnnouncer(nullptr);
  Fl::event_dispatch(nullptr);
  atk_bridge_adaptor_cleanup();
  g_type_set_qdata(ATK_TYPE_UTIL, bridgeQuark(), nullptr);
}

AccessibilityBridge* AccessibilityBridge::ofProcess() {
  return static_cast<AccessibilityBridge*>(g_type_get_qdata(ATK_TYPE_UTIL, bridgeQuark()));
}

AtkObject* AccessibilityBridge::root() {
  AccessibilityBridge* bridge = ofProcess();
  return bridge != nullptr ? bridge->tree_.root() : nullptr;
}

const gchar* AccessibilityBridge::toolkitName() { return "FLTK"; }

const gchar* AccessibilityBridge::toolkitVersion() { return "1.3"; }

guint AccessibilityBridge::addKeyListener(AtkKeySnoopFunc listener, gpointer data) {
  AccessibilityBridge* bridge = ofProcess();
  if (bridge == nullptr) return 0;
  bridge->keyListeners_[++bridge->lastKeyListener_] = {listener, data};
  return bridge->lastKeyListener_;
}

void AccessibilityBridge::removeKeyListener(guint id) {
  if (AccessibilityBridge* bridge = ofProcess(); bridge != nullptr) bridge->keyListeners_.erase(id);
}

int AccessibilityBridge::dispatch(int event, Fl_Window* window) {
  AccessibilityBridge* bridge = ofProcess();
  if (bridge != nullptr && (event == FL_KEYDOWN || event == FL_KEYUP) && bridge->keyTaken(event)) return 1;
  const int handled = Fl::handle_(event, window);
  // The window system gives and takes the keyboard through these two.
  if (bridge != nullptr && event == FL_FOCUS) bridge->tree_.setKeyboardWindow(window);
  if (bridge != nullptr && event == FL_UNFOCUS && bridge->tree_.keyboardWindow() == window)
    bridge->tree_.setKeyboardWindow(nullptr);
  // Whatever a person's event changed (the focus, a field's text or caret,
  // a button's state) is looked at once the event is handled; moving the
  // pointer changes none of it.
  if (bridge != nullptr && event != FL_MOVE && event != FL_DRAG && event != FL_ENTER && event != FL_LEAVE)
    bridge->tree_.syncSoon();
  return handled;
}

// The key of the event being handled, offered to the listeners as the
// toolkits that carry ATK describe it: the character it types, or the
// keysym's name where it types none (Tab, Return). Xlib's own text of a key
// is in Latin-1, which the bus refuses.
bool AccessibilityBridge::keyTaken(int event) {
  if (keyListeners_.empty() || fl_xevent == nullptr || (fl_xevent->type != KeyPress && fl_xevent->type != KeyRelease))
    return false;
  XKeyEvent key = fl_xevent->xkey;
  KeySym keysym = NoSymbol;
  XLookupString(&key, nullptr, 0, &keysym, nullptr);  // the keysym alone, no text
  const char* name = XKeysymToString(keysym);
  const std::string text = keysymText(keysym);
  const std::string told = text.empty() && name != nullptr ? std::string(name) : text;
  AtkKeyEventStruct described{};
  described.type = event == FL_KEYDOWN ? ATK_KEY_EVENT_PRESS : ATK_KEY_EVENT_RELEASE;
  described.state = key.state;
  described.keyval = static_cast<guint>(keysym);
  described.string = const_cast<gchar*>(told.c_str());
  described.length = static_cast<gint>(told.size());
  described.keycode = static_cast<guint16>(key.keycode);
  described.timestamp = static_cast<guint32>(key.time);
  // A copy: a listener may add or remove listeners.
  const auto listeners = keyListeners_;
  bool taken = false;
  for (const auto& [id, listener] : listeners)
    if (listener.function(&described, listener.data) != 0) taken = true;
  return taken;
}
