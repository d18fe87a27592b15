// The events a screen reader hears from the program, in the order it hears
// them, through AT-SPI on a private session bus (with_session_bus.sh), while
// the real window is driven through XTEST as a person drives it: the focus
// lost by one control before another gains it, on Tab, on a click, when a
// reader moves it, when Run disables itself and when Restart ends a run; the
// window's activation before its active state, as the main window gets the
// keyboard, loses it to another window and gets it back, and as the failure
// message shows; a field's text inserted, deleted and replaced, counted in
// characters, with text beyond ASCII, and its caret after each change; keys
// offered to the reader's key listeners while the window has the keyboard,
// and none while another window has it.
//
// What the tree answers when asked (roles, names, states) is atspi_test.py's
// to check; this suite checks what the program sends unasked.

// GoogleTest before X's headers, whose macros (None, Bool) it would not survive.
#include "pelmor_test_fixture.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <atspi/atspi.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <string>
#include <vector>

// Under LeakSanitizer (the sanitize preset), this process leaves out what
// GLib and AT-SPI's client library keep: now and then they hold on to a few
// bytes of an event or a reply at its end. The program under test is a
// process of its own, checked whole.
extern "C" const char* __lsan_default_suppressions() {  // NOLINT(bugprone-reserved-identifier): the sanitizer's hook
  return "leak:libatspi.so\nleak:libgio-2.0.so\nleak:libglib-2.0.so\nleak:libgobject-2.0.so\n";
}

namespace pelmor {
namespace {

const std::string kRunButton = "push button 'Run'";
const std::string kPicture = "image 'Picture'";
const std::string kFieldA = "entry 'Parameter a ? (=< 3.8) '";
const std::string kFieldB = "entry 'Parameter b ?'";
const std::string kMainWindow = "frame 'Form1'";
const std::string kMessage = "alert 'Pelmor'";
const std::string kClose = "push button 'Close'";

// "é−𝑥": two bytes, three bytes and four bytes of UTF-8, the last beyond the
// Basic Multilingual Plane (two units of UTF-16).
const std::string kEAcute = "\xc3\xa9";
const std::string kMinus = "\xe2\x88\x92";
const std::string kMathX = "\xf0\x9d\x91\xa5";

// A role in the words of AT-SPI 2.46 (Debian 12), which later versions
// changed ("button" for "push button"): the role itself is what is checked.
std::string roleWords(AtspiRole role) {
  switch (role) {
    case ATSPI_ROLE_PUSH_BUTTON:
      return "push button";
    case ATSPI_ROLE_ENTRY:
      return "entry";
    case ATSPI_ROLE_IMAGE:
      return "image";
    case ATSPI_ROLE_FRAME:
      return "frame";
    case ATSPI_ROLE_ALERT:
      return "alert";
    default:
      return "role " + std::to_string(static_cast<int>(role));
  }
}

// One event as the reader heard it.
struct Heard {
  std::string kind;  // "object:state-changed:focused", "window:activate", ...
  AtspiAccessible* source = nullptr;
  int detail1 = 0;
  int detail2 = 0;
  std::string text;  // what an insertion or a removal carries
};

// Serves this process's side of the bus: the events and key events that
// have come in are handed to their listeners.
void serveTheBus() {
  while (g_main_context_pending(nullptr)) g_main_context_iteration(nullptr, FALSE);
}

// Every event of the kinds a screen reader follows, kept in the order they
// came. Registered before the program starts, so that the program's bridge
// knows from its start that they are listened to.
class EventLog {
 public:
  EventLog() {
    listener_ = atspi_event_listener_new(&EventLog::heard, this, nullptr);
    for (const char* kind : kKinds) {
      GError* error = nullptr;
      if (!atspi_event_listener_register(listener_, kind, &error)) {
        ADD_FAILURE() << "cannot listen to " << kind << ": " << (error != nullptr ? error->message : "");
        g_clear_error(&error);
      }
    }
    // A question to the registry, answered only once it has taken in what
    // was sent to it before: the registrations are known before the
    // program starts and asks which events are listened to.
    AtspiAccessible* desktop = atspi_get_desktop(0);
    atspi_accessible_get_child_count(desktop, nullptr);
    g_object_unref(desktop);
  }
  ~EventLog() {
    for (const char* kind : kKinds) atspi_event_listener_deregister(listener_, kind, nullptr);
    g_object_unref(listener_);
    for (Heard& event : events_) g_clear_object(&event.source);
  }
  EventLog(const EventLog&) = delete;
  EventLog& operator=(const EventLog&) = delete;

  std::size_t mark() {
    serveTheBus();
    return events_.size();
  }
  const std::vector<Heard>& events() const { return events_; }

  // The source of an event in words, "push button 'Run'", asked of the bus
  // once for each object (after the event, never inside its handler).
  std::string who(AtspiAccessible* source) {
    if (source == nullptr) return "nothing";
    if (const auto known = names_.find(source); known != names_.end()) return known->second;
    gchar* name = atspi_accessible_get_name(source, nullptr);
    std::string words =
        roleWords(atspi_accessible_get_role(source, nullptr)) + " '" + (name != nullptr ? name : "?") + "'";
    g_free(name);
    names_[source] = words;
    return words;
  }

  // The events since `mark`, each in words, of the kinds that `describe`
  // describes (it gives "" for the others).
  template <typename Describe>
  std::vector<std::string> since(std::size_t mark, Describe describe) {
    serveTheBus();
    std::vector<std::string> words;
    for (std::size_t i = mark; i < events_.size(); ++i)
      if (std::string line = describe(events_[i]); !line.empty()) words.push_back(line);
    return words;
  }

  // The focus as a reader follows it: "+X" where X gains it, "-X" where X
  // loses it.
  std::vector<std::string> focusSince(std::size_t mark) {
    return since(mark, [&](const Heard& event) -> std::string {
      if (event.kind != "object:state-changed:focused") return "";
      return (event.detail1 != 0 ? "+" : "-") + who(event.source);
    });
  }

  // What the reader hears of the windows and the focus: each window's
  // activation and its active state, and the focus, in order.
  std::vector<std::string> windowsAndFocusSince(std::size_t mark) {
    return since(mark, [&](const Heard& event) -> std::string {
      if (event.kind == "window:activate") return "activate " + who(event.source);
      if (event.kind == "window:deactivate") return "deactivate " + who(event.source);
      if (event.kind == "object:state-changed:active")
        return (event.detail1 != 0 ? "active " : "inactive ") + who(event.source);
      if (event.kind == "object:state-changed:focused") return (event.detail1 != 0 ? "+" : "-") + who(event.source);
      return "";
    });
  }

  // What the reader hears of one field's text and caret: "insert AT
  // LENGTH TEXT", "delete AT LENGTH TEXT", "caret AT".
  std::vector<std::string> textSince(std::size_t mark, const std::string& field) {
    return since(mark, [&](const Heard& event) -> std::string {
      const bool insert = event.kind == "object:text-changed:insert";
      const bool remove = event.kind == "object:text-changed:delete";
      const bool caret = event.kind == "object:text-caret-moved";
      if ((!insert && !remove && !caret) || who(event.source) != field) return "";
      if (caret) return "caret " + std::to_string(event.detail1);
      return std::string(insert ? "insert " : "delete ") + std::to_string(event.detail1) + " " +
             std::to_string(event.detail2) + " " + event.text;
    });
  }

 private:
  static constexpr const char* kKinds[] = {"object:state-changed:focused",
                                           "object:state-changed:active",
                                           "object:state-changed:enabled",
                                           "window:activate",
                                           "window:deactivate",
                                           "object:text-changed:insert",
                                           "object:text-changed:delete",
                                           "object:text-caret-moved"};

  static void heard(AtspiEvent* event, void* self) {
    Heard kept;
    kept.kind = event->type != nullptr ? event->type : "";
    kept.source = event->source != nullptr ? static_cast<AtspiAccessible*>(g_object_ref(event->source)) : nullptr;
    kept.detail1 = event->detail1;
    kept.detail2 = event->detail2;
    if (G_VALUE_HOLDS_STRING(&event->any_data) && g_value_get_string(&event->any_data) != nullptr)
      kept.text = g_value_get_string(&event->any_data);
    static_cast<EventLog*>(self)->events_.push_back(std::move(kept));
    // Each listener is given an event of its own to free.
    g_boxed_free(ATSPI_TYPE_EVENT, event);
  }

  AtspiEventListener* listener_ = nullptr;
  std::vector<Heard> events_;
  std::map<AtspiAccessible*, std::string> names_;
};

class ScreenReaderEventsTest : public PelmorTest {
 protected:
  static void SetUpTestSuite() { ASSERT_EQ(atspi_init(), 0) << "no accessibility bus"; }

  void SetUp() override {
    log = std::make_unique<EventLog>();
    PelmorTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(waitForBus([&] { return findApplication(); })) << "the program never showed on the accessibility bus";
    // At start-up the window gets the keyboard, with the focus on Run, as
    // the tree says. The program answers after it has sent what it sent
    // before, so the events of its start (the start test's) are in by then:
    // none comes after a test's first mark.
    ASSERT_TRUE(waitForBus([&] {
      AtspiAccessible* run = control(kRunButton);
      if (run == nullptr) return false;
      AtspiStateSet* states = atspi_accessible_get_state_set(run);
      const bool focused = states != nullptr && atspi_state_set_contains(states, ATSPI_STATE_FOCUSED);
      if (states != nullptr) g_object_unref(states);
      return focused;
    })) << "Run never had the focus";
  }

  void TearDown() override {
    for (AtspiAccessible* object : held) g_object_unref(object);
    g_clear_object(&application);
    program.reset();
    log.reset();
  }

  // Waits for a condition while serving the bus.
  static bool waitForBus(const std::function<bool()>& condition) {
    return waitUntil([&] {
      serveTheBus();
      return condition();
    });
  }

  bool findApplication() {
    AtspiAccessible* desktop = atspi_get_desktop(0);
    const gint count = atspi_accessible_get_child_count(desktop, nullptr);
    for (gint i = 0; i < count && application == nullptr; ++i) {
      AtspiAccessible* app = atspi_accessible_get_child_at_index(desktop, i, nullptr);
      if (app == nullptr) continue;
      if (static_cast<pid_t>(atspi_accessible_get_process_id(app, nullptr)) == program->pid())
        application = static_cast<AtspiAccessible*>(g_object_ref(app));
      g_object_unref(app);
    }
    g_object_unref(desktop);
    return application != nullptr;
  }

  // The main window's control described as `described` ("entry '...'").
  // The objects looked at are held for the test, so that none of those
  // described by who() is ever another object at the same address.
  AtspiAccessible* control(const std::string& described) {
    AtspiAccessible* frame = atspi_accessible_get_child_at_index(application, 0, nullptr);
    AtspiAccessible* found = nullptr;
    const gint count = frame != nullptr ? atspi_accessible_get_child_count(frame, nullptr) : 0;
    for (gint i = 0; i < count && found == nullptr; ++i) {
      AtspiAccessible* child = atspi_accessible_get_child_at_index(frame, i, nullptr);
      if (child == nullptr) continue;
      held.push_back(child);
      if (log->who(child) == described) found = child;
    }
    if (frame != nullptr) g_object_unref(frame);
    return found;
  }

  // Waits until the focus events since `mark` end on `to`, then checks that
  // they hand the focus over as a reader follows it: from `from`, each
  // control that gains it only once the one that had it has lost it, and
  // never two at once.
  void expectFocusHandedOver(std::size_t mark, const std::string& from, const std::string& to) {
    const bool arrived = waitForBus([&] {
      const auto focus = log->focusSince(mark);
      return !focus.empty() && focus.back() == "+" + to;
    });
    const auto focus = log->focusSince(mark);
    ASSERT_TRUE(arrived) << "the focus never announced on " << to << "; heard " << testing::PrintToString(focus);
    std::string holder = from;
    for (const std::string& event : focus) {
      const std::string control = event.substr(1);
      if (event[0] == '-') {
        EXPECT_EQ(control, holder) << "lost by one that had not the focus; heard " << testing::PrintToString(focus);
        holder.clear();
      } else {
        EXPECT_EQ(holder, "") << control << " gained the focus before " << holder << " lost it; heard "
                              << testing::PrintToString(focus);
        holder = control;
      }
    }
  }

  // Whether `count` events of the field's text and caret came since `mark`.
  bool textEventsCame(std::size_t mark, const std::string& field, std::size_t count) {
    return waitForBus([&] { return log->textSince(mark, field).size() >= count; });
  }

  void pressKey(unsigned long keysym, bool withShift = false) { display.pressKey(window, keysym, withShift); }

  std::unique_ptr<EventLog> log;
  AtspiAccessible* application = nullptr;
  // The objects control() looked at, let go of with the test.
  std::vector<AtspiAccessible*> held;
};

TEST_F(ScreenReaderEventsTest, AtStartTheWindowIsActivatedBeforeItIsActiveAndRunFocusedLast) {
  waitForBus([&] {
    const auto focus = log->focusSince(0);
    return !focus.empty() && focus.back() == "+" + kRunButton;
  });
  EXPECT_EQ(log->windowsAndFocusSince(0),
            (std::vector<std::string>{"activate " + kMainWindow, "active " + kMainWindow, "+" + kRunButton}));
}

TEST_F(ScreenReaderEventsTest, TabAndShiftTabHandTheFocusOverTheOldOneLosingItFirst) {
  struct Step {
    bool shift;
    std::vector<std::string> heard;
  };
  // Round the tab order and back: Quit and Restart are disabled.
  const std::vector<Step> steps = {
      {false, {"-" + kRunButton, "+" + kFieldA}}, {false, {"-" + kFieldA, "+" + kFieldB}},
      {false, {"-" + kFieldB, "+" + kPicture}},   {false, {"-" + kPicture, "+" + kRunButton}},
      {true, {"-" + kRunButton, "+" + kPicture}}, {true, {"-" + kPicture, "+" + kFieldB}},
      {true, {"-" + kFieldB, "+" + kFieldA}},
  };
  for (const Step& step : steps) {
    const std::size_t mark = log->mark();
    pressKey(step.shift ? XK_ISO_Left_Tab : XK_Tab, step.shift);
    const std::string to = step.heard.back().substr(1);
    ASSERT_TRUE(waitForBus([&] {
      const auto focus = log->focusSince(mark);
      return !focus.empty() && focus.back() == "+" + to;
    })) << "the focus never announced on "
        << to << "; heard " << testing::PrintToString(log->focusSince(mark));
    EXPECT_EQ(log->focusSince(mark), step.heard);
  }
}

TEST_F(ScreenReaderEventsTest, AClickHandsTheFocusOverTheOldOneLosingItFirst) {
  std::size_t mark = log->mark();
  click(kText2);
  ASSERT_NO_FATAL_FAILURE(expectFocusHandedOver(mark, kRunButton, kFieldB));
  mark = log->mark();
  click(kText1);
  ASSERT_NO_FATAL_FAILURE(expectFocusHandedOver(mark, kFieldB, kFieldA));
}

// A reader moves the focus itself (AtkComponent's grab_focus), as it does to
// a control it has found: heard as the keyboard's moves are.
TEST_F(ScreenReaderEventsTest, TheFocusAReaderGivesIsHandedOverTheOldOneLosingItFirst) {
  std::string from = kRunButton;
  for (const std::string& to : {kFieldB, kPicture, kFieldA}) {
    const std::size_t mark = log->mark();
    AtspiAccessible* target = control(to);
    ASSERT_NE(target, nullptr) << to;
    ASSERT_TRUE(atspi_component_grab_focus(ATSPI_COMPONENT(target), nullptr)) << to;
    ASSERT_NO_FATAL_FAILURE(expectFocusHandedOver(mark, from, to));
    EXPECT_EQ(log->focusSince(mark), (std::vector<std::string>{"-" + from, "+" + to}));
    from = to;
  }
}

// Run disables itself as its run starts, and the focus goes on to the field
// of a; Restart, while the run loops, empties the fields and gives the focus
// back to Run.
TEST_F(ScreenReaderEventsTest, RunDisablingItselfGivesTheFocusToFieldAAndRestartGivesItBackToRun) {
  typeInto(kText1, "3.7");
  typeInto(kText2, "2");
  ASSERT_TRUE(waitForBus([&] {
    const auto focus = log->focusSince(0);
    return !focus.empty() && focus.back() == "+" + kFieldB;
  }));
  std::size_t mark = log->mark();
  click(kRun);
  ASSERT_NO_FATAL_FAILURE(expectFocusHandedOver(mark, kFieldB, kFieldA));
  // Run's loss of its enabled state is heard before the focus reaches a.
  const auto runDisabledThenA = log->since(mark, [&](const Heard& event) -> std::string {
    if (event.kind == "object:state-changed:enabled" && event.detail1 == 0 && log->who(event.source) == kRunButton)
      return "Run disabled";
    if (event.kind == "object:state-changed:focused" && event.detail1 == 1 && log->who(event.source) == kFieldA)
      return "+a";
    return "";
  });
  EXPECT_EQ(runDisabledThenA, (std::vector<std::string>{"Run disabled", "+a"}));
  ASSERT_TRUE(waitUntil([&] { return isEnabled(kRestart); })) << "the fill did not end";

  mark = log->mark();
  click(kRestart);
  ASSERT_NO_FATAL_FAILURE(expectFocusHandedOver(mark, kFieldA, kRunButton));
  for (const auto& [field, removed] : {std::pair{kFieldA, "delete 0 3 3.7"}, std::pair{kFieldB, "delete 0 1 2"}}) {
    ASSERT_TRUE(textEventsCame(mark, field, 2))
        << field << ": heard only " << testing::PrintToString(log->textSince(mark, field));
    EXPECT_EQ(log->textSince(mark, field), (std::vector<std::string>{removed, "caret 0"})) << field;
  }
}

// The main window loses the keyboard to another window, and gets it back:
// a reader hears the focus and the window go, then the window come back
// before the focus in it.
TEST_F(ScreenReaderEventsTest, TheWindowLosesTheKeyboardAndGetsItBackInTheOrderAReaderNeeds) {
  const Window other = display.mapCover(0, 0, 40, 40, {255, 255, 255});
  std::size_t mark = log->mark();
  XSetInputFocus(display.raw(), other, RevertToPointerRoot, CurrentTime);
  XSync(display.raw(), False);
  const std::vector<std::string> lost = {"-" + kRunButton, "deactivate " + kMainWindow, "inactive " + kMainWindow};
  ASSERT_TRUE(waitForBus([&] { return log->windowsAndFocusSince(mark).size() >= lost.size(); }))
      << "heard only " << testing::PrintToString(log->windowsAndFocusSince(mark));
  EXPECT_EQ(log->windowsAndFocusSince(mark), lost);

  mark = log->mark();
  XSetInputFocus(display.raw(), window, RevertToPointerRoot, CurrentTime);
  XSync(display.raw(), False);
  const std::vector<std::string> regained = {"activate " + kMainWindow, "active " + kMainWindow, "+" + kRunButton};
  ASSERT_TRUE(waitForBus([&] { return log->windowsAndFocusSince(mark).size() >= regained.size(); }))
      << "heard only " << testing::PrintToString(log->windowsAndFocusSince(mark));
  EXPECT_EQ(log->windowsAndFocusSince(mark), regained);
  display.removeCover(other);
}

// The failure message takes the keyboard: the main window goes, then the
// message comes, activated before it is active, with the focus on Close.
TEST_F(ScreenReaderEventsTest, TheFailureMessageIsActivatedBeforeItIsActiveAndCloseFocusedLast) {
  typeInto(kText2, "1e39");
  ASSERT_TRUE(waitForBus([&] {
    const auto focus = log->focusSince(0);
    return !focus.empty() && focus.back() == "+" + kFieldB;
  }));
  const std::size_t mark = log->mark();
  click(kRun);
  ASSERT_TRUE(waitForBus([&] {
    const auto heard = log->windowsAndFocusSince(mark);
    return !heard.empty() && heard.back() == "+" + kClose;
  })) << "the focus never announced on Close; heard "
      << testing::PrintToString(log->windowsAndFocusSince(mark));
  // The focus goes from b to Close, through Run and a or not as the
  // machine's load has the run fail before or after a look at the window;
  // whichever, each loses it before the next gains it, the last in the main
  // window before that window goes.
  ASSERT_NO_FATAL_FAILURE(expectFocusHandedOver(mark, kFieldB, kClose));
  const auto heard = log->windowsAndFocusSince(mark);
  std::vector<std::string> windows;
  std::copy_if(heard.begin(), heard.end(), std::back_inserter(windows),
               [](const std::string& event) { return event[0] != '+' && event[0] != '-'; });
  EXPECT_EQ(windows, (std::vector<std::string>{"deactivate " + kMainWindow, "inactive " + kMainWindow,
                                               "activate " + kMessage, "active " + kMessage}));
  const auto deactivated = std::find(heard.begin(), heard.end(), "deactivate " + kMainWindow);
  ASSERT_NE(deactivated, heard.begin());
  EXPECT_EQ(std::prev(deactivated)->front(), '-') << testing::PrintToString(heard);
  EXPECT_EQ(heard.back(), "+" + kClose) << testing::PrintToString(heard);
}

// A field's text as a reader hears it change, in characters, with text of
// two, three and four bytes a character: a paste, a caret moved, a key typed
// and erased, a selection replaced by a paste (a removal, then an insertion),
// and the caret set through AT-SPI; after each, where the caret went.
TEST_F(ScreenReaderEventsTest, AFieldsTextChangesAndItsCaretAreCountedInCharacters) {
  click(kText1);
  AtspiAccessible* field = control(kFieldA);
  ASSERT_NE(field, nullptr);
  AtspiText* text = ATSPI_TEXT(field);
  ASSERT_TRUE(waitForBus([&] {
    const auto focus = log->focusSince(0);
    return !focus.empty() && focus.back() == "+" + kFieldA;
  }));

  struct Step {
    std::string what;
    std::function<void()> act;
    std::vector<std::string> heard;
    std::string textAfter;
  };
  const std::vector<Step> steps = {
      {"paste é−𝑥",
       [&] { ASSERT_TRUE(display.paste(window, kEAcute + kMinus + kMathX)); },
       {"insert 0 3 " + kEAcute + kMinus + kMathX, "caret 3"},
       kEAcute + kMinus + kMathX},
      {"Left", [&] { pressKey(XK_Left); }, {"caret 2"}, kEAcute + kMinus + kMathX},
      {"type 5", [&] { display.type(window, "5"); }, {"insert 2 1 5", "caret 3"}, kEAcute + kMinus + "5" + kMathX},
      {"BackSpace", [&] { pressKey(XK_BackSpace); }, {"delete 2 1 5", "caret 2"}, kEAcute + kMinus + kMathX},
      {"Shift+Left", [&] { pressKey(XK_Left, true); }, {"caret 1"}, kEAcute + kMinus + kMathX},
      {"paste é over the selected −",
       [&] { ASSERT_TRUE(display.paste(window, kEAcute)); },
       {"delete 1 1 " + kMinus, "insert 1 1 " + kEAcute, "caret 2"},
       kEAcute + kEAcute + kMathX},
      {"End", [&] { pressKey(XK_End); }, {"caret 3"}, kEAcute + kEAcute + kMathX},
      {"caret set to 1 through AT-SPI",
       [&] { ASSERT_TRUE(atspi_text_set_caret_offset(text, 1, nullptr)); },
       {"caret 1"},
       kEAcute + kEAcute + kMathX},
      {"type 7 there",
       [&] { display.type(window, "7"); },
       {"insert 1 1 7", "caret 2"},
       kEAcute + "7" + kEAcute + kMathX},
      {"caret set to the end through AT-SPI",
       [&] { ASSERT_TRUE(atspi_text_set_caret_offset(text, 4, nullptr)); },
       {"caret 4"},
       kEAcute + "7" + kEAcute + kMathX},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    const std::size_t mark = log->mark();
    step.act();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(textEventsCame(mark, kFieldA, step.heard.size()))
        << "heard only " << testing::PrintToString(log->textSince(mark, kFieldA)) << ", not "
        << testing::PrintToString(step.heard);
    EXPECT_EQ(log->textSince(mark, kFieldA), step.heard);
    gchar* now = atspi_text_get_text(text, 0, -1, nullptr);
    EXPECT_EQ(std::string(now != nullptr ? now : ""), step.textAfter);
    g_free(now);
    if (step.what == "Shift+Left") {
      // The selection, the − alone, in characters too.
      AtspiRange* selected = atspi_text_get_selection(text, 0, nullptr);
      ASSERT_NE(selected, nullptr);
      EXPECT_EQ(selected->start_offset, 1);
      EXPECT_EQ(selected->end_offset, 2);
      g_free(selected);
    }
  }
  EXPECT_EQ(atspi_text_get_character_count(text, nullptr), 4);
  EXPECT_EQ(atspi_text_get_caret_offset(text, nullptr), 4);
  EXPECT_EQ(atspi_text_get_character_at_offset(text, 3, nullptr), 0x1d465);
}

// Keys reach the reader's key listeners (its echo and its own commands)
// while the window has the keyboard, and none while another window has it.
class KeyListener {
 public:
  KeyListener() {
    listener_ = atspi_device_listener_new(&KeyListener::heard, this, nullptr);
    // As a screen reader listens: told of each key before the program
    // handles it, and able to take it. (The registry's answer says whether
    // it grabbed keys for itself, which it does for none here.)
    GError* error = nullptr;
    const auto sync =
        static_cast<AtspiKeyListenerSyncType>(ATSPI_KEYLISTENER_SYNCHRONOUS | ATSPI_KEYLISTENER_CANCONSUME);
    atspi_register_keystroke_listener(listener_, nullptr, 0, kPressAndRelease, sync, &error);
    if (error != nullptr) {
      ADD_FAILURE() << "cannot listen to keys: " << error->message;
      g_clear_error(&error);
    }
  }
  ~KeyListener() {
    atspi_deregister_keystroke_listener(listener_, nullptr, 0, kPressAndRelease, nullptr);
    g_object_unref(listener_);
  }
  KeyListener(const KeyListener&) = delete;
  KeyListener& operator=(const KeyListener&) = delete;

  // "press 5", "release 5", ...
  std::vector<std::string> keys;

 private:
  static constexpr AtspiKeyEventMask kPressAndRelease =
      (1 << ATSPI_KEY_PRESSED_EVENT) | (1 << ATSPI_KEY_RELEASED_EVENT);

  static gboolean heard(AtspiDeviceEvent* key, void* self) {
    const bool press = key->type == ATSPI_KEY_PRESSED_EVENT;
    static_cast<KeyListener*>(self)->keys.push_back(std::string(press ? "press " : "release ") +
                                                    (key->event_string != nullptr ? key->event_string : ""));
    g_boxed_free(ATSPI_TYPE_DEVICE_EVENT, key);  // each listener is given one of its own to free
    return FALSE;                                // not taken: the program has it too
  }

  AtspiDeviceListener* listener_ = nullptr;
};

TEST_F(ScreenReaderEventsTest, KeysReachTheReadersListenersWhileTheWindowHasTheKeyboard) {
  KeyListener listener;
  click(kText1);
  display.type(window, "5");
  const std::vector<std::string> five = {"press 5", "release 5"};
  ASSERT_TRUE(waitForBus([&] { return listener.keys.size() >= 2; })) << testing::PrintToString(listener.keys);
  EXPECT_EQ(listener.keys, five);

  // Another window takes the keyboard, and gets a key; then the window gets
  // the keyboard back, and a key.
  const Window other = display.mapCover(0, 0, 40, 40, {255, 255, 255});
  std::size_t mark = log->mark();
  XSetInputFocus(display.raw(), other, RevertToPointerRoot, CurrentTime);
  XSync(display.raw(), False);
  ASSERT_TRUE(waitForBus([&] {
    const auto heard = log->windowsAndFocusSince(mark);
    return !heard.empty() && heard.back() == "inactive " + kMainWindow;
  })) << "the window never announced inactive; heard "
      << testing::PrintToString(log->windowsAndFocusSince(mark));
  const KeyCode seven = XKeysymToKeycode(display.raw(), XK_7);
  XTestFakeKeyEvent(display.raw(), seven, True, CurrentTime);
  XTestFakeKeyEvent(display.raw(), seven, False, CurrentTime);
  XSync(display.raw(), False);
  mark = log->mark();
  XSetInputFocus(display.raw(), window, RevertToPointerRoot, CurrentTime);
  XSync(display.raw(), False);
  ASSERT_TRUE(waitForBus([&] {
    const auto focus = log->focusSince(mark);
    return !focus.empty() && focus.back() == "+" + kFieldA;
  })) << "the focus never came back to a";
  display.type(window, "6");
  ASSERT_TRUE(waitForBus([&] { return listener.keys.size() >= 4; })) << testing::PrintToString(listener.keys);
  EXPECT_EQ(listener.keys, (std::vector<std::string>{"press 5", "release 5", "press 6", "release 6"}));
  display.removeCover(other);
}

}  // namespace
}  // namespace pelmor
