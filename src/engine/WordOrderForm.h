// The word order window: six slots of the alert sentence, nine sample alerts, and the way to the translation.
#pragma once

#include "engine/AlertSink.h"
#include "engine/PhraseTable.h"
#include "platform/Help.h"
#include "platform/Language.h"

#include <QColor>
#include <QDate>
#include <QDialog>
#include <QString>
#include <QTextEdit>
#include <array>
#include <functional>
#include <vector>

class Clock;
class HelpService;
class QComboBox;
class QGroupBox;
class QLabel;
class SentenceBuilder;
class TClrBtn;
class TTranslateForm;

// The read-only box of the sample alerts, one colour per line.
class SampleMemo : public QTextEdit, public AlertSink
{
    Q_OBJECT

public:
    explicit SampleMemo(QWidget* parent = nullptr);

    void clearAlerts() override;
    void appendAlertLine(const QString& text, quint32 colour) override;
    void moveCaretToStart() override;
    int alertLineCount() const override { return static_cast<int>(m_lines.size()); }

    QString lineText(int line) const { return m_lines.at(static_cast<size_t>(line)).text; }
    QColor lineColour(int line) const;

private:
    struct Line
    {
        QString text;
        quint32 colour;
    };
    std::vector<Line> m_lines;
};

class TWordOrderForm : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kHelpTopic = HelpTopic::WordOrderWindow;

    TWordOrderForm(Language language, PhraseTable& phrases, SentenceBuilder& builder, const Clock& clock,
        HelpService& help, QString helpFile, TTranslateForm& translateForm, QWidget* parent = nullptr);

    // Writes the phrase table file; OK calls it (the main window passes AlertSession::savePhraseTableFile).
    void setSavePhraseTable(std::function<bool()> save) { m_savePhraseTable = std::move(save); }
    // The main window's title, which the caption begins with.
    void setCaptionPrefix(const QString& prefix);
    QString caption() const;
    // Whether the samples show in the alert's colour (0, black) rather than in the colours of their day.
    void setSampleCustomColour(bool on) { m_sampleCustomColour = on; }

    // Shows the slot tokens in the labels and places each label just right of the previous one.
    void LayoutSlots();
    // Fills the drop-down list with the seven tokens of the language.
    void fillComboBox();
    // Rebuilds the sample box: "Voorbeeld:", an empty line and nine samples.
    void ShowSamples();

    // slot is 1 to 6.
    void LabelClick(int slot);
    void ComboBoxChange(int index);
    void TranslateBtnClick();
    void OKBtnClick();
    void CancelBtnClick();
    void HelpBtnClick();

    SampleMemo* memo() const { return m_memo; }
    // The slot whose token is being chosen, 1 to 6; 0 when none.
    int chosenSlot() const { return m_chosenSlot; }

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    void setTexts();
    void restoreSlots();

    Language m_language;
    PhraseTable& m_phrases;
    SentenceBuilder& m_builder;
    const Clock& m_clock;
    HelpService& m_help;
    QString m_helpFile;
    TTranslateForm& m_translateForm;
    std::function<bool()> m_savePhraseTable;
    QString m_captionPrefix;
    bool m_sampleCustomColour = false;

    std::array<QString, PhraseTable::kSlots> m_slotsAtOpen;
    bool m_open = false;
    int m_chosenSlot = 0;
    bool m_showingSamples = false;
    // What the samples were last built from; a paint rebuilds them when it changed.
    quint64 m_samplesGeneration = 0;
    QDate m_samplesDate;

    QGroupBox* m_wordOrderGroup = nullptr;
    std::array<QLabel*, PhraseTable::kSlots> m_labels {};
    QComboBox* m_comboBox = nullptr;
    SampleMemo* m_memo = nullptr;
    QLabel* m_statusPanel = nullptr;
    TClrBtn* m_translateBtn = nullptr;
    TClrBtn* m_okBtn = nullptr;
    TClrBtn* m_cancelBtn = nullptr;
    TClrBtn* m_helpBtn = nullptr;
};
