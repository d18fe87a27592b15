// What a screen reader finds in the Windows program under Wine: its window
// read through Active Accessibility, as Windows' screen readers read
// standard controls, by the Windows build's accessible_names.exe, while the
// program is driven as a person would drive it. Names and states are
// checked, roles not: Wine gives buttons and labels the role "client" where
// Windows says push button and static text.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "pelmor_test_fixture.h"

namespace pelmor {
namespace {

// A control as read: its role, the states that hold among unavailable,
// focused and read-only ("-" for none), whether it is focusable, and its
// name and description ("(none)" for none).
struct Read {
  std::string role;
  std::string states;
  bool focusable = false;
  std::string name;
  std::string description;
};

// The states as read, less "focusable", which `read` takes.
void takeStates(const std::string& words, Read& read) {
  std::istringstream each(words);
  read.states.clear();
  for (std::string word; each >> word;) {
    if (word == "focusable") {
      read.focusable = true;
    } else if (word != "-") {
      read.states += (read.states.empty() ? "" : " ") + word;
    }
  }
  if (read.states.empty()) read.states = "-";
}

// The window captioned `caption` as read, by control id (0 the window
// itself, named by its caption); empty when it could not be read.
struct WindowRead {
  std::map<int, Read> byId;
  std::string text;  // as printed, for messages
};

// The reader's output goes to a file, not a pipe: the Wine processes that
// its COM starts (rpcss) hold its standard output open after it has ended.
WindowRead readWindow(const std::string& caption) {
  WindowRead window;
  char path[] = "/tmp/pelmor-accessible-names.XXXXXX";
  const int file = mkstemp(path);
  if (file < 0) return window;
  close(file);
  const std::string command = std::string(PELMOR_ACCESSIBLE_NAMES) + " '" + caption + "' >" + path + " 2>&1";
  const int status = std::system(command.c_str());
  {
    std::ifstream in(path);
    window.text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::remove(path);
  if (status != 0) return {{}, window.text};
  std::istringstream lines(window.text);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::string id;
    std::string states;
    Read read;
    if (!std::getline(fields, id, '\t') || !std::getline(fields, read.role, '\t') ||
        !std::getline(fields, states, '\t') || !std::getline(fields, read.name, '\t') ||
        !std::getline(fields, read.description))
      return {{}, window.text};
    takeStates(states, read);
    // A trailing blank, which no screen reader speaks, is not compared (nor
    // the carriage return of Windows' line ends).
    read.name.erase(read.name.find_last_not_of(" \r") + 1);
    read.description.erase(read.description.find_last_not_of(" \r") + 1);
    window.byId[std::stoi(id)] = read;
  }
  return window;
}

// The controls' ids: the first is 100, then one each in the window's
// design order.
enum Id { kPictureId = 100, kRunId, kText1Id, kText2Id, kLabel1Id, kLabel2Id, kQuitId, kRestartId };

// What a screen reader must find for each control: its name and its states.
struct Expected {
  int id;
  std::string states;
  std::string name;
};

class AccessibilityTest : public PelmorTest {
 protected:
  // Reads the main window until every control of `expected` reads as
  // given (the program may still be on its way there), then checks it.
  void expectControls(const std::vector<Expected>& expected) {
    WindowRead read;
    const auto matches = [&] {
      read = readWindow("Form1");
      for (const Expected& each : expected) {
        const auto found = read.byId.find(each.id);
        if (found == read.byId.end() || found->second.states != each.states || found->second.name != each.name)
          return false;
      }
      return true;
    };
    if (waitUntil(matches)) return;
    for (const Expected& each : expected) {
      ASSERT_TRUE(read.byId.contains(each.id)) << "no control of id " << each.id << " in:\n" << read.text;
      EXPECT_EQ(read.byId[each.id].name, each.name) << "id " << each.id;
      EXPECT_EQ(read.byId[each.id].states, each.states) << "id " << each.id;
    }
  }
};

TEST_F(AccessibilityTest, AtStartEveryControlHasItsNameAndRunHasTheFocus) {
  expectControls({
      {0, "-", "Form1"},
      {kPictureId, "-", "Picture"},
      {kRunId, "focused", "Run"},
      {kText1Id, "-", "Parameter a ? (=< 3.8)"},
      {kText2Id, "-", "Parameter b ?"},
      {kLabel1Id, "-", "Parameter a ? (=< 3.8)"},
      {kLabel2Id, "-", "Parameter b ?"},
      {kQuitId, "unavailable", "Quit"},
      {kRestartId, "unavailable", "Restart"},
  });
}

TEST_F(AccessibilityTest, TheStatesFollowARunAndTheFocusMovesFromRunToA) {
  display.pressKey(window, XK_Return);  // Run has the focus
  ASSERT_TRUE(waitUntil([&] { return !isEnabled(kRun) && isEnabled(kRestart); })) << "Run was not pressed";
  expectControls({
      {kRunId, "unavailable", "Run"},
      {kText1Id, "focused", "Parameter a ? (=< 3.8)"},
      {kText2Id, "-", "Parameter b ?"},
      {kQuitId, "-", "Quit"},
      {kRestartId, "-", "Restart"},
  });
  click(kQuit);
  expectEndsWithStatus(0);
}

// What the picture is said to show, read through the system as a screen
// reader reads it: its description, for a run with a = 3.7 and b = 2.
const std::regex kRunDescribed{R"(Lower half, a = 3\.7: [0-9]+ colours?(, [a-z ]+ [0-9]+ %)+\. )"
                               R"(Upper half, b = 2: [0-9]+ colours?(, [a-z ]+ [0-9]+ %)+\.)"};

TEST_F(AccessibilityTest, ThePictureIsAFocusableTabStopThatTellsWhatTheRunShows) {
  Read picture;
  const auto readPicture = [&] {
    const WindowRead read = readWindow("Form1");
    const auto found = read.byId.find(kPictureId);
    if (found == read.byId.end()) return false;
    picture = found->second;
    return true;
  };
  ASSERT_TRUE(waitUntil([&] { return readPicture() && picture.description.starts_with("Blank: "); }))
      << "before a run: " << picture.description;
  EXPECT_TRUE(picture.focusable);
  EXPECT_EQ(picture.name, "Picture");

  startRun("3.7", "2");
  // From a, Shift+Tab passes Run, disabled while the run loops, to the
  // picture, first in tab order.
  click(kText1);
  display.pressKey(window, XK_Tab, true);
  ASSERT_TRUE(waitUntil([&] { return readPicture() && picture.states == "focused"; }))
      << "the picture did not take the focus: " << picture.states;
  EXPECT_TRUE(picture.focusable);
  EXPECT_TRUE(std::regex_match(picture.description, kRunDescribed)) << picture.description;
  std::printf("The picture's description, read through oleacc: %s\n", picture.description.c_str());

  // Asked again as the run goes on, it tells what the run has made since.
  const std::string first = picture.description;
  EXPECT_TRUE(waitUntil([&] {
    return readPicture() && std::regex_match(picture.description, kRunDescribed) && picture.description != first;
  })) << "still "
      << first;
  click(kQuit);
  expectEndsWithStatus(0);
}

TEST_F(AccessibilityTest, TheFailureMessageIsReadWithItsTextAndItsFocusedButton) {
  typeInto(kText2, "1e39");
  click(kRun);
  ASSERT_NE(waitForFailureMessage(), 0U) << "no failure message";
  WindowRead box;
  ASSERT_TRUE(waitUntil([&] {
    box = readWindow("Pelmor");
    for (const auto& [id, read] : box.byId)
      if (read.name == "OK" && read.states.find("focused") != std::string::npos) return true;
    return false;
  })) << "no focused OK button in:\n"
      << box.text;
  EXPECT_EQ(box.byId.at(0).name, "Pelmor") << box.text;
  bool messageRead = false;
  for (const auto& [id, read] : box.byId) {
    if (read.name.starts_with("The run stopped. ") &&
        read.name.find("beyond the single-precision range") != std::string::npos &&
        read.name.find("A run goes on for ever with a from 0 to 3.8") != std::string::npos)
      messageRead = true;
  }
  EXPECT_TRUE(messageRead) << "the message's text is not among:\n" << box.text;
  display.pressKey(waitForFailureMessage(), XK_Escape);
  expectEndsWithStatus(1);
}

}  // namespace
}  // namespace pelmor
