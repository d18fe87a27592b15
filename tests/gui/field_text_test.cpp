// A field's text as a screen reader is told of it, without a display or a
// bus: characters from the toolkit's bytes of UTF-8, offsets both ways, and
// the change between two texts, as what was removed and what was inserted.

#include "field_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using field_text::Change;

struct Edit {
  std::u32string before;
  std::u32string now;
  Change change;
  std::string name;
};

void PrintTo(const Edit& edit, std::ostream* out) { *out << edit.name; }

class ChangeBetweenTest : public testing::TestWithParam<Edit> {};

TEST_P(ChangeBetweenTest, IsWhatWasRemovedAndWhatWasInsertedBetweenTheSharedEnds) {
  const Edit& edit = GetParam();
  EXPECT_EQ(field_text::changeBetween(edit.before, edit.now), edit.change);
}

INSTANTIATE_TEST_SUITE_P(Edits, ChangeBetweenTest,
                         testing::Values(Edit{U"", U"3.7", {0, 0, 3}, "TypedIntoAnEmptyField"},
                                         Edit{U"3.7", U"", {0, 3, 0}, "Emptied"},
                                         Edit{U"3.7", U"3.75", {3, 0, 1}, "TypedAtTheEnd"},
                                         Edit{U"3.7", U"3.", {2, 1, 0}, "ErasedAtTheEnd"},
                                         Edit{U"37", U"3.7", {1, 0, 1}, "TypedInTheMiddle"},
                                         Edit{U"2.5", U"2.8", {2, 1, 1}, "OneCharacterReplaced"},
                                         Edit{U"abc", U"xyz", {0, 3, 3}, "AllReplaced"},
                                         // Of a repeated character, the one typed is the last.
                                         Edit{U"22", U"222", {2, 0, 1}, "ARepeatedCharacterTyped"},
                                         Edit{U"222", U"22", {2, 1, 0}, "ARepeatedCharacterErased"},
                                         Edit{U"a2a", U"a", {1, 2, 0}, "TheSharedEndsDoNotOverlap"},
                                         Edit{U"3.7", U"3.7", {3, 0, 0}, "Unchanged"},
                                         // Counted in characters, not in bytes.
                                         Edit{U"1\u00e92", U"1\u00e9\u00e92", {2, 0, 1}, "BeyondASCII"}),
                         [](const auto& info) { return info.param.name; });

// "1é2" in UTF-8: the é takes two bytes.
constexpr char kBytes[] =
    "1\xc3\xa9"
    "2";
constexpr int kSize = 4;

TEST(FieldTextTest, CharactersOfUtf8AreItsCodePointsAndABadByteIsOneReplacement) {
  EXPECT_EQ(field_text::charactersOf(kBytes, kSize), U"1\u00e92");
  EXPECT_EQ(field_text::charactersOf(kBytes, 2), U"1\ufffd") << "half a character";
  EXPECT_EQ(field_text::charactersOf("a\xff"
                                     "b",
                                     3),
            U"a\ufffdb");
  EXPECT_EQ(field_text::charactersOf("", 0), U"");
}

TEST(FieldTextTest, OffsetsGoBothWaysAndStayWithinTheText) {
  EXPECT_EQ(field_text::characterOffset(kBytes, kSize, 0), 0);
  EXPECT_EQ(field_text::characterOffset(kBytes, kSize, 3), 2);
  EXPECT_EQ(field_text::characterOffset(kBytes, kSize, 4), 3);
  EXPECT_EQ(field_text::characterOffset(kBytes, kSize, 99), 3);
  EXPECT_EQ(field_text::characterOffset(kBytes, kSize, -1), 0);
  EXPECT_EQ(field_text::byteOffset(kBytes, kSize, 0), 0);
  EXPECT_EQ(field_text::byteOffset(kBytes, kSize, 1), 1);
  EXPECT_EQ(field_text::byteOffset(kBytes, kSize, 2), 3);
  EXPECT_EQ(field_text::byteOffset(kBytes, kSize, 3), 4);
  EXPECT_EQ(field_text::byteOffset(kBytes, kSize, 99), 4);
}

TEST(FieldTextTest, Utf8OfAPieceIsClampedToTheTextAndNeverNull) {
  const std::u32string text = U"1\u00e92";
  const auto piece = [&](int start, int end) {
    gchar* bytes = field_text::utf8Of(text, start, end);
    std::string copy = bytes;
    g_free(bytes);
    return copy;
  };
  EXPECT_EQ(piece(0, -1), kBytes);
  EXPECT_EQ(piece(1, 2), "\xc3\xa9");
  EXPECT_EQ(piece(1, 99),
            "\xc3\xa9"
            "2");
  EXPECT_EQ(piece(-5, 1), "1");
  EXPECT_EQ(piece(2, 1), "");
  EXPECT_EQ(piece(3, 3), "");
}

}  // namespace
