#include "help/HelpProtocol.h"

#include <QFile>

namespace HelpProtocol {

namespace {

constexpr char kShow[] = "show";
constexpr char kClose[] = "close";
constexpr char kShown[] = "shown";
constexpr char kNotShown[] = "not-shown";

} // namespace

QString languageArgument(Language language)
{
    return language == Language::Dutch ? QStringLiteral("nl") : QStringLiteral("en");
}

Language languageFromArgument(const QString& argument)
{
    return argument == QLatin1String("nl") ? Language::Dutch : Language::English;
}

QByteArray showRequest(int topic, const QString& helpFile)
{
    // The file name's own bytes, so that a name in no encoding still reaches the viewer as it is.
    return QByteArray(kShow) + ' ' + QByteArray::number(topic) + ' ' + QFile::encodeName(helpFile).toPercentEncoding()
        + '\n';
}

QByteArray closeRequest()
{
    return QByteArray(kClose) + '\n';
}

QByteArray answer(bool shown)
{
    return QByteArray(shown ? kShown : kNotShown) + '\n';
}

Request parseRequest(QByteArrayView line)
{
    Request request;
    if (line == QByteArrayView(kClose)) {
        request.kind = Request::Close;
        return request;
    }
    const QList<QByteArray> parts = line.toByteArray().split(' ');
    if (parts.size() != 3 || parts[0] != kShow || parts[2].isEmpty())
        return request;
    bool ok = false;
    request.topic = parts[1].toInt(&ok);
    if (!ok)
        return request;
    request.helpFile = QFile::decodeName(QByteArray::fromPercentEncoding(parts[2]));
    request.kind = Request::Show;
    return request;
}

int parseAnswer(QByteArrayView line)
{
    if (line == QByteArrayView(kShown))
        return 1;
    if (line == QByteArrayView(kNotShown))
        return 0;
    return -1;
}

} // namespace HelpProtocol
