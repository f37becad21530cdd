// Renders an SVG icon at the given sizes: PNG files in a freedesktop icon theme layout,
// FOLDER/<n>x<n>/apps/NAME.png, or with --raw the bare pixels, FOLDER/NAME-<n>.argb (premultiplied
// ARGB32 in this machine's byte order, row after row), which the program shows without decoding.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QTextStream>

int main(int argc, char** argv)
{
    // The build machine may have no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    QStringList args = app.arguments();
    const bool raw = args.size() > 1 && args.at(1) == QLatin1String("--raw");
    if (raw)
        args.removeAt(1);
    if (args.size() < 5) {
        err << "usage: render_icon [--raw] INPUT.svg OUTPUT-FOLDER NAME SIZE...\n";
        return 2;
    }
    const QString input = args.at(1);
    const QString folder = args.at(2);
    const QString name = args.at(3);
    for (qsizetype i = 4; i < args.size(); ++i) {
        bool ok = false;
        const int size = args.at(i).toInt(&ok);
        if (!ok || size <= 0 || size > 1024) {
            err << "render_icon: bad size " << args.at(i) << "\n";
            return 2;
        }
        QImageReader reader(input, "svg");
        reader.setScaledSize(QSize(size, size));
        const QImage image = reader.read();
        if (image.isNull()) {
            err << "render_icon: cannot render " << input << ": " << reader.errorString()
                << " (the Qt SVG image format plugin is needed)\n";
            return 1;
        }
        const QString dir = raw ? folder : QStringLiteral("%1/%2x%2/apps").arg(folder).arg(size);
        const QString output
            = dir + QLatin1Char('/') + name + (raw ? QStringLiteral("-%1.argb").arg(size) : QStringLiteral(".png"));
        bool written = QDir().mkpath(dir);
        if (written && raw) {
            const QImage pixels = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
            QFile file(output);
            written = file.open(QIODevice::WriteOnly);
            for (int y = 0; written && y < size; ++y)
                written = file.write(reinterpret_cast<const char*>(pixels.constScanLine(y)), qint64(size) * 4)
                    == qint64(size) * 4;
            written = written && file.flush();
        } else if (written) {
            written = image.save(output, "PNG");
        }
        if (!written) {
            err << "render_icon: cannot write " << output << "\n";
            return 1;
        }
    }
    return 0;
}
