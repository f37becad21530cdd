// The translation dialog: its 21 fields and labels, taking the words back, and its size.
#include "engine/PhraseFile.h"
#include "engine/TranslateForm.h"
#include "support/Fakes.h"
#include "support/TestSupport.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <cmath>

namespace {

using TestSupport::RecordingHelp;

struct Fixture
{
    explicit Fixture(Language l = Language::English)
        : phrases(l)
        , form(l, phrases, help, QStringLiteral("h.chm"))
    {
        PhraseFile::LoadPhraseTable(QByteArray(), phrases);
    }
    QLineEdit* edit(const QString& name) const { return form.findChild<QLineEdit*>(name); }
    QLabel* labelOf(QWidget* field) const
    {
        for (QLabel* l : form.findChildren<QLabel*>())
            if (l->buddy() == field)
                return l;
        return nullptr;
    }

    RecordingHelp help;
    PhraseTable phrases;
    TTranslateForm form;
};

struct Row
{
    const char* field;
    const char* label;
    PhraseTable::Word word;
    const char* group;
};

const Row kRows[] = {
    {"OverEdit", "in:", PhraseTable::In, "GroupBox1"},
    {"DagenEdit", "days:", PhraseTable::Days, "GroupBox1"},
    {"GeledenEdit", "ago:", PhraseTable::Ago, "GroupBox1"},
    {"NoAlertsEdit", "No Alerts:", PhraseTable::NoAlerts, "GroupBox1"},
    {"EerGisterenEdit", "the day before yesterday:", PhraseTable::DayBeforeYesterday, "GroupBox1"},
    {"GisterenEdit", "yesterday:", PhraseTable::Yesterday, "GroupBox1"},
    {"VandaagEdit", "today:", PhraseTable::Today, "GroupBox1"},
    {"MorgenEdit", "tomorrow:", PhraseTable::Tomorrow, "GroupBox1"},
    {"OvermorgenEdit", "the day after tomorrow:", PhraseTable::DayAfterTomorrow, "GroupBox1"},
    {"Text1Edit", "Text 1:", PhraseTable::Text1, "GroupBox1"},
    {"Text2Edit", "Text 2:", PhraseTable::Text2, "GroupBox1"},
    {"Text3Edit", "Text 3:", PhraseTable::Text3, "GroupBox1"},
    {"EenEdit", "One:", PhraseTable::One, "GroupBox2"},
    {"TweeEdit", "Two:", PhraseTable::Two, "GroupBox2"},
    {"DrieEdit", "Three:", PhraseTable::Three, "GroupBox2"},
    {"VierEdit", "Four:", PhraseTable::Four, "GroupBox2"},
    {"VijfEdit", "Five:", PhraseTable::Five, "GroupBox2"},
    {"ZesEdit", "Six:", PhraseTable::Six, "GroupBox2"},
    {"ZevenEdit", "Seven:", PhraseTable::Seven, "GroupBox2"},
    {"AchtEdit", "Eight:", PhraseTable::Eight, "GroupBox2"},
    {"NegenEdit", "Nine:", PhraseTable::Nine, "GroupBox2"},
};

} // namespace

using TestSupport::visible;

class TestTranslateForm : public QObject
{
    Q_OBJECT

private slots:
    void fieldsAndLabels_data();
    void fieldsAndLabels();
    void wordsRoundTrip();
    void sizedToGroups_data();
    void sizedToGroups();
    void buttons();
};

void TestTranslateForm::fieldsAndLabels_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("group1");
    QTest::addColumn<QString>("group2");
    QTest::addColumn<QString>("helpPanel");
    QTest::addColumn<QString>("caption");
    QTest::newRow("English") << Language::English << "Elements of the alert"
                             << "Numbers"
                             << "Enter the right translation"
                             << "Kalvento -  Translate Alert";
    QTest::newRow("Dutch") << Language::Dutch << "Elementen van de waarschuwing"
                           << "Nummers"
                           << "Vul de juiste vertaling in"
                           << "Kalvento -  Vertaal waarschuwing";
}

// The field labels are English in both languages.
void TestTranslateForm::fieldsAndLabels()
{
    QFETCH(Language, language);
    QFETCH(QString, group1);
    QFETCH(QString, group2);
    QFETCH(QString, helpPanel);
    QFETCH(QString, caption);
    Fixture f(language);
    f.form.setCaptionPrefix(QStringLiteral("Kalvento"));
    QCOMPARE(f.form.windowTitle(), caption);
    QCOMPARE(visible(f.form.findChild<QGroupBox*>(QStringLiteral("GroupBox1"))->title()), group1);
    QCOMPARE(visible(f.form.findChild<QGroupBox*>(QStringLiteral("GroupBox2"))->title()), group2);
    auto* panel = f.form.findChild<QLabel*>(QStringLiteral("HelpPanel"));
    QCOMPARE(panel->text(), helpPanel);
    QCOMPARE(panel->parentWidget()->objectName(), QStringLiteral("GroupBox1"));

    QCOMPARE(f.form.findChildren<QLineEdit*>().size(), 21);
    for (const Row& r : kRows) {
        QLineEdit* e = f.edit(QString::fromLatin1(r.field));
        QVERIFY2(e, r.field);
        QCOMPARE(e, f.form.field(r.word));
        QCOMPARE(e->parentWidget()->objectName(), QString::fromLatin1(r.group));
        QLabel* l = f.labelOf(e);
        QVERIFY2(l, r.field);
        QCOMPARE(l->text(), QString::fromLatin1(r.label));
    }
}

void TestTranslateForm::wordsRoundTrip()
{
    Fixture f;
    f.form.fillFields();
    QCOMPARE(f.edit(QStringLiteral("Text1Edit"))->text(), QStringLiteral("("));
    QCOMPARE(f.edit(QStringLiteral("GeledenEdit"))->text(), QStringLiteral("ago"));
    QCOMPARE(f.edit(QStringLiteral("NegenEdit"))->text(), QStringLiteral("nine"));

    // Taken exactly as typed, an empty field included.
    f.edit(QStringLiteral("VandaagEdit"))->setText(QString());
    f.edit(QStringLiteral("OverEdit"))->setText(QStringLiteral("  over "));
    f.form.takeWords();
    QCOMPARE(f.phrases.word(PhraseTable::Today), QString());
    QCOMPARE(f.phrases.word(PhraseTable::In), QStringLiteral("  over "));
    QCOMPARE(f.phrases.word(PhraseTable::Ago), QStringLiteral("ago"));

    // Reopening overwrites the fields from the words.
    f.phrases.setWord(PhraseTable::Nine, QStringLiteral("negen"));
    f.edit(QStringLiteral("EenEdit"))->setText(QStringLiteral("stale"));
    f.form.fillFields();
    QCOMPARE(f.edit(QStringLiteral("NegenEdit"))->text(), QStringLiteral("negen"));
    QCOMPARE(f.edit(QStringLiteral("EenEdit"))->text(), QStringLiteral("one"));
}

void TestTranslateForm::sizedToGroups_data()
{
    QTest::addColumn<Language>("language");
    QTest::newRow("English") << Language::English;
    QTest::newRow("Dutch") << Language::Dutch;
}

void TestTranslateForm::sizedToGroups()
{
    QFETCH(Language, language);
    Fixture f(language);
    f.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.form));
    const QRect g1 = f.form.findChild<QGroupBox*>(QStringLiteral("GroupBox1"))->geometry();
    const QRect g2 = f.form.findChild<QGroupBox*>(QStringLiteral("GroupBox2"))->geometry();
    QVERIFY(g1.x() > 0 && g1.y() > 0);
    QCOMPARE(f.form.width(), g1.width() + 2 * g1.x());
    QCOMPARE(f.form.height(), static_cast<int>(std::lround(g2.y() + g2.height() + 1.5 * g1.y())));

    // Everything fits inside and nothing overlaps the groups.
    const QRect inner = f.form.rect();
    QVERIFY(!g1.intersects(g2));
    for (QPushButton* b : f.form.findChildren<QPushButton*>()) {
        QVERIFY2(inner.contains(b->geometry()), qPrintable(b->objectName()));
        QVERIFY2(!b->geometry().intersects(g1) && !b->geometry().intersects(g2), qPrintable(b->objectName()));
    }
    for (QLineEdit* e : f.form.findChildren<QLineEdit*>())
        QVERIFY2(e->parentWidget()->rect().contains(e->geometry()), qPrintable(e->objectName()));
    QCOMPARE(f.form.focusWidget(), f.form.findChild<QPushButton*>(QStringLiteral("OKBtn")));
}

void TestTranslateForm::buttons()
{
    Fixture f;
    QList<QString> order;
    f.form.setSaveAll([&] {
        order << QStringLiteral("save:") + f.phrases.word(PhraseTable::Yesterday);
        return false;
    });
    f.form.fillFields();
    f.form.show();
    f.edit(QStringLiteral("GisterenEdit"))->setText(QStringLiteral("gisteren"));
    f.form.findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
    // A failed save still closes with OK; the words are kept for the next save.
    QCOMPARE(order, QList<QString> {QStringLiteral("save:gisteren")});
    QCOMPARE(f.form.result(), int(QDialog::Accepted));
    QVERIFY(!f.form.isVisible());

    f.form.show();
    f.edit(QStringLiteral("GisterenEdit"))->setText(QStringLiteral("other"));
    f.form.findChild<QPushButton*>(QStringLiteral("CancelBtn"))->click();
    QCOMPARE(f.form.result(), int(QDialog::Rejected));
    QCOMPARE(f.phrases.word(PhraseTable::Yesterday), QStringLiteral("gisteren"));
    QCOMPARE(order.size(), 1);

    f.form.findChild<QPushButton*>(QStringLiteral("HelpBtn"))->click();
    QCOMPARE(f.help.topics, QList<int> {70100});
}

QTEST_MAIN(TestTranslateForm)
#include "tst_translateform.moc"
