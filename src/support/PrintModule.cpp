// The print module: Qt Print Support behind printDocument().
#include "support/Printing.h"

#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextDocument>

extern "C" Q_DECL_EXPORT int kalvento_print_document(
    QTextDocument* document, QWidget* parent, const QString* title, const QString* pdfFile)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QString());
    if (!pdfFile->isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(*pdfFile);
    } else {
        QPrintDialog dialog(&printer, parent);
        dialog.setWindowTitle(*title);
        if (dialog.exec() != QDialog::Accepted)
            return int(PrintOutcome::Cancelled);
    }
    document->print(&printer);
    const bool toFile = printer.outputFormat() == QPrinter::PdfFormat;
    if (printer.printerState() == QPrinter::Error || printer.printerState() == QPrinter::Aborted
        || (toFile && QFileInfo(printer.outputFileName()).size() == 0))
        return int(PrintOutcome::Failed);
    return int(PrintOutcome::Printed);
}
