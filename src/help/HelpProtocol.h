// The lines the window and its help viewer process exchange: requests on the viewer's standard input, one
// answer per show request on its standard output.
//   show <topic> <help file, percent-encoded>     answered by "shown" or "not-shown"
//   close                                        closes the help window; no answer
#pragma once

#include "platform/Language.h"

#include <QByteArray>
#include <QString>

namespace HelpProtocol {

// The program's name and its language argument: "--language nl" or "--language en".
inline constexpr char kProgramName[] = "kalvento-help";
inline constexpr char kLanguageOption[] = "--language";
QString languageArgument(Language language);
Language languageFromArgument(const QString& argument);

struct Request
{
    enum Kind
    {
        Invalid,
        Show,
        Close
    };
    Kind kind = Invalid;
    int topic = 0;
    QString helpFile;
};

// Each with its line end.
QByteArray showRequest(int topic, const QString& helpFile);
QByteArray closeRequest();
QByteArray answer(bool shown);

// A line without its line end.
Request parseRequest(QByteArrayView line);
// 1 shown, 0 not shown, -1 not an answer.
int parseAnswer(QByteArrayView line);

} // namespace HelpProtocol
