// The help service: shows a numbered topic of one of the program's help files.
#pragma once

#include <QString>

// The topic numbers of the windows and controls. The help projects map the same numbers to their pages
// (resources/help/topics.h), so a number never changes.
namespace HelpTopic {
enum Topic : int
{
    MainWindow = 1000,
    Toolbar = 32000,
    ReadData = 32020,
    EditData = 32030,
    WordOrderButton = 32040,
    OptionsButton = 32070,
    Information = 32080,
    Help = 32081,
    About = 32083,
    Exit = 32090,
    AlertBox = 33000,
    StatusBar = 34000,
    EditWindow = 40000,
    Properties = 41000,
    OptionsWindow = 45000,
    AboutWindow = 50000,
    Author = 50100,
    Calendar = 60000,
    WordOrderWindow = 70000,
    Translation = 70100,
    // The make-backup and restore windows and their browse window: one page tells both.
    BackupWindow = 80000,
    UpdateWindow = 90000,
};
// The widget property that holds a window's or control's topic, for F1 and right clicks.
inline constexpr char kProperty[] = "helpTopic";
} // namespace HelpTopic

class HelpService
{
public:
    virtual ~HelpService() = default;
    // False when the topic could not be shown (for example a missing help file). A service that shows it in
    // another process tells only whether the request went out.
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
