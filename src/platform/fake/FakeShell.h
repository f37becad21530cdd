// A shell for tests: records the addresses it is asked to open and answers as the test chooses.
#pragma once

#include "platform/Shell.h"

#include <QList>

class FakeShell final : public ShellService
{
public:
    // Nothing: the desktop cannot be asked.
    void setMailtoHandler(const std::optional<QString>& handler) { m_handler = handler; }
    // Whether later openUrl calls report success.
    void setOpenResult(bool ok) { m_openResult = ok; }

    bool openUrl(const QUrl& url) override
    {
        m_opened << url;
        return m_openResult;
    }
    std::optional<QString> mailtoHandler() const override
    {
        ++m_handlerQueries;
        return m_handler;
    }

    const QList<QUrl>& opened() const { return m_opened; }
    int handlerQueries() const { return m_handlerQueries; }
    void clear() { m_opened.clear(); }

private:
    std::optional<QString> m_handler;
    bool m_openResult = true;
    QList<QUrl> m_opened;
    mutable int m_handlerQueries = 0;
};
