// The message box and file dialog wrappers: answers queued in advance, what was asked, and real boxes.
#include "support/FileDialog.h"
#include "support/MessageBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <functional>

namespace {

// Runs act on the first modal box that comes up; the timer that watches for it is returned.
QTimer* whenModal(std::function<void(QWidget*)> act)
{
    auto* poll = new QTimer(qApp);
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, qApp, [poll, act] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        poll->stop();
        poll->deleteLater();
        act(modal);
    });
    poll->start();
    return poll;
}

// Fails the test and closes a box that should never have come up.
struct NoBoxShown
{
    NoBoxShown()
        : watch(whenModal([this](QWidget* modal) {
            shown = true;
            modal->close();
        }))
    { }
    ~NoBoxShown() { delete watch.data(); }
    QPointer<QTimer> watch;
    bool shown = false;
};

} // namespace

class TestDialogWrappers : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void queuedAnswersInOrder();
    void plainMessage();
    void shownBoxSpeaksDutch();
    void queuedFileNames();
    void cancelledFileDialog();
};

void TestDialogWrappers::init()
{
    MessageBox::clearNextAnswers();
    FileDialog::clearNextFileNames();
}

void TestDialogWrappers::queuedAnswersInOrder()
{
    NoBoxShown guard;
    MessageBox::setNextAnswer(QMessageBox::Yes);
    MessageBox::setNextAnswer(QMessageBox::Cancel);
    MessageBox::setNextAnswer(QMessageBox::Ok);
    QCOMPARE(MessageBox::pendingAnswers(), 3);

    QCOMPARE(MessageBox::question(nullptr, QStringLiteral("Kalvento - Opslaan"), QStringLiteral("Opslaan?"),
                 QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel),
        QMessageBox::Yes);
    QCOMPARE(MessageBox::lastTitle(), QStringLiteral("Kalvento - Opslaan"));
    QCOMPARE(MessageBox::lastText(), QStringLiteral("Opslaan?"));
    QCOMPARE(MessageBox::lastIcon(), QMessageBox::Question);

    QCOMPARE(MessageBox::warning(nullptr, QStringLiteral("W"), QStringLiteral("Let op")), QMessageBox::Cancel);
    QCOMPARE(MessageBox::lastIcon(), QMessageBox::Warning);
    QCOMPARE(MessageBox::critical(nullptr, QStringLiteral("C"), QStringLiteral("Fout")), QMessageBox::Ok);
    QCOMPARE(MessageBox::lastText(), QStringLiteral("Fout"));
    QCOMPARE(MessageBox::lastIcon(), QMessageBox::Critical);
    QCOMPARE(MessageBox::pendingAnswers(), 0);
    QVERIFY(!guard.shown);
}

void TestDialogWrappers::plainMessage()
{
    NoBoxShown guard;
    MessageBox::setNextAnswer(QMessageBox::Ok);
    MessageBox::message(nullptr, QStringLiteral("Map bestaat al"));
    QCOMPARE(MessageBox::lastTitle(), QStringLiteral("Kalvento"));
    QCOMPARE(MessageBox::lastText(), QStringLiteral("Map bestaat al"));
    QCOMPARE(MessageBox::lastIcon(), QMessageBox::NoIcon);
    QVERIFY(!guard.shown);
}

void TestDialogWrappers::shownBoxSpeaksDutch()
{
    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral("qtbase_nl"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
    QCoreApplication::installTranslator(&translator);

    QString title;
    QString text;
    Qt::TextFormat format = Qt::AutoText;
    QStringList buttons;
    whenModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box) {
            modal->close();
            return;
        }
        title = box->windowTitle();
        text = box->text();
        format = box->textFormat();
        for (QAbstractButton* button : box->buttons())
            buttons << button->text().remove(QLatin1Char('&'));
        box->button(QMessageBox::No)->click();
    });
    const QString name = QStringLiteral("<b>map</b>");
    const auto answer = MessageBox::question(nullptr, QStringLiteral("Kalvento - Verwijderen"), name + " weg?");
    QCoreApplication::removeTranslator(&translator);

    QCOMPARE(answer, QMessageBox::No);
    QCOMPARE(title, QStringLiteral("Kalvento - Verwijderen"));
    QCOMPARE(text, name + " weg?");
    QCOMPARE(format, Qt::PlainText);
    buttons.sort();
    QCOMPARE(buttons, QStringList({QStringLiteral("Ja"), QStringLiteral("Nee")}));
    QCOMPARE(MessageBox::lastText(), name + " weg?");
}

void TestDialogWrappers::queuedFileNames()
{
    NoBoxShown guard;
    FileDialog::setNextFileName(QStringLiteral("/tmp/a.dat"));
    FileDialog::setNextFileNames({QStringLiteral("/tmp/b.txt"), QStringLiteral("/tmp/backup")});

    QString selected;
    const QString filter = QStringLiteral("Alerts (*.dat);;All files (*)");
    QCOMPARE(FileDialog::getOpenFileName(
                 nullptr, QStringLiteral("Kalvento - Open"), QStringLiteral("/home"), filter, &selected),
        QStringLiteral("/tmp/a.dat"));
    QCOMPARE(selected, QStringLiteral("Alerts (*.dat)"));
    QCOMPARE(FileDialog::lastCaption(), QStringLiteral("Kalvento - Open"));
    QCOMPARE(FileDialog::lastDir(), QStringLiteral("/home"));
    QCOMPARE(FileDialog::lastFilter(), filter);

    QString chosen = QStringLiteral("Text (*.txt)");
    QCOMPARE(FileDialog::getSaveFileName(nullptr, QStringLiteral("Save"), QStringLiteral("/tmp/review.txt"),
                 QStringLiteral("All (*);;Text (*.txt)"), &chosen),
        QStringLiteral("/tmp/b.txt"));
    QCOMPARE(chosen, QStringLiteral("Text (*.txt)")); // the caller's choice stands
    QCOMPARE(FileDialog::lastDir(), QStringLiteral("/tmp/review.txt"));

    QCOMPARE(FileDialog::getExistingDirectory(nullptr, QStringLiteral("Folder"), QStringLiteral("/tmp")),
        QStringLiteral("/tmp/backup"));
    QCOMPARE(FileDialog::lastCaption(), QStringLiteral("Folder"));
    QCOMPARE(FileDialog::lastFilter(), QString());
    QCOMPARE(FileDialog::pendingFileNames(), 0);
    QVERIFY(!guard.shown);
}

void TestDialogWrappers::cancelledFileDialog()
{
    NoBoxShown guard;
    FileDialog::setNextFileNames({QString(), QString()});
    QString selected;
    QCOMPARE(
        FileDialog::getOpenFileName(nullptr, QStringLiteral("Open"), QString(), QStringLiteral("A (*.a)"), &selected),
        QString());
    QCOMPARE(selected, QString());
    QCOMPARE(FileDialog::getExistingDirectory(nullptr, QStringLiteral("Folder")), QString());
    QVERIFY(!guard.shown);
}

QTEST_MAIN(TestDialogWrappers)
#include "tst_dialogwrappers.moc"
