// Printing a document. Qt Print Support lives in a module that is loaded on the first print,
// so that the program starts without it.
#pragma once

#include <QString>

class QTextDocument;
class QWidget;

enum class PrintOutcome
{
    Printed,
    Cancelled,
    Failed
};

// Through the print dialog with the given title; or, when pdfFile is not empty, to that PDF file without asking.
// Failed also when the module cannot be loaded.
PrintOutcome printDocument(
    QTextDocument& document, QWidget* parent, const QString& dialogTitle, const QString& pdfFile = QString());

namespace PrintModule {
inline constexpr const char* kName = "kalvento_print";
// int kalvento_print_document(QTextDocument*, QWidget* parent, const QString* title, const QString* pdfFile),
// returning the PrintOutcome as an int.
inline constexpr const char* kFunction = "kalvento_print_document";
} // namespace PrintModule
