// The one exception type of the core: it carries the text shown to the user.
#pragma once

#include <QString>
#include <exception>

class UserError : public std::exception
{
public:
    explicit UserError(QString message)
        : m_message(std::move(message))
        , m_utf8(m_message.toUtf8())
    { }
    const QString& message() const noexcept { return m_message; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};
