// SPDX-License-Identifier: GPL-3.0-or-later
// Opening web and mail addresses.
#include "WebAddress.h"

#include <QDesktopServices>
#include <QUrl>

namespace {

// Tests an address by its scheme and content before handing it to the desktop; OpenWebAddress
// refuses whatever IsWebAddress refuses.
bool HasWebScheme(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
           scheme == QLatin1String("ftp") || scheme == QLatin1String("mailto");
}

} // namespace

bool IsWebAddress(const QString& address)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || !HasWebScheme(url))
        return false;
    // A mail address has no host, so its path is tested instead: "mailto:" alone fails.
    return url.scheme().compare(QLatin1String("mailto"), Qt::CaseInsensitive) == 0
               ? !url.path().isEmpty()
               : !url.host().isEmpty();
}

bool OpenWebAddress(const QString& address)
{
    if (!IsWebAddress(address))
        return false;
    // Trimmed and parsed as in the test, so the URL opened is the one tested.
    return QDesktopServices::openUrl(QUrl(address.trimmed(), QUrl::StrictMode));
}
