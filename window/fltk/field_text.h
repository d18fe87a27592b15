#pragma once

#include <glib.h>

#include <string>

// A field's text as assistive technology counts it, in characters, where the
// toolkit keeps bytes of UTF-8; and a change of it, as a screen reader is
// told of one: what was removed and what was inserted in its place.
namespace field_text {

// The characters of `length` bytes of UTF-8; a byte that is not UTF-8 is one
// replacement character.
std::u32string charactersOf(const char* bytes, int length);

// Characters `start` up to `end` (to the last if `end` is negative or past
// it) in UTF-8, for the caller to g_free; never null.
gchar* utf8Of(const std::u32string& characters, int start, int end);

// The character offset of a byte offset in `size` bytes of UTF-8, and the
// byte offset of a character offset, each kept within the text.
int characterOffset(const char* bytes, int size, int byteOffset);
int byteOffset(const char* bytes, int size, int characterOffset);

// What turned `before` into `now`: at character `at`, `removed` characters
// of `before` gave way to `inserted` characters of `now`; the text before and
// after them is what the two share at their ends, taken as long as it can
// be (typing one more of a repeated character inserts it at the end).
struct Change {
  int at = 0;
  int removed = 0;
  int inserted = 0;
  bool operator==(const Change&) const = default;
};
Change changeBetween(const std::u32string& before, const std::u32string& now);

}  // namespace field_text
