// The about window: name, version and slogan, the author's details, and remarks mailed to the maker.
#pragma once

#include "platform/Help.h"
#include "platform/Language.h"

#include <QDialog>
#include <QStringList>
#include <QUrl>
#include <functional>

class HelpService;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QStackedLayout;
class QTextEdit;
class QToolButton;
class SettingsStore;
class ShellService;
class TClrBtn;

class TAboutForm : public QDialog
{
    Q_OBJECT

public:
    // The timed message window's ShowTimed: the caller's top, left, height and width, two texts, milliseconds.
    using TimedNotice = std::function<void(
        int top, int left, int height, int width, const QString& first, const QString& second, int milliseconds)>;

    static constexpr int kMainHelpTopic = HelpTopic::AboutWindow;
    static constexpr int kAuthorHelpTopic = HelpTopic::Author;

    // The outcome of sending the remarks.
    enum MailResult
    {
        MailStarted = 0,
        MailProgramFailed = 1,
        WebFormFailed = 2
    };

    // versionText: "versie 2.21c" / "version 2.21c". store gives the maker's web address.
    TAboutForm(Language language, const QString& versionText, const SettingsStore& store, ShellService& shell,
        TimedNotice timedNotice, QWidget* parent = nullptr);

    void setHelp(HelpService* help, const QString& helpFile);

    // Sends the lines through the desktop's mail program, or through the maker's web form when no mail program
    // is registered. A MailResult; the caller shows any failure.
    int sendFeedbackMail(const QString& programName, const QString& versionText, const QStringList& lines);
    // "mailto:" + address + "?Subject=...&Body=..."; the lines joined by "%0D%0A", nothing else encoded.
    QUrl mailUrl(const QString& programName, const QString& versionText, const QStringList& lines) const;
    QUrl webFormUrl(const QString& programName, const QString& versionText, const QStringList& lines) const;
    QUrl downloadUrl() const;

    QFrame* MainPanel() const { return m_mainPanel; }
    QFrame* Panel1() const { return m_authorPanel; }
    QLabel* NameLabel() const { return m_nameLabel; }
    QLabel* VersionLabel() const { return m_versionLabel; }
    QLabel* CopyrightLabel() const { return m_copyrightLabel; }
    QLabel* Label1() const { return m_taglineTop; }
    QLabel* Label2() const { return m_taglineBottom; }
    QToolButton* SpeedInfo() const { return m_speedInfo; }
    TClrBtn* MailBtn() const { return m_mailBtn; }
    TClrBtn* HomeBtn() const { return m_homeBtn; }
    TClrBtn* OKBtn() const { return m_okBtn; }
    TClrBtn* OKBtn1() const { return m_authorOkBtn; }
    QPlainTextEdit* MailMemo() const { return m_mailMemo; }
    QTextEdit* Memo1() const { return m_authorMemo; }

    // Escape on the author panel goes back to the main panel; on the main panel it closes the window.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void createControls();
    void setTexts();
    void showMainPanel();
    void notice(const QString& first, const QString& second, int milliseconds);
    QString programAndVersion(const QString& programName, const QString& versionText) const;

    void FormPaint();
    void SpeedInfoClick();
    void OKBtn1Click();
    void OKBtnClick();
    void MailBtnClick();
    void HomeBtnClick();

    Language m_language;
    QString m_versionText;
    const SettingsStore& m_store;
    ShellService& m_shell;
    TimedNotice m_timedNotice;
    HelpService* m_help = nullptr;
    QString m_helpFile;
    // The main panel's focus rule runs once after each opening and each return from the author panel, so
    // that the focus can be moved by the keyboard in between.
    bool m_focusPending = true;

    QStackedLayout* m_panels = nullptr;
    QFrame* m_mainPanel = nullptr;
    QFrame* m_authorPanel = nullptr;
    QLabel* m_nameLabel = nullptr;
    QLabel* m_versionLabel = nullptr;
    QLabel* m_copyrightLabel = nullptr;
    QLabel* m_taglineTop = nullptr;
    QLabel* m_taglineBottom = nullptr;
    QToolButton* m_speedInfo = nullptr;
    TClrBtn* m_mailBtn = nullptr;
    TClrBtn* m_homeBtn = nullptr;
    TClrBtn* m_okBtn = nullptr;
    TClrBtn* m_authorOkBtn = nullptr;
    QPlainTextEdit* m_mailMemo = nullptr;
    QTextEdit* m_authorMemo = nullptr;
};
