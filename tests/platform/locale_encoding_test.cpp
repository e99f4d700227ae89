#include "platform/terminal/locale_encoding.h"

#include <gtest/gtest.h>

namespace soundmenu {
namespace {

TEST(LocaleEncoding, TheFirstSetVariableNamesTheEncoding) {
  const struct {
    const char* lcAll;
    const char* lcCtype;
    const char* lang;
    bool utf8;
  } cases[] = {
      {nullptr, nullptr, "en_US.UTF-8", true},
      {nullptr, nullptr, "C.utf8", true},
      {nullptr, nullptr, "de_DE.utf-8@euro", true},   // a modifier after it
      {nullptr, nullptr, "sv_SE.Utf_8", true},        // case, dash and underscore do not count
      {nullptr, nullptr, "en_US.ISO-8859-1", false},
      {nullptr, nullptr, "en_US.utf16", false},
      {nullptr, nullptr, "en_US.utf", false},
      {nullptr, nullptr, "en_US", false},             // no encoding: the language's own
      {nullptr, nullptr, "C", false},
      {nullptr, nullptr, "POSIX", false},
      {nullptr, nullptr, "UTF-8", false},             // a name, not an encoding
      {nullptr, nullptr, nullptr, false},             // nothing set: the C locale
      {"C", nullptr, "en_US.UTF-8", false},           // LC_ALL above everything
      {nullptr, "C", "en_US.UTF-8", false},           // LC_CTYPE above LANG
      {nullptr, "fr_FR.UTF-8", "C", true},
      {"", "", "en_US.UTF-8", true},                  // empty ones do not count
      {"en_GB.UTF-8", "C", "C", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.lcAll ? c.lcAll : "-") + " " + (c.lcCtype ? c.lcCtype : "-") +
                 " " + (c.lang ? c.lang : "-"));
    EXPECT_EQ(localeNamesUtf8(c.lcAll, c.lcCtype, c.lang), c.utf8);
  }
}

}  // namespace
}  // namespace soundmenu
