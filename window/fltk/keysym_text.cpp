#include "keysym_text.h"

#include <glib.h>

std::string keysymText(KeySym keysym) {
  gunichar character = 0;
  if ((keysym >= 0x20 && keysym <= 0x7e) || (keysym >= 0xa0 && keysym <= 0xff)) {
    character = static_cast<gunichar>(keysym);
  } else if (keysym >= 0x1000100 && keysym <= 0x110ffff) {
    character = static_cast<gunichar>(keysym - 0x1000000);
  }
  if (character == 0 || !g_unichar_isprint(character)) return {};
  char text[8] = {};
  const gint length = g_unichar_to_utf8(character, text);
  return {text, static_cast<std::size_t>(length)};
}
