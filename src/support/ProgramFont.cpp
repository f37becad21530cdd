#include "support/ProgramFont.h"

#include <QFontDatabase>
#include <QGuiApplication>

QFont programFont(int pixelHeight)
{
    QFont font;
    if (QFontDatabase::families().contains(QStringLiteral("Verdana"), Qt::CaseInsensitive)) {
        font.setFamily(QStringLiteral("Verdana"));
    } else {
        font = QGuiApplication::font();
        font.setStyleHint(QFont::SansSerif);
        font.setFamilies({font.family(), QStringLiteral("DejaVu Sans"), QStringLiteral("sans-serif")});
    }
    font.setPixelSize(pixelHeight);
    return font;
}
