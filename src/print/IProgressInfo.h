// SPDX-License-Identifier: GPL-3.0-or-later
// How a worker thread reports its progress to the dialog that shows it, and learns of a stop.
#pragma once

#include <QString>

/// The progress and cancel interface a worker thread gets from its progress dialog. Every
/// operation may be called from the worker thread.
class IProgressInfo
{
public:
    virtual ~IProgressInfo() = default;
    /// Shows text above the progress bar.
    virtual void SetStatus(const QString& text) = 0;
    /// Sets the bar's range and repaints it at once.
    virtual void SetRange(int low, int high) = 0;
    /// Sets the bar's position and repaints it at once.
    virtual void SetPos(int position) = 0;
    /// Whether the user pressed the dialog's button.
    virtual bool IsCancelled() const = 0;
    /// Stores the result code and closes the dialog; returns once the dialog has its result.
    /// The worker's last call.
    virtual void StopProgress(int result) = 0;
    /// The job parameter the dialog was made with.
    virtual const void* GetUserData() const = 0;
};
