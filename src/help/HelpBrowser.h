// The page view of the help window: pages, style sheets and pictures come from the open help file only.
#pragma once

#include "platform/Language.h"

#include <QTextBrowser>

class ChmFile;

class HelpBrowser : public QTextBrowser
{
    Q_OBJECT

public:
    static constexpr const char* kScheme = "chm";

    HelpBrowser(Language language, const ChmFile& file, QWidget* parent = nullptr);

    // The address of a page of the help file ("/topic_1000.html#part").
    static QUrl urlOf(const QString& page);

    QVariant loadResource(int type, const QUrl& name) override;

private:
    void followLink(const QUrl& link);

    Language m_language;
    const ChmFile& m_file;
};
