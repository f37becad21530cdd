#include "help/HelpViewer.h"

#include "help/HelpBrowser.h"

#include <QAction>
#include <QCloseEvent>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

THelpViewer::THelpViewer(Language language, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_language(language)
{
    setObjectName(QStringLiteral("HelpViewer"));
    // An open help window does not keep the program running once its main window has closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    const Language l = m_language;

    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("HelpToolBar"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_toolBar->setMovable(false);
    m_browser = new HelpBrowser(m_language, m_file, this);

    auto makeAction
        = [this](const char* name, QStyle::StandardPixmap icon, const QString& text, const QKeySequence& key) {
              QAction* action = m_toolBar->addAction(style()->standardIcon(icon), text);
              action->setObjectName(QLatin1String(name));
              action->setShortcut(key);
              action->setToolTip(QStringLiteral("%1 (%2)").arg(text, key.toString(QKeySequence::NativeText)));
              return action;
          };
    m_backAction = makeAction("BackAction", QStyle::SP_ArrowBack, pick(l, "Terug", "Back"), QKeySequence::Back);
    m_forwardAction
        = makeAction("ForwardAction", QStyle::SP_ArrowForward, pick(l, "Vooruit", "Forward"), QKeySequence::Forward);
    m_contentsAction = makeAction(
        "ContentsAction", QStyle::SP_DirHomeIcon, pick(l, "Inhoud", "Contents"), QKeySequence(Qt::ALT | Qt::Key_Home));
    m_closeAction = makeAction(
        "CloseAction", QStyle::SP_DialogCloseButton, pick(l, "Sluiten", "Close"), QKeySequence(Qt::Key_Escape));
    m_backAction->setEnabled(false);
    m_forwardAction->setEnabled(false);
    m_contentsAction->setEnabled(false);

    connect(m_backAction, &QAction::triggered, m_browser, &QTextBrowser::backward);
    connect(m_forwardAction, &QAction::triggered, m_browser, &QTextBrowser::forward);
    connect(m_contentsAction, &QAction::triggered, this, &THelpViewer::showContents);
    connect(m_closeAction, &QAction::triggered, this, &QWidget::close);
    connect(m_browser, &QTextBrowser::backwardAvailable, m_backAction, &QAction::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, m_forwardAction, &QAction::setEnabled);
    connect(m_browser, &QTextBrowser::sourceChanged, this, &THelpViewer::pageChanged);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_browser);
    setFocusProxy(m_browser);
    resize(760, 580);
    setWindowTitle(baseCaption());
}

THelpViewer::~THelpViewer() = default;

bool THelpViewer::openFile(const QString& path)
{
    if (m_file.isOpen() && m_file.fileName() == path)
        return true;
    forgetPages();
    const bool opened = m_file.open(path);
    m_contentsAction->setEnabled(opened);
    if (!opened)
        showFailure();
    return opened;
}

bool THelpViewer::showTopic(int topic)
{
    if (!m_file.isOpen())
        return false;
    const QString page = topic < 0 ? QString() : m_file.pageForTopic(quint32(topic));
    if (page.isEmpty()) {
        showContents();
        return false;
    }
    showPage(page);
    return true;
}

void THelpViewer::showContents()
{
    if (m_file.isOpen())
        showPage(m_file.defaultPage());
}

void THelpViewer::showPage(const QString& page)
{
    m_browser->setSource(HelpBrowser::urlOf(page));
    // A cleared history still starts with the page shown before; the first page of a new start replaces it.
    if (m_freshHistory) {
        m_freshHistory = false;
        m_browser->clearHistory();
    }
}

void THelpViewer::closeEvent(QCloseEvent* event)
{
    // Nothing stays open behind a closed window; the next request reads the file afresh.
    forgetPages();
    m_file.close();
    m_contentsAction->setEnabled(false);
    QWidget::closeEvent(event);
}

void THelpViewer::forgetPages()
{
    // Clearing the text also makes the browser load the next page even when its address is the last one's.
    m_browser->clear();
    m_browser->clearHistory();
    m_currentPage.clear();
    m_freshHistory = true;
}

void THelpViewer::pageChanged(const QUrl& url)
{
    m_currentPage = url.scheme() == QLatin1String(HelpBrowser::kScheme) ? url.path(QUrl::FullyDecoded) : QString();
    const QString title = m_browser->documentTitle().trimmed();
    setWindowTitle(
        title.isEmpty() || m_currentPage.isEmpty() ? baseCaption() : baseCaption() + QStringLiteral(" - ") + title);
}

void THelpViewer::showFailure()
{
    const Language l = m_language;
    const QString file = QStringLiteral("<code>%1</code>").arg(m_file.fileName().toHtmlEscaped());
    QString reason;
    switch (m_file.error()) {
    case ChmFile::Error::None:
        return;
    case ChmFile::Error::NotFound:
        reason = pick(l, "Het helpbestand %1 is niet gevonden.", "The help file %1 was not found.");
        break;
    case ChmFile::Error::NotAFile:
        reason = pick(l, "%1 is geen bestand.", "%1 is not a file.");
        break;
    case ChmFile::Error::NotReadable:
        reason = pick(l, "Het helpbestand %1 mag niet worden gelezen.", "The help file %1 may not be read.");
        break;
    case ChmFile::Error::NotHelpFile:
        reason = pick(l, "%1 is geen helpbestand (.chm).", "%1 is not a compiled help file (.chm).");
        break;
    case ChmFile::Error::Damaged:
        reason = pick(l, "Het helpbestand %1 is beschadigd: de pagina's kunnen niet worden gelezen.",
            "The help file %1 is damaged: its pages cannot be read.");
        break;
    }
    const QString heading = pick(l, "Help is niet beschikbaar", "Help is not available");
    const QString advice = pick(l, "Installeer Kalvento opnieuw om het helpbestand te herstellen.",
        "Install Kalvento again to restore the help file.");
    m_currentPage.clear();
    m_browser->setHtml(QStringLiteral("<html><head><title>%1</title></head><body><h1>%1</h1><p>%2</p><p>%3</p>"
                                      "</body></html>")
                           .arg(heading, reason.arg(file), advice));
    setWindowTitle(baseCaption());
}

QString THelpViewer::baseCaption() const
{
    if (m_file.isOpen() && !m_file.title().isEmpty())
        return m_file.title();
    return QStringLiteral("Kalvento - Help");
}
