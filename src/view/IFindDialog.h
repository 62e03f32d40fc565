// SPDX-License-Identifier: GPL-3.0-or-later
// The find dialog as a page view sees it.
#pragma once

#include <QRect>
#include <QString>
#include <functional>

/// What a page view asks of the program's find dialog: what to find, where the dialog is, and
/// the progress of a find all, which the dialog can cancel. The view gets it from its host each
/// time it needs it (none while the program has no dialog). Main thread only.
class IFindDialog
{
public:
    virtual ~IFindDialog() = default;

    /// The text of the last search started from the dialog.
    virtual QString GetFindText() const = 0;
    virtual bool IsMatchCase() const = 0;
    /// Whether the dialog is shown.
    virtual bool IsDialogVisible() const = 0;
    /// The dialog's window with its frame, in global coordinates.
    virtual QRect GetFrameRect() const = 0;
    /// Shows text as the progress of a find all.
    virtual void SetProgressText(const QString& text) = 0;
    /// Hides the dialog, as find all does once it has found something.
    virtual void HideDialog() = 0;

    /// A find all starts: cancel ends it early; the dialog calls it when it is closed or
    /// destroyed. A find all that is still running is cancelled first.
    virtual void BeginFindAll(std::function<void()> cancel) = 0;
    /// The find all that began last has ended, completed or cancelled: its progress is hidden.
    virtual void EndFindAll() = 0;
    /// Cancels the find all in progress, if one runs (a new search does this first).
    virtual void CancelFindAll() = 0;
};
