// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers for the highlights and bookmarks the user makes.
#include "UserMarks.h"

#include "DjVuSource.h"
#include "IApplication.h"

#include <QList>

// Condenses text into a one-line bookmark title and, separately, passes a document's settings to
// the application for storing; the two functions share no state.
QString MakeBookmarkTitle(const QString& text)
{
    QList<char32_t> title;
    bool space = false;
    for (const char32_t c : text.toUcs4()) {
        if (c <= U' ') {
            // The space is only noted here and written before the next kept character, so runs at
            // either end vanish: "  a  b " becomes "a b".
            space = !title.isEmpty();
            continue;
        }
        if (space)
            title.append(U' ');
        space = false;
        title.append(c);
    }
    const bool cut = title.size() > kBookmarkTitleLength;
    if (cut)
        title.resize(kBookmarkTitleLength);
    QString result = QString::fromUcs4(title.constData(), title.size());
    if (cut)
        result += QStringLiteral("...");
    return result;
}

bool SaveDocumentRecord(const DjVuSource* source)
{
    IApplication* application = GetApplication();
    const DocumentSettings* settings = source ? source->GetSettings() : nullptr;
    // A null source yields null settings, so the && stops before source is dereferenced.
    return application && settings &&
           application->SaveDocumentSettings(source->GetKey(), *settings);
}
