#include "platform/Language.h"

#include <QtGlobal>

namespace LanguageDetect {

QString localeName()
{
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        QString v = qEnvironmentVariable(var);
        if (v.isEmpty())
            continue;
        const qsizetype cut = v.indexOf(QLatin1Char('.'));
        if (cut >= 0)
            v.truncate(cut);
        const qsizetype at = v.indexOf(QLatin1Char('@'));
        if (at >= 0)
            v.truncate(at);
        return v;
    }
    return {};
}

int windowsLanguageId(const QString& name)
{
    if (name == QLatin1String("nl_NL"))
        return 1043;
    if (name == QLatin1String("nl_BE"))
        return 2067;
    if (name == QLatin1String("af_ZA"))
        return 1078;
    return 1033;
}

Language fromLanguageId(int id)
{
    return (id == 1043 || id == 2067 || id == 1078) ? Language::Dutch : Language::English;
}

Language fromEnvironment()
{
    return fromLanguageId(windowsLanguageId(localeName()));
}

} // namespace LanguageDetect
