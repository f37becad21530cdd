// The word order window: choosing a slot token, OK and Cancel, the nine samples, translating from it.
#include "engine/PhraseFile.h"
#include "engine/SentenceBuilder.h"
#include "engine/TranslateForm.h"
#include "engine/WordOrderForm.h"
#include "platform/Clock.h"
#include "support/Fakes.h"
#include "support/TestSupport.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

namespace {

using TestSupport::RecordingHelp;

struct Fixture
{
    explicit Fixture(Language l = Language::English)
        : phrases(l)
        , dates(l == Language::Dutch ? TestSupport::dutchDates() : TestSupport::englishDates())
        , builder(phrases, dates)
        , clock(TestSupport::at(2026, 12, 7, 12))
        , translate(l, phrases, help, QStringLiteral("help.chm"))
        , form(l, phrases, builder, clock, help, QStringLiteral("help.chm"), translate)
    {
        PhraseFile::LoadPhraseTable(QByteArray(), phrases);
        builder.setShortDate(true);
        form.setSavePhraseTable([this] {
            ++saves;
            savedSlots = phrases.slotTokens();
            return true;
        });
        translate.setSaveAll([this] {
            ++saveAlls;
            todayAtSave = phrases.word(PhraseTable::Today);
            return true;
        });
    }

    template <typename T> T* control(const char* name) const
    {
        T* w = form.findChild<T*>(QString::fromLatin1(name));
        if (!w)
            qWarning("no control %s", name);
        return w;
    }
    QComboBox* combo() const { return control<QComboBox>("ComboBox"); }
    QString label(int slot) const { return control<QLabel>(qPrintable(QStringLiteral("Label%1").arg(slot)))->text(); }

    void open()
    {
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
    }
    // Clicks the slot's label and picks the token from the list that opens.
    void choose(int slot, const QString& token)
    {
        QTest::mouseClick(control<QLabel>(qPrintable(QStringLiteral("Label%1").arg(slot))), Qt::LeftButton);
        QVERIFY(combo()->isVisible());
        QAbstractItemView* view = combo()->view();
        QTRY_VERIFY(view->isVisible());
        const int index = combo()->findText(token);
        QVERIFY(index >= 0);
        view->setCurrentIndex(combo()->model()->index(index, 0));
        QTest::keyClick(view, Qt::Key_Return);
        QTRY_VERIFY(!combo()->isVisible());
    }
    QStringList samples() const
    {
        QStringList lines;
        for (int i = 0; i < form.memo()->alertLineCount(); ++i)
            lines << form.memo()->lineText(i);
        return lines;
    }

    RecordingHelp help;
    PhraseTable phrases;
    LocaleDates dates;
    SentenceBuilder builder;
    FixedClock clock;
    TTranslateForm translate;
    TWordOrderForm form;
    int saves = 0;
    int saveAlls = 0;
    std::array<QString, PhraseTable::kSlots> savedSlots;
    QString todayAtSave;
};

const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);
const QColor kGreen(0, 128, 0);

} // namespace

using TestSupport::visible;

class TestWordOrderForm : public QObject
{
    Q_OBJECT

private slots:
    void samples_data();
    void samples();
    void messageFirstAfterOk();
    void cancelRestoresSlots();
    void translateFromWindow_data();
    void translateFromWindow();
    void textsAndHelp();
};

void TestWordOrderForm::samples_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("English") << Language::English
                             << QStringList {QStringLiteral("Voorbeeld:"), QString(),
                                    QStringLiteral("Three days ago ( 4-12-2026 ) go to bank "),
                                    QStringLiteral("The day before yesterday ( 5-12-2026 ) go to Barber "),
                                    QStringLiteral("Yesterday ( 6-12-2026 ) wash myself (yearly) "),
                                    QStringLiteral("Today ( 7-12-2026 ) sleep all day "),
                                    QStringLiteral("Tomorrow ( 8-12-2026 ) day off "),
                                    QStringLiteral("The day after tomorrow ( 9-12-2026 ) pay taxes "),
                                    QStringLiteral("In three days ( 10-12-2026 ) first day of holyday "),
                                    QStringLiteral("In four days ( 11-12-2026 ) go shopping "),
                                    QStringLiteral("In five days ( 12-12-2026 ) theater ! ")};
    // Without a translation the Dutch user has the English words.
    QTest::newRow("Dutch") << Language::Dutch
                           << QStringList {QStringLiteral("Voorbeeld:"), QString(),
                                  QStringLiteral("Three days ago ( 4-12-2026 ) naar de bank "),
                                  QStringLiteral("The day before yesterday ( 5-12-2026 ) naar de kapper "),
                                  QStringLiteral("Yesterday ( 6-12-2026 ) jaarlijkse douchebeurt "),
                                  QStringLiteral("Today ( 7-12-2026 ) uitslapen "),
                                  QStringLiteral("Tomorrow ( 8-12-2026 ) vrije dag "),
                                  QStringLiteral("The day after tomorrow ( 9-12-2026 ) belasting betalen "),
                                  QStringLiteral("In three days ( 10-12-2026 ) eerste vakantiedag "),
                                  QStringLiteral("In four days ( 11-12-2026 ) winkelen "),
                                  QStringLiteral("In five days ( 12-12-2026 ) theater ! ")};
}

void TestWordOrderForm::samples()
{
    QFETCH(Language, language);
    QFETCH(QStringList, expected);
    Fixture f(language);
    f.builder.setMode(SentenceBuilder::Mode::Display);
    f.open();
    QCOMPARE(f.samples(), expected);
    QCOMPARE(f.form.memo()->toPlainText(), expected.join(QLatin1Char('\n')));

    const QList<QColor> colours {
        QColor(Qt::black), QColor(Qt::black), kBlue, kBlue, kBlue, kRed, kGreen, kGreen, kGreen, kGreen, kGreen};
    for (int i = 0; i < colours.size(); ++i)
        QCOMPARE(f.form.memo()->lineColour(i), colours[i]);
    // The builder is left as it was found: display lines do not reach the samples.
    QCOMPARE(f.builder.mode(), SentenceBuilder::Mode::Display);
    f.builder.clearBuffer();
    f.builder.BuildAlertLine(10, QStringLiteral("x"), QStringLiteral("0"));
    QCOMPARE(f.builder.buffer().size(), size_t(1));
    QCOMPARE(f.form.memo()->alertLineCount(), 11);

    // A later day rebuilds the samples on the next paint.
    f.clock.set(TestSupport::at(2026, 12, 8, 12));
    f.form.update();
    QTRY_COMPARE(f.form.memo()->lineText(5), QStringLiteral("Today ( 8-12-2026 ) %1").arg(expected[5].mid(20)));
}

void TestWordOrderForm::messageFirstAfterOk()
{
    Fixture f;
    f.open();
    QCOMPARE(f.label(1), QStringLiteral("#Period "));
    f.choose(1, QStringLiteral("#Message "));
    QCOMPARE(f.label(1), QStringLiteral("#Message "));
    QCOMPARE(f.phrases.slot(0), QStringLiteral("#Message "));
    // Each label still starts where the previous one ends.
    auto* l1 = f.control<QLabel>("Label1");
    auto* l2 = f.control<QLabel>("Label2");
    QCOMPARE(l2->x(), l1->x() + l1->width());

    const QStringList messages {QStringLiteral("Go to bank"), QStringLiteral("Go to Barber"),
        QStringLiteral("Wash myself (yearly)"), QStringLiteral("Sleep all day"), QStringLiteral("Day off"),
        QStringLiteral("Pay taxes"), QStringLiteral("First day of holyday"), QStringLiteral("Go shopping"),
        QStringLiteral("Theater !")};
    const QStringList lines = f.samples();
    QCOMPARE(lines.size(), 11);
    for (int i = 0; i < messages.size(); ++i)
        QVERIFY2(lines[i + 2].startsWith(messages[i] + QStringLiteral(" ( ")), qPrintable(lines[i + 2]));

    f.control<QPushButton>("OKBtn")->click();
    QVERIFY(!f.form.isVisible());
    QCOMPARE(f.form.result(), int(QDialog::Accepted));
    QCOMPARE(f.saves, 1);
    QCOMPARE(f.savedSlots[0], QStringLiteral("#Message "));

    f.builder.setMode(SentenceBuilder::Mode::Display);
    f.builder.clearBuffer();
    f.builder.BuildAlertLine(11, QStringLiteral("day off"), QStringLiteral("0"));
    QCOMPARE(f.builder.buffer().size(), size_t(1));
    QCOMPARE(QString::fromLatin1(f.builder.buffer()[0].mid(10)), QStringLiteral("Day off ( 8-12-2026 ) day off "));
}

void TestWordOrderForm::cancelRestoresSlots()
{
    Fixture f;
    const auto before = f.phrases.slotTokens();
    for (const bool byEscape : {false, true}) {
        f.open();
        f.choose(1, QStringLiteral("#Message "));
        f.choose(6, QStringLiteral("#Text3 "));
        QCOMPARE(f.phrases.slot(5), QStringLiteral("#Text3 "));
        if (byEscape)
            QTest::keyClick(&f.form, Qt::Key_Escape);
        else
            f.control<QPushButton>("CancelBtn")->click();
        QVERIFY(!f.form.isVisible());
        QVERIFY(f.phrases.slotTokens() == before);
        QCOMPARE(f.label(1), QStringLiteral("#Period "));
        QCOMPARE(f.label(6), QStringLiteral("- "));
        QCOMPARE(f.saves, 0);
    }
    // Reopened: the samples follow the restored order again.
    f.open();
    QCOMPARE(f.samples()[7], QStringLiteral("The day after tomorrow ( 9-12-2026 ) pay taxes "));
}

void TestWordOrderForm::translateFromWindow_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("OK") << true;
    QTest::newRow("Cancel") << false;
}

void TestWordOrderForm::translateFromWindow()
{
    QFETCH(bool, accept);
    Fixture f;
    f.form.setCaptionPrefix(QStringLiteral("Kalvento 1.0"));
    f.open();
    QTimer::singleShot(0, &f.translate, [&f, accept] {
        [&] {
            QTRY_VERIFY(f.translate.isVisible());
            QCOMPARE(f.translate.windowTitle(), QStringLiteral("Kalvento 1.0 -  Translate Alert"));
            auto* today = f.translate.findChild<QLineEdit*>(QStringLiteral("VandaagEdit"));
            QVERIFY(today);
            QCOMPARE(today->text(), QStringLiteral("today"));
            today->setText(QStringLiteral("vandaag"));
            f.translate.findChild<QPushButton*>(QString::fromLatin1(accept ? "OKBtn" : "CancelBtn"))->click();
        }();
        if (f.translate.isVisible())
            f.translate.done(QDialog::Rejected);
    });
    f.control<QPushButton>("TranslateBtn")->click();
    QVERIFY(!f.translate.isVisible());
    QVERIFY(f.form.isVisible());

    if (accept) {
        QCOMPARE(f.phrases.word(PhraseTable::Today), QStringLiteral("vandaag"));
        QCOMPARE(f.saveAlls, 1);
        QCOMPARE(f.todayAtSave, QStringLiteral("vandaag"));
        QCOMPARE(f.samples()[5], QStringLiteral("Vandaag ( 7-12-2026 ) sleep all day "));
    } else {
        QCOMPARE(f.phrases.word(PhraseTable::Today), QStringLiteral("today"));
        QCOMPARE(f.saveAlls, 0);
        QCOMPARE(f.samples()[5], QStringLiteral("Today ( 7-12-2026 ) sleep all day "));
    }
}

void TestWordOrderForm::textsAndHelp()
{
    {
        Fixture f(Language::Dutch);
        f.form.setCaptionPrefix(QStringLiteral("Kalvento 1.0"));
        QCOMPARE(f.form.windowTitle(), QStringLiteral("Kalvento 1.0 -  Volgorde der woorden"));
        QCOMPARE(f.control<QLabel>("StatusPanel")->text(),
            QStringLiteral(" Om de volgorde te wijzigen: Klik een roze item, selecteer uit lijst"));
        QStringList items;
        for (int i = 0; i < f.combo()->count(); ++i)
            items << f.combo()->itemText(i);
        QCOMPARE(items, (QStringList {"#Bericht ", "#Datum ", "#Periode ", "#Tekst1 ", "#Tekst2 ", "#Tekst3 ", "- "}));
        QVERIFY(!f.combo()->isVisible());
    }
    Fixture f;
    f.form.setCaptionPrefix(QStringLiteral("Kalvento 1.0"));
    QCOMPARE(f.form.windowTitle(), QStringLiteral("Kalvento 1.0 -  Word Order"));
    QCOMPARE(visible(f.control<QPushButton>("TranslateBtn")->text()), QStringLiteral("Translate"));
    QCOMPARE(visible(f.control<QPushButton>("CancelBtn")->text()), QStringLiteral("Cancel"));
    f.open();
    f.control<QPushButton>("HelpBtn")->click();
    QCOMPARE(f.help.files, QStringList {QStringLiteral("help.chm")});
    QCOMPARE(f.help.topics, QList<int> {70000});
}

QTEST_MAIN(TestWordOrderForm)
#include "tst_wordorderform.moc"
