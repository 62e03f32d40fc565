// SPDX-License-Identifier: GPL-3.0-or-later
// Where a link text that does not lead to a page of its own document points.
#include "LinkTarget.h"

#include "TextEncoding.h"

#include <QDir>
#include <QFileInfo>
#include <array>

namespace {

// Decides whether a link's text opens a DjVu file, goes to a web address or is refused.
// ResolveLinkTarget tries the file first, using IsUrl to rule out other schemes and LocalFileOfUrl
// to unpack file URLs; a text that fails a step there falls through to WebAddress, and one that
// fails that too gets the default Refused.
bool IsAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool IsSchemeCharacter(QChar c)
{
    return IsAsciiLetter(c) || (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.';
}

/// The local file a "file://" URL names; none for another host or a URL that is not valid.
std::optional<QString> LocalFileOfUrl(const QString& text)
{
    const QUrl url(text);
    if (!url.isValid() || !url.isLocalFile())
        return std::nullopt;
    const QString host = url.host();
    if (!host.isEmpty() && host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    // With a host set, toLocalFile would return a network path such as //localhost/a.djvu;
    // clearing it gives /a.djvu.
    QUrl local = url;
    local.setHost(QString());
    return local.toLocalFile();
}

bool HasDjVuExtension(const QString& path)
{
    return path.endsWith(QLatin1String(".djvu"), Qt::CaseInsensitive) ||
           path.endsWith(QLatin1String(".djv"), Qt::CaseInsensitive);
}

} // namespace

bool IsUrl(const QString& path)
{
    const qsizetype colon = path.indexOf(u':');
    // Below 2 covers a missing colon (-1), a leading one (0) and a drive letter as in C:\a.djvu
    // (1), and guarantees that front() has a character to read.
    if (colon < 2 || !IsAsciiLetter(path.front()))
        return false;
    for (qsizetype i = 1; i < colon; ++i) {
        if (!IsSchemeCharacter(path[i]))
            return false;
    }
    // The file scheme is excluded so that such links get to the local-file branch of
    // ResolveLinkTarget.
    return path.left(colon).compare(QLatin1String("file"), Qt::CaseInsensitive) != 0;
}

std::optional<QUrl> WebAddress(const QString& text)
{
    static const std::array<QLatin1String, 4> kSchemes = {
        QLatin1String("http"), QLatin1String("https"), QLatin1String("ftp"),
        QLatin1String("mailto")};
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    // QUrl keeps schemes in lower case.
    for (const QLatin1String& scheme : kSchemes) {
        if (url.scheme() == scheme)
            return url;
    }
    return std::nullopt;
}

LinkTarget ResolveLinkTarget(const std::string& text, const QString& folder)
{
    const std::size_t hash = text.find('#');
    QString path = UTF8ToWide(std::string_view(text).substr(0, hash));
    if (!IsUrl(path)) {
        std::optional<QString> local = path;
        if (path.startsWith(QLatin1String("file://"), Qt::CaseInsensitive))
            local = LocalFileOfUrl(path);
        if (local && HasDjVuExtension(*local)) {
            const QFileInfo file(QDir(folder).absoluteFilePath(*local));
            if (file.isFile()) {
                // For b.djvu#5 the hash is at 6, so path comes from b.djvu and fragment is #5;
                // cleanPath folds any ".." parts.
                return {.kind = LinkTarget::Kind::DjVuFile,
                        .path = QDir::cleanPath(file.absoluteFilePath()),
                        .fragment = hash == std::string::npos
                                        ? QString()
                                        : UTF8ToWide(std::string_view(text).substr(hash)),
                        .url = {}};
            }
        }
    }
    // The whole text is passed, so an address keeps its own # part.
    if (std::optional<QUrl> url = WebAddress(UTF8ToWide(text)))
        return {.kind = LinkTarget::Kind::WebAddress, .path = {}, .fragment = {}, .url = *url};
    return {};
}
