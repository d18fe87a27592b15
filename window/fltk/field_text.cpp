#include "field_text.h"

#include <algorithm>
#include <cstddef>

namespace field_text {

std::u32string charactersOf(const char* bytes, int length) {
  gchar* valid = g_utf8_make_valid(bytes, length);
  glong count = 0;
  gunichar* wide = g_utf8_to_ucs4_fast(valid, -1, &count);
  std::u32string characters(reinterpret_cast<const char32_t*>(wide), static_cast<std::size_t>(count));
  g_free(wide);
  g_free(valid);
  return characters;
}

gchar* utf8Of(const std::u32string& characters, int start, int end) {
  const int length = static_cast<int>(characters.size());
  if (end < 0 || end > length) end = length;
  start = std::clamp(start, 0, end);
  static_assert(sizeof(char32_t) == sizeof(gunichar));
  gchar* text = g_ucs4_to_utf8(reinterpret_cast<const gunichar*>(characters.data()) + start, end - start, nullptr,
                               nullptr, nullptr);
  return text != nullptr ? text : g_strdup("");
}

int characterOffset(const char* bytes, int size, int byteOffset) {
  return static_cast<int>(charactersOf(bytes, std::clamp(byteOffset, 0, size)).size());
}

int byteOffset(const char* bytes, int size, int characterOffset) {
  int offset = 0;
  for (int i = 0; i < characterOffset && offset < size; ++i) {
    // None past the last character: the text's end.
    const gchar* next = g_utf8_find_next_char(bytes + offset, bytes + size);
    offset = next != nullptr ? static_cast<int>(next - bytes) : size;
  }
  return std::min(offset, size);
}

Change changeBetween(const std::u32string& before, const std::u32string& now) {
  std::size_t head = 0;
  while (head < before.size() && head < now.size() && before[head] == now[head]) ++head;
  std::size_t tail = 0;
  while (tail < before.size() - head && tail < now.size() - head &&
         before[before.size() - 1 - tail] == now[now.size() - 1 - tail])
    ++tail;
  return {static_cast<int>(head), static_cast<int>(before.size() - head - tail),
          static_cast<int>(now.size() - head - tail)};
}

}  // namespace field_text
