#include "help/HelpBrowser.h"

#include "help/ChmFile.h"

#include <QDesktopServices>
#include <QStringDecoder>
#include <QTextDocument>

HelpBrowser::HelpBrowser(Language language, const ChmFile& file, QWidget* parent)
    : QTextBrowser(parent)
    , m_language(language)
    , m_file(file)
{
    setObjectName(QStringLiteral("HelpBrowser"));
    // Links are followed here: pages of the file in this window, web and mail addresses outside it.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    document()->setDocumentMargin(10);
    connect(this, &QTextBrowser::anchorClicked, this, &HelpBrowser::followLink);
}

QUrl HelpBrowser::urlOf(const QString& page)
{
    QUrl url;
    url.setScheme(QLatin1String(kScheme));
    const qsizetype hash = page.indexOf(QLatin1Char('#'));
    url.setPath(ChmFile::normalisePath(hash < 0 ? page : page.left(hash)));
    if (hash >= 0)
        url.setFragment(page.mid(hash + 1));
    return url;
}

void HelpBrowser::followLink(const QUrl& link)
{
    const QUrl url = link.isRelative() ? source().resolved(link) : link;
    if (url.scheme() == QLatin1String(kScheme)) {
        setSource(url);
        return;
    }
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https") || scheme == QLatin1String("http") || scheme == QLatin1String("mailto"))
        QDesktopServices::openUrl(url);
}

QVariant HelpBrowser::loadResource(int type, const QUrl& name)
{
    // While a page loads, its folder is the document's base; source() still names the page before it.
    const QUrl base = document()->baseUrl().isEmpty() ? source() : document()->baseUrl();
    const QUrl url = name.isRelative() ? base.resolved(name) : name;
    // Nothing from disk or the network: a help file shows only what it holds.
    if (url.scheme() != QLatin1String(kScheme))
        return {};
    const QString path = url.path(QUrl::FullyDecoded);
    const std::optional<QByteArray> bytes = m_file.read(path);
    if (type != QTextDocument::HtmlResource)
        return bytes ? QVariant(*bytes) : QVariant();
    if (!bytes) {
        const QString title = pick(m_language, "Pagina niet gevonden", "Page not found");
        const QString text = pick(
            m_language, "Het helpbestand bevat de pagina %1 niet.", "The help file does not contain the page %1.")
                                 .arg(QStringLiteral("<code>%1</code>").arg(path.toHtmlEscaped()));
        return QStringLiteral("<html><head><title>%1</title></head><body><h1>%1</h1><p>%2</p></body></html>")
            .arg(title, text);
    }
    auto decoder = QStringDecoder::decoderForHtml(*bytes);
    if (decoder.isValid())
        return QString(decoder(*bytes));
    return QString::fromUtf8(*bytes);
}
