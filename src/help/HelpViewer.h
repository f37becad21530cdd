// The help window: the pages of one compiled help file, with back, forward and contents.
#pragma once

#include "help/ChmFile.h"
#include "platform/Language.h"

#include <QWidget>

class HelpBrowser;
class QAction;
class QToolBar;

class THelpViewer : public QWidget
{
    Q_OBJECT

public:
    explicit THelpViewer(Language language, QWidget* parent = nullptr);
    ~THelpViewer() override;

    // Opens the help file unless it is the one already open. On failure the window says why.
    bool openFile(const QString& path);
    // Shows the topic's page; an unknown topic shows the contents page and gives false.
    bool showTopic(int topic);
    void showContents();

    const ChmFile& file() const { return m_file; }
    HelpBrowser* browser() const { return m_browser; }
    // The page shown, "" for a message of the window's own.
    QString currentPage() const { return m_currentPage; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void showFailure();
    void forgetPages();
    void showPage(const QString& page);
    void pageChanged(const QUrl& url);
    QString baseCaption() const;

    Language m_language;
    ChmFile m_file;
    QString m_currentPage;
    bool m_freshHistory = false;
    QToolBar* m_toolBar = nullptr;
    HelpBrowser* m_browser = nullptr;
    QAction* m_backAction = nullptr;
    QAction* m_forwardAction = nullptr;
    QAction* m_contentsAction = nullptr;
    QAction* m_closeAction = nullptr;
};
