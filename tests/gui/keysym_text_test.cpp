// The text a key types, as a screen reader's key listeners are told it:
// every character in UTF-8, nothing for the keys that type none, and never
// bytes the bus would refuse.

#include <gtest/gtest.h>

#include <X11/keysym.h>
#include <glib.h>

#include "keysym_text.h"

namespace {

struct Key {
  KeySym keysym;
  const char* text;
};

TEST(KeysymTextTest, EachKeyTypesItsCharacterInUtf8OrNothing) {
  const Key keys[] = {
      {XK_space, " "},
      {XK_period, "."},
      {XK_asciitilde, "~"},
      {XK_a, "a"},
      {XK_Z, "Z"},
      {XK_7, "7"},
      {XK_nobreakspace, "\u00a0"},
      {XK_eacute, "\u00e9"},
      {XK_ydiaeresis, "\u00ff"},
      {0x1002212, "\u2212"},      // minus sign, as a Unicode keysym
      {0x101f600, "\U0001F600"},  // beyond the Basic Multilingual Plane
      {0x1110000, ""},            // past the last code point
      {0x100d800, ""},            // a surrogate, no character
      {0x1000100 + 0x7f, "\u017f"},
      {XK_Tab, ""},
      {XK_BackSpace, ""},
      {XK_Return, ""},
      {XK_Left, ""},
      {XK_F1, ""},
      {XK_Shift_L, ""},
      {XK_Delete, ""},
      {0x7f, ""},
      {0x1f, ""},
      {0x1000009, ""},  // a control character, as a Unicode keysym
      {NoSymbol, ""},
  };
  for (const Key& key : keys) {
    const std::string text = keysymText(key.keysym);
    EXPECT_EQ(text, key.text) << std::hex << "keysym 0x" << key.keysym;
    EXPECT_TRUE(g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr));
  }
}

}  // namespace
