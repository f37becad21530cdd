// The translation dialog: the 21 phrase words of the alert sentences, one field each.
#pragma once

#include "engine/PhraseTable.h"
#include "platform/Help.h"
#include "platform/Language.h"

#include <QDialog>
#include <QString>
#include <array>
#include <functional>

class HelpService;
class QGroupBox;
class QLabel;
class QLineEdit;
class TClrBtn;

class TTranslateForm : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kHelpTopic = HelpTopic::Translation;

    TTranslateForm(
        Language language, PhraseTable& phrases, HelpService& help, QString helpFile, QWidget* parent = nullptr);

    // Runs the full save of the data (data file and phrase table file) when OK is pressed.
    void setSaveAll(std::function<bool()> saveAll) { m_saveAll = std::move(saveAll); }
    void setCaptionPrefix(const QString& prefix);
    QString caption() const;

    // Every field gets the phrase word it stands for.
    void fillFields();
    // Every phrase word takes the text of its field, exactly as typed.
    void takeWords();
    QLineEdit* field(PhraseTable::Word word) const { return m_fields[word]; }

    // The words are taken before the save, so that the file holds what the user accepted.
    void OKBtnClick();
    void HelpBtnClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void createControls();
    void sizeToGroups();

    Language m_language;
    PhraseTable& m_phrases;
    HelpService& m_help;
    QString m_helpFile;
    QString m_captionPrefix;
    std::function<bool()> m_saveAll;

    std::array<QLineEdit*, PhraseTable::WordCount> m_fields {};
    QGroupBox* m_elementsGroup = nullptr;
    QGroupBox* m_numbersGroup = nullptr;
    QLabel* m_helpPanel = nullptr;
    TClrBtn* m_okBtn = nullptr;
    TClrBtn* m_cancelBtn = nullptr;
    TClrBtn* m_helpBtn = nullptr;
};
