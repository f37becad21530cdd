// The help service over compiled help files: one help window, opened on a topic and raised when asked again.
#pragma once

#include "platform/Help.h"
#include "platform/Language.h"

#include <QPointer>

class THelpViewer;

class ChmHelpService final : public HelpService
{
public:
    // The window's own texts follow the language; the pages come from the help file asked for.
    explicit ChmHelpService(Language language);
    ~ChmHelpService() override;

    // Shows the window on the topic's page, or on the contents page for an unknown topic, or with a message
    // when the file cannot be read. False unless the topic's own page is shown.
    bool showTopic(const QString& helpFile, int topic) override;
    void closeHelp() override;

    // The help window once a topic was asked for, else null.
    THelpViewer* viewer() const;

private:
    Language m_language;
    QPointer<THelpViewer> m_viewer;
};
