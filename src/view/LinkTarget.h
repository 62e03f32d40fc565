// SPDX-License-Identifier: GPL-3.0-or-later
// Where a link text that does not lead to a page of its own document points.
#pragma once

#include <QString>
#include <QUrl>
#include <optional>
#include <string>

/// What the page view does with a link text that names no page of its document: open a DjVu
/// file in the program, hand a web or mail address to the user's browser or mail program, or
/// refuse (nothing a document names is run or opened otherwise).
struct LinkTarget
{
    enum class Kind
    {
        DjVuFile,
        WebAddress,
        Refused,
    };

    Kind kind = Kind::Refused;
    QString path;     // DjVuFile: the existing file, absolute
    QString fragment; // DjVuFile: "#" and what follows it in the text, or empty
    QUrl url;         // WebAddress
};

/// Whether path begins with a URL scheme other than "file": a letter, then at least one more
/// letter, digit, "+", "-" or ".", then ":". A drive letter is no scheme.
bool IsUrl(const QString& path);

/// The web or mail address text is: an http, https, ftp or mailto URL (any case) that is valid
/// in QUrl's strict mode; none otherwise.
std::optional<QUrl> WebAddress(const QString& text);

/// Where text (UTF-8) points for a document in folder. A text up to its first "#" that is not a
/// URL and ends in ".djvu" or ".djv" (any case) names a DjVu file: a "file://" URL by its local
/// path (percent-decoded; another host is no local file), a relative path within folder; it
/// counts when the file exists. Otherwise the whole text may be a web or mail address.
LinkTarget ResolveLinkTarget(const std::string& text, const QString& folder);
