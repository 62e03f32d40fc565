// SPDX-License-Identifier: GPL-3.0-or-later
// The clipboard and the primary selection.
#include "ViewClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QString>

namespace {

// Passes text and images to Qt's clipboard; both text functions convert CR LF to LF first, and a
// CR without a following LF stays as it is.
QString WithLinuxLineEnds(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

} // namespace

void PutTextOnClipboard(const QString& text)
{
    const QString plain = WithLinuxLineEnds(text);
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(plain, QClipboard::Clipboard);
    // The primary selection is a separate buffer, so it needs its own call.
    if (clipboard->supportsSelection())
        clipboard->setText(plain, QClipboard::Selection);
}

void OfferPrimarySelection(const QString& text)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard->supportsSelection())
        clipboard->setText(WithLinuxLineEnds(text), QClipboard::Selection);
}

void PutImageOnClipboard(const QImage& image)
{
    // Only the clipboard mode is set, so an image leaves the primary selection alone.
    QGuiApplication::clipboard()->setImage(image, QClipboard::Clipboard);
}
