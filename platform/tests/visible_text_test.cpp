// Texts from outside shown in messages: control characters and stray bytes
// as visible escapes, and a bounded length whatever the bytes.
#include <gtest/gtest.h>

#include "platform/base/visible_text.h"

namespace orrery {
namespace {

TEST(VisibleText, ControlCharactersAndStrayBytesBecomeEscapes) {
  const struct {
    std::string text;
    std::string shown;
  } cases[] = {
      {"UTILITY.DAT: caf\u00e9 \u2554", "UTILITY.DAT: caf\u00e9 \u2554"},
      {"\x1b]2;owned\x07\x1b[2J", "\\x1b]2;owned\\x07\\x1b[2J"},
      {"tab\tline\r\n\x7f", "tab\\x09line\\x0d\\x0a\\x7f"},
      {"\xc2\x9b" "2J", "\\u009b2J"},           // a C1 control in UTF-8
      {"\x9b" "2J\xff", "\\x9b2J\\xff"},       // bytes that are no UTF-8
      {"\xc0\x9b", "\\xc0\\x9b"},              // an overlong ESC-like form
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},     // a surrogate
      {"\xf4\xbf\xbf\xbf", "\\xf4\\xbf\\xbf\\xbf"},  // past U+10FFFF
  };
  for (const auto& c : cases) EXPECT_EQ(visible_text(c.text), c.shown) << c.text;
}

TEST(VisibleText, IsCutAfterItsLengthInCharactersWhateverTheBytes) {
  EXPECT_EQ(visible_text(std::string(400, 'a')), std::string(300, 'a') + "...");
  EXPECT_EQ(visible_text("abcdef", 3), "abc...");
  EXPECT_EQ(visible_text("abc", 3), "abc");
  // Every stray byte counts, so the cut bounds the bytes too.
  std::string stray;
  for (int i = 0; i < 1000; ++i) stray += "\xf4\xbf\xbf\xbf";
  EXPECT_EQ(visible_text(stray, 40).size(), 40u * 4 + 3);
}

}  // namespace
}  // namespace orrery
