#include "support/Printing.h"

#include "platform/SystemInfo.h"

#include <QLibrary>

PrintOutcome printDocument(QTextDocument& document, QWidget* parent, const QString& dialogTitle, const QString& pdfFile)
{
    using Print = int (*)(QTextDocument*, QWidget*, const QString*, const QString*);
    static const Print print = [] {
        QLibrary module(SystemInfo::findProgramModule(QLatin1String(PrintModule::kName), SystemInfo::programFolder()));
        if (module.fileName().isEmpty() || !module.load())
            return Print(nullptr);
        return reinterpret_cast<Print>(module.resolve(PrintModule::kFunction));
    }();
    if (!print)
        return PrintOutcome::Failed;
    const int outcome = print(&document, parent, &dialogTitle, &pdfFile);
    if (outcome == int(PrintOutcome::Printed) || outcome == int(PrintOutcome::Cancelled))
        return static_cast<PrintOutcome>(outcome);
    return PrintOutcome::Failed;
}
