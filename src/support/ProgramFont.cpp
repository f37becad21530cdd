#include "support/ProgramFont.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <algorithm>
#include <cmath>

namespace {

qreal initialScale()
{
    bool ok = false;
    const qreal scale = qEnvironmentVariable("KALVENTO_FONT_SCALE").toDouble(&ok);
    return ok ? std::clamp<qreal>(scale, 1, 3) : 1;
}

qreal& scaleSetting()
{
    static qreal scale = initialScale();
    return scale;
}

} // namespace

qreal programFontScale()
{
    return scaleSetting();
}

void setProgramFontScale(qreal scale)
{
    scaleSetting() = std::clamp<qreal>(scale, 1, 3);
}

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
    font.setPixelSize(std::max(1, int(std::lround(pixelHeight * programFontScale()))));
    return font;
}
