// Stands in for the desktop's browser and mail program: takes every address of the schemes it is set for
// (QDesktopServices::setUrlHandler(scheme, &catcher, "open")).
#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

namespace TestSupport {

class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> urls;

public slots:
    void open(const QUrl& url) { urls << url; }
};

} // namespace TestSupport
