// The failure message shows the whole of its text, at any density and for
// any message: real failures of the program, each kind, with short and long
// a and b, at 96 and 192 dpi, read back from the screen. The message's last
// word, which stands on its last line, must be drawn.
//
// The word is looked for as the toolkit draws it: this test draws it itself,
// with the toolkit, in the font and size of the program's text, over the
// message's own background, and looks for exactly those pixels.

// (GoogleTest before the toolkit, whose X headers define words like None.)
#include "pelmor_test_fixture.h"

#include <FL/Enumerations.H>
#include <FL/Fl.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <sstream>

namespace {

using namespace pelmor;

constexpr int kFontSize = 14;  // at scale 1, in pixels: the toolkit's usual size

// The last word of a text, and how often it occurs in it.
std::string lastWord(const std::string& text) {
  std::istringstream words(text);
  std::string word;
  std::string last;
  while (words >> word) last = word;
  return last;
}

int occurrences(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// `word` as the toolkit draws it in black on `background`, cropped to its
// ink.
Image drawnWord(const std::string& word, int size, const Rgb& background) {
  fl_open_display();
  fl_font(FL_HELVETICA, size);
  const int width = static_cast<int>(fl_width(word.c_str())) + 4 * size;
  const int height = 3 * size;
  const Fl_Offscreen offscreen = fl_create_offscreen(width, height);
  fl_begin_offscreen(offscreen);
  fl_color(static_cast<uchar>(background.red), static_cast<uchar>(background.green),
           static_cast<uchar>(background.blue));
  fl_rectf(0, 0, width, height);
  fl_font(FL_HELVETICA, size);
  fl_color(FL_FOREGROUND_COLOR);
  fl_draw(word.c_str(), 2 * size, 2 * size);
  std::vector<uchar> rgb(static_cast<std::size_t>(width * height * 3));
  fl_read_image(rgb.data(), 0, 0, width, height);
  fl_end_offscreen();
  fl_delete_offscreen(offscreen);

  Image full{width, height, {}};
  for (std::size_t i = 0; i < rgb.size(); i += 3) full.pixels.push_back({rgb[i], rgb[i + 1], rgb[i + 2]});
  int left = width, right = -1, top = height, bottom = -1;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (full.at(x, y) == background) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  Image ink{std::max(right - left + 1, 0), std::max(bottom - top + 1, 0), {}};
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) ink.pixels.push_back(full.at(x, y));
  return ink;
}

bool contains(const Image& image, const Image& part) {
  for (int y = 0; y + part.height <= image.height; ++y) {
    for (int x = 0; x + part.width <= image.width; ++x) {
      bool same = true;
      for (int v = 0; v < part.height && same; ++v)
        for (int u = 0; u < part.width && same; ++u) same = image.at(x + u, y + v) == part.at(u, v);
      if (same) return true;
    }
  }
  return false;
}

struct FailingParameters {
  std::string a;
  std::string b;
  int dpi;
  std::string name;
};

void PrintTo(const FailingParameters& parameters, std::ostream* out) { *out << parameters.name; }

class WholeFailureMessageTest : public PelmorTest, public testing::WithParamInterface<FailingParameters> {
 protected:
  void SetUp() override {
    display.setDesktopResources("Xft.dpi:\t" + std::to_string(GetParam().dpi) + "\n");
    scale = GetParam().dpi / 96;
    start();
  }
};

TEST_P(WholeFailureMessageTest, ShowsTheLastLineOfItsText) {
  typeInto(kText1, GetParam().a);
  typeInto(kText2, GetParam().b);
  click(kRun);
  const Window message = waitForFailureMessage();
  ASSERT_NE(message, 0U) << "no failure message";
  // The report on standard error is "Pelmor: " and the message's text.
  ASSERT_TRUE(waitUntil([&] { return !program->standardError().empty(); }));
  const std::string text = program->standardError();
  const std::string word = lastWord(text);
  ASSERT_EQ(occurrences(text, word), 1) << "the last word must tell the last line: " << text;

  const auto box = display.geometry(message);
  // The message's background, beside the Close button.
  const Rgb background = display.capture(message, 2, box.height - 2, 1, 1).pixels.front();
  const Image drawn = drawnWord(word, kFontSize * scale, background);
  ASSERT_GT(drawn.width, 0);
  EXPECT_TRUE(waitUntil([&] { return contains(display.capture(message, 0, 0, box.width, box.height), drawn); }))
      << "the message does not show its last word, \"" << word << "\", of:\n"
      << text;
  display.pressKey(message, XK_Return);
  expectEndsWithStatus(1);
}

// Runs that fail at once, in a certain way; the site is the random picks'.
std::vector<FailingParameters> failingRuns() {
  const std::vector<FailingParameters> runs{
      {"", "40", 0, "NoColour"},
      {"-1e6", "", 0, "Overflow"},
      {"", "1e39", 0, "InfiniteB"},
      {"", "-16", 0, "DivisionByZeroOrNoColour"},
      {"-1234567.891234567", "2.125", 0, "OverflowWithLongA"},
      {"-0.0001234567891234567", "40.12345", 0, "NoColourWithLongAAndB"},
      {"3.7", "-2.123457", 0, "NegativeLongB"},
  };
  std::vector<FailingParameters> all;
  for (const int dpi : {96, 192}) {
    for (FailingParameters run : runs) {
      run.dpi = dpi;
      run.name += "At" + std::to_string(dpi) + "Dpi";
      all.push_back(run);
    }
  }
  return all;
}

INSTANTIATE_TEST_SUITE_P(Failures, WholeFailureMessageTest, testing::ValuesIn(failingRuns()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
