// The help service: shows a numbered topic of one of the program's help files.
#pragma once

#include <QString>

class HelpService
{
public:
    virtual ~HelpService() = default;
    // False when the topic could not be shown (for example a missing help file).
    virtual bool showTopic(const QString& helpFile, int topic) = 0;
    // The main window closes: close any help window.
    virtual void closeHelp() { }
};

// Until a help viewer exists every request fails quietly, as with a help file that is missing.
class NoHelpViewer final : public HelpService
{
public:
    bool showTopic(const QString&, int) override { return false; }
};
