// The input dialog that asks the user for one line of text.
#pragma once

#include "platform/Language.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class TClrBtn;

class TAskDlg : public QDialog
{
    Q_OBJECT

public:
    explicit TAskDlg(Language language, QWidget* parent = nullptr);

    // Centres the dialog over the caller's rectangle and asks; answer goes in as the field's first text and
    // comes back as its last, whichever way the dialog was closed. True only after OK.
    bool Ask(int top, int left, QString& answer, const QString& prompt, const QString& title, int width, int height);

    QLabel* AskLabel() const { return m_label; }
    QLineEdit* AskEdit() const { return m_edit; }
    TClrBtn* BtnOK() const { return m_ok; }
    TClrBtn* BtnCancel() const { return m_cancel; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BtnOKClick();
    void BtnCancelClick();
    void layOut(const QString& prompt);

    QLabel* m_label = nullptr;
    QLineEdit* m_edit = nullptr;
    TClrBtn* m_ok = nullptr;
    TClrBtn* m_cancel = nullptr;
    bool m_result = false;
};
