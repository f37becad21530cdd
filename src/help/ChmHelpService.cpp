#include "help/ChmHelpService.h"

#include "help/HelpViewer.h"
#include "support/Placement.h"

#include <QApplication>
#include <QCursor>

ChmHelpService::ChmHelpService(Language language)
    : m_language(language)
{ }

ChmHelpService::~ChmHelpService()
{
    delete m_viewer.data();
}

bool ChmHelpService::showTopic(const QString& helpFile, int topic)
{
    if (!m_viewer) {
        m_viewer = new THelpViewer(m_language);
        // Its first place: the middle of the screen under the mouse, no larger than it.
        const QRect area = Placement::availableAreaAt(QCursor::pos());
        const QSize size = m_viewer->size().boundedTo(area.size() * 9 / 10);
        Placement::placeOnScreen(m_viewer, area.center() - QPoint(size.width() / 2, size.height() / 2), size);
    }

    // A window without an owner would be blocked by the modal dialog that asks for help; as that dialog's
    // own window it can be read and used while the dialog waits.
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != m_viewer && m_viewer->parentWidget() != modal && !m_viewer->isAncestorOf(modal)) {
        const bool placed = m_viewer->testAttribute(Qt::WA_WState_ExplicitShowHide) || m_viewer->isVisible();
        const QRect geometry = m_viewer->geometry();
        m_viewer->setParent(modal, Qt::Window);
        if (placed)
            m_viewer->setGeometry(geometry);
    }

    const bool shown = m_viewer->openFile(helpFile) && m_viewer->showTopic(topic);
    if (m_viewer->isMinimized())
        m_viewer->showNormal();
    else
        m_viewer->show();
    Placement::keepOnScreen(m_viewer);
    m_viewer->raise();
    m_viewer->activateWindow();
    return shown;
}

THelpViewer* ChmHelpService::viewer() const
{
    return m_viewer;
}

void ChmHelpService::closeHelp()
{
    if (m_viewer)
        m_viewer->close();
}
