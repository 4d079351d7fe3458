// Text pictures through the NullRenderer, which keeps the rendered pixels.
#include "kit/text_picture.h"

#include <gtest/gtest.h>

#include "platform/gfx/null_renderer.h"
#include "platform/gfx/text_raster.h"
#include "platform/runtime/log.h"

namespace tc {
namespace {

// Columns that hold any ink.
int inked_columns(const Image& img) {
  // A column counts once, at its first pixel with alpha above 64, so the faint edge of a smoothed
  // glyph does not count as ink.
  int n = 0;
  for (int x = 0; x < img.width; ++x) {
    for (int y = 0; y < img.height; ++y) {
      if (img.at(x, y)[3] > 64) {
        ++n;
        break;
      }
    }
  }
  return n;
}

// Sum of alpha differences between a window of `big` starting at column x0 and `small`.
long difference(const Image& big, int x0, const Image& small) {
  // Rows are compared from the top of both pictures and only where they overlap, so the sum means
  // something only when both lines sit at the same height. Columns past the right edge of `big`
  // are left out, which lowers the sum. Where heights differ, profile_difference is the one to
  // use.
  long d = 0;
  int h = std::min(big.height, small.height);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < small.width && x0 + x < big.width; ++x) {
      d += std::abs(big.at(x0 + x, y)[3] - small.at(x, y)[3]);
    }
  }
  return d;
}

// The scope holds the renderer by reference, so r_ must be declared first: members are built in
// order of declaration and destroyed in reverse, and the scope ends while its renderer still
// exists.
class TextPictures : public ::testing::Test {
 protected:
  NullRenderer r_;
  ScopedRenderer scope_{r_};
};

TEST_F(TextPictures, SameTextGivesTheSamePictureTwice) {
  // Equal arguments must still give two ids, so that one owner can free its picture without taking
  // the other's. The pixels are what has to be equal.
  PictureId a = text_picture("Colours#and shapes", 30, TextStyleCode::ordinary, 400);
  PictureId b = text_picture("Colours#and shapes", 30, TextStyleCode::ordinary, 400);
  ASSERT_NE(a, b);
  Image pa = r_.read_picture(a), pb = r_.read_picture(b);
  ASSERT_FALSE(pa.empty());
  EXPECT_EQ(pa.width, pb.width);
  EXPECT_EQ(pa.height, pb.height);
  EXPECT_EQ(pa.rgba, pb.rgba);
}

TEST_F(TextPictures, OriginIsCentredAndPixelsAreWhite) {
  PictureId p = text_picture("Music", 28, TextStyleCode::ordinary, 200);
  const PictureInfo* info = r_.picture_info(p);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->xorigin, info->width / 2);
  EXPECT_EQ(info->yorigin, info->height / 2);
  Image img = r_.read_picture(p);
  bool inked = false;
  // Looks for the first fully opaque pixel, since smoothed edge pixels say little about the
  // colour. The flag makes the test fail when no such pixel exists, instead of passing with
  // nothing checked.
  for (int i = 0; i < img.width * img.height; ++i) {
    if (img.rgba[i * 4 + 3] == 255) {
      inked = true;
      EXPECT_EQ(img.rgba[i * 4], 255);
      break;
    }
  }
  EXPECT_TRUE(inked);
}

TEST_F(TextPictures, HashBreaksLinesAndWidthWraps) {
  // The same words three ways: on one line with limit 0, broken by the hash, and wrapped by a
  // limit of 90.
  int one = r_.picture_height(text_picture("Play in English", 22, 6, 0));
  int two = r_.picture_height(text_picture("Play in#English", 22, 6, 0));
  int wrapped = r_.picture_height(text_picture("Play in English", 22, 6, 90));
  // One and a half line heights separates two lines from one without fixing the font's exact
  // spacing: if one line were 26 high, the broken text would have to be more than 39.
  EXPECT_GT(two, one * 3 / 2);
  EXPECT_GT(wrapped, one * 3 / 2);
  EXPECT_LE(r_.picture_width(text_picture("Play in English", 22, 6, 90)), 90);
  // A short label is as wide as its text, not as its limit.
  EXPECT_LT(r_.picture_width(text_picture("OK", 22, 6, 500)), 100);
}

TEST_F(TextPictures, StylesDiffer) {
  Image plain = r_.read_picture(text_picture("terms", 16, TextStyleCode::light, 200));
  Image bold = r_.read_picture(text_picture("terms", 16, TextStyleCode::ordinary, 200));
  Image link = r_.read_picture(text_picture("terms", 16, TextStyleCode::link, 200));
  EXPECT_NE(plain.rgba, bold.rgba);
  EXPECT_NE(plain.rgba, link.rgba);
}

TEST_F(TextPictures, FittingShrinksIntoTheBoxButNeverGrows) {
  struct Case {
    const char* text;
    double w, h;
  };
  // The last label is far too wide for its box at size 28, so it passes only if the fit really
  // shrinks it.
  const Case cases[] = {{"OTHER GAMES", 220, 65},
                        {"LANGUAGE", 200, 65},
                        {"A VERY LONG LABEL THAT NEEDS SHRINKING", 200, 55}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    PictureId p = text_picture_fit(28, c.text, TextStyleCode::ordinary, c.w, c.h);
    EXPECT_LE(r_.picture_width(p), c.w);
    EXPECT_LE(r_.picture_height(p), c.h);
  }
  // The natural height comes from the same text and size with no limit; a box of 500 by 500 leaves
  // room to grow, and the height must stay equal.
  int natural = r_.picture_height(text_picture("OK", 28, 6, 0));
  EXPECT_EQ(r_.picture_height(text_picture_fit(28, "OK", 6, 500, 500)), natural);
}

TEST_F(TextPictures, EmptyTextStillGivesAPictureToOwn) {
  // Callers free what they get, so even empty text has to give a real picture. The count of 0
  // after one free shows that nothing else was created and left behind.
  PictureId p = text_picture("", 20, 6, 200);
  EXPECT_TRUE(r_.picture_exists(p));
  r_.free_picture(p);
  EXPECT_EQ(r_.picture_count(), 0);
}

TEST(Shaping, ScriptsPickTheirFonts) {
  // Cyrillic counts as Latin here, so both share a font choice. In the last case the leading
  // digits must not decide: the Arabic letters after them do.
  const std::pair<const char*, Script> cases[] = {
      {"Blue", Script::Latin},     {"Синий", Script::Latin},     {"أزرق", Script::Arabic},
      {"כחול", Script::Hebrew},    {"नीला", Script::Devanagari}, {"สีน้ำเงิน", Script::Thai},
      {"蓝色", Script::Han},       {"あお", Script::Kana},       {"파랑", Script::Hangul},
      {"12 أزرق", Script::Arabic},
  };
  for (auto [text, script] : cases) EXPECT_EQ(dominant_script(text), script) << text;
  for (Script s : {Script::Arabic, Script::Thai, Script::Han, Script::Devanagari}) {
    EXPECT_NE(font_file_for(s, false), font_file_for(Script::Latin, false));
  }
}

// The first letter of a right-to-left text must sit at the right end of the picture.
void expect_first_letter_at_right(const char* text, const char* first, const TextStyle& st) {
  // Lays the picture of the first letter over both ends of the line and asks which end it matches
  // better. Only the two sums are compared, so small differences in smoothing do not matter.
  Image line = render_text(text, st);
  Image letter = render_text(first, st);
  // With equal widths both windows would start at column 0 and give the same sum, and the
  // comparison below could not tell the ends apart.
  ASSERT_GT(line.width, letter.width) << text;
  EXPECT_LT(difference(line, line.width - letter.width, letter), difference(line, 0, letter))
      << text;
}

TEST(Shaping, ArabicJoinsAndBothRightToLeftScriptsRunRightToLeft) {
  TextStyle st{40, false, false};
  // Joined, the letters take their narrower medial and initial forms; boxes or unshaped
  // glyphs would just add up.
  Image word = render_text("سلم", st);
  ASSERT_FALSE(word.empty());
  // The three letters drawn alone have their isolated forms. If these widths add up to 100, the
  // joined word must be narrower than 90.
  int apart = render_text("س", st).width + render_text("ل", st).width + render_text("م", st).width;
  EXPECT_LT(word.width, apart * 9 / 10);
  // The space keeps the two Arabic letters from joining, so the first one has the same isolated
  // form in the line as in its own picture.
  expect_first_letter_at_right("م س", "م", st);
  expect_first_letter_at_right("אב", "א", st);
}

// Ink per column: comparable between pictures whose lines sit at different heights.
long profile_difference(const Image& big, int x0, const Image& small) {
  // Sums the alpha of each column over the full height of its own picture, so a line that sits
  // higher or lower gives the same profile. The price is that two shapes with equal ink per column
  // look alike.
  long d = 0;
  for (int x = 0; x < small.width && x0 + x < big.width; ++x) {
    long a = 0, b = 0;
    for (int y = 0; y < big.height; ++y) a += big.at(x0 + x, y)[3];
    for (int y = 0; y < small.height; ++y) b += small.at(x, y)[3];
    d += std::abs(a - b);
  }
  return d;
}

TEST(Shaping, NumbersAndLatinInsideOtherScriptsKeepTheirOrderAndGlyphs) {
  TextStyle st{40, false, false};
  // A number in a right-to-left line still reads left to right, at the line's left end.
  Image line = render_text("שלום 123", st);
  // The reversed digits are the control: both candidates are laid over the left end, and the right
  // order has to match better than the wrong one.
  Image digits = render_text("123", st);
  Image reversed = render_text("321", st);
  ASSERT_GT(line.width, digits.width);
  EXPECT_LT(profile_difference(line, 0, digits), profile_difference(line, 0, reversed));
  // Letters the script's font lacks come from the Latin font, not as boxes.
  Image thai = render_text("สวัสดี OK", st);
  Image ok = render_text("OK", st);
  // U+0E5C is an unassigned code point in the Thai block, so this shows what a missing glyph looks
  // like.
  Image boxes = render_text("\u0E5C\u0E5C", st);
  ASSERT_GT(thai.width, ok.width);
  long as_latin = profile_difference(thai, thai.width - ok.width, ok);
  EXPECT_LT(as_latin, profile_difference(ok, 0, boxes));
  // An absolute bound beside the relative one: a tenth of the ink of a solid block 40 rows high.
  // For an OK 50 columns wide that is 255 * 40 * 50 / 10 = 51000.
  EXPECT_LT(as_latin, 255L * 40 * ok.width / 10);
}

TEST(Shaping, ThaiMarksStackOnTheirConsonant) {
  TextStyle st{40, false, false};
  // One consonant with a vowel mark and a tone mark. Unshaped, the marks would take columns of
  // their own and widen the picture.
  Image base = render_text("ก", st);
  Image marked = render_text("กี่", st);
  ASSERT_FALSE(base.empty());
  // Shaped, the vowel and tone marks add height, not width.
  EXPECT_LE(marked.width, base.width + 2);
  EXPECT_GT(inked_columns(base), 0);
}

TEST(Shaping, MissingFontFallsBackQuietlyWithOneLine) {
  // The family is a setting shared by the whole process, so it is set again right after the two
  // renderings and before the checks; otherwise later tests would draw Thai with this name too.
  set_font_family_for(Script::Thai, "No Such Family Anywhere");
  LogCapture cap;
  Image a = render_text("สวัสดี", TextStyle{20});
  Image b = render_text("สวัสดี ครับ", TextStyle{20});
  set_font_family_for(Script::Thai, "");
  // Two texts were rendered with the missing family, and the log may name it once, not once per
  // text.
  EXPECT_EQ(cap.count("No Such Family Anywhere"), 1);
  EXPECT_FALSE(a.empty());
  EXPECT_FALSE(b.empty());
}

}  // namespace
}  // namespace tc
