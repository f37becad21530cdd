#include "support/Maker.h"

#include "platform/FolderPath.h"
#include "platform/SettingsStore.h"

#include <QUrl>

#ifndef KALVENTO_MAKER_ADDRESS
#define KALVENTO_MAKER_ADDRESS "https://kalvento.example/"
#endif
#ifndef KALVENTO_MAKER_MAIL
#define KALVENTO_MAKER_MAIL "feedback@kalvento.example"
#endif

namespace Maker {

QString defaultAddress()
{
    return withTrailingSlash(QStringLiteral(KALVENTO_MAKER_ADDRESS));
}

bool isAcceptableAddress(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    const QString h = url.host().toLower();
    return scheme == QLatin1String("http")
        && (h == QLatin1String("127.0.0.1") || h == QLatin1String("::1") || h == QLatin1String("localhost"));
}

QString address(const SettingsStore& store)
{
    if (store.kind(QLatin1String(kAddressSetting)) == SettingsStore::Kind::Text) {
        const QString set = store.value(QLatin1String(kAddressSetting)).toString().trimmed();
        if (!set.isEmpty() && isAcceptableAddress(set))
            return withTrailingSlash(set);
    }
    return defaultAddress();
}

QString host(const SettingsStore& store)
{
    return QUrl(address(store)).host();
}

QString feedbackMail()
{
    return QStringLiteral(KALVENTO_MAKER_MAIL);
}

QStringList contactLines()
{
    return {
        QStringLiteral("The Kalvento team"), QStringLiteral("Tamiro"), QUrl(defaultAddress()).host(), feedbackMail()};
}

QString noticeLine()
{
    return QStringLiteral("Copyright \u00a9 2026 The Kalvento team");
}

} // namespace Maker
