// Renders an SVG icon to PNG files in a freedesktop icon theme layout: FOLDER/<n>x<n>/apps/NAME.png.
#include <QDir>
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
    const QStringList args = app.arguments();
    if (args.size() < 5) {
        err << "usage: render_icon INPUT.svg OUTPUT-FOLDER NAME SIZE...\n";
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
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(folder).arg(size);
        const QString output = dir + QLatin1Char('/') + name + QStringLiteral(".png");
        if (!QDir().mkpath(dir) || !image.save(output, "PNG")) {
            err << "render_icon: cannot write " << output << "\n";
            return 1;
        }
    }
    return 0;
}
