// The language flag, fixed once at start from the user's locale.
#pragma once

#include <QString>

enum class Language
{
    Dutch,
    English
};

namespace LanguageDetect {

// The locale name of LC_ALL, else LC_MESSAGES, else LANG, without encoding or modifier.
QString localeName();
// The Windows language identifier of a locale name: nl_NL 1043, nl_BE 2067, af_ZA 1078, else 1033.
int windowsLanguageId(const QString& localeName);
Language fromLanguageId(int id);
Language fromEnvironment();

} // namespace LanguageDetect

// The text of a language: Dutch when the flag says so, English otherwise.
inline QString pick(Language l, const char* dutch, const char* english)
{
    return QString::fromUtf8(l == Language::Dutch ? dutch : english);
}
