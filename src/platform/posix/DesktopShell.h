// The shell service over QDesktopServices and xdg-mime.
#pragma once

#include "platform/Shell.h"

class DesktopShell final : public ShellService
{
public:
    // xdgMime: the query program, for tests; the one on the search path by default.
    explicit DesktopShell(QString xdgMime = QStringLiteral("xdg-mime"));

    bool openUrl(const QUrl& url) override;
    std::optional<QString> mailtoHandler() const override;

private:
    QString m_xdgMime;
};
