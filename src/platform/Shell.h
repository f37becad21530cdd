// The shell service: opening web and mail addresses with the desktop's programs.
#pragma once

#include <QString>
#include <QUrl>
#include <optional>

class ShellService
{
public:
    virtual ~ShellService() = default;
    // Hands the address to the program the desktop has for it; false when none could be started.
    virtual bool openUrl(const QUrl& url) = 0;
    // The desktop's program for "mailto:" addresses (a desktop entry name); "" when none is registered,
    // nothing when the desktop cannot be asked.
    virtual std::optional<QString> mailtoHandler() const = 0;
};

// The desktop's shell service.
ShellService& systemShell();
