/*
 * Keeps one locale id per thread, starting from the environment's language settings and replaced
 * only by SetThreadLocale on that same thread. Tags such as "de_CH.UTF-8" go through two tables,
 * one for the language and one for the countries that need their own sublanguage. A language
 * outside the first table gives US English.
 */
#include "WinLocale.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

struct LanguageCode {
  const char* language;
  LANGID primary;
};
const LanguageCode kLanguages[] = {
    {"en", 0x09}, {"de", 0x07}, {"fr", 0x0C}, {"it", 0x10}, {"es", 0x0A}, {"nl", 0x13},
    {"pt", 0x16}, {"pl", 0x15}, {"cs", 0x05}, {"sk", 0x1B}, {"hu", 0x0E}, {"ru", 0x19},
    {"sv", 0x1D}, {"da", 0x06}, {"fi", 0x0B}, {"nb", 0x14}, {"no", 0x14}, {"ja", 0x11},
    {"zh", 0x04}, {"tr", 0x1F}, {"el", 0x08}, {"sl", 0x24}, {"hr", 0x1A},
};

// Sublanguages that differ from the language's default one.
struct Country {
  const char* tag;
  LANGID sub;
};
const Country kCountries[] = {
    {"en_GB", 0x02}, {"en_AU", 0x03}, {"en_CA", 0x04}, {"de_CH", 0x02}, {"de_AT", 0x03},
    {"de_LU", 0x04}, {"de_LI", 0x05}, {"fr_BE", 0x02}, {"fr_CA", 0x03}, {"fr_CH", 0x04},
    {"fr_LU", 0x05}, {"it_CH", 0x02}, {"nl_BE", 0x02}, {"pt_PT", 0x02},
};

const LCID kEnglishUS = MAKELCID(MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT), 0);

LCID fromEnvironment() {
  // The first variable that is not empty decides, even when its language is unknown and ends as US
  // English; an empty one counts as unset.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return hostLocaleFromLanguageTag(value);
  }
  return kEnglishUS;
}

thread_local LCID t_locale = fromEnvironment();

}  // namespace

LCID hostLocaleFromLanguageTag(const char* tag) {
  if (tag == nullptr) return kEnglishUS;
  std::string t(tag);
  // Cuts the encoding and modifier: "de_CH.UTF-8" leaves "de_CH", whose primary 0x07 and
  // sublanguage 0x02 combine to language id 0x0807.
  t = t.substr(0, t.find_first_of(".@"));
  std::string language = t.substr(0, t.find('_'));
  for (char& c : language) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const LanguageCode& l : kLanguages) {
    if (language != l.language) continue;
    LANGID sub = SUBLANG_DEFAULT;
    for (const Country& c : kCountries)
      if (t == c.tag) sub = c.sub;
    return MAKELCID(MAKELANGID(l.primary, sub), 0);
  }
  return kEnglishUS;
}

LCID GetThreadLocale() { return t_locale; }

BOOL SetThreadLocale(LCID locale) {
  t_locale = locale;
  return TRUE;
}
