// SPDX-License-Identifier: GPL-3.0-or-later
// Answering the program's save dialog in tests: what it proposed, and the file chosen.
#pragma once

#include "ModalWatcher.h"

#include <QFileDialog>
#include <QString>
#include <QStringList>

namespace test {

/// What a save dialog showed, and how the test answers it: with a path to choose, or none to
/// cancel. Install() makes watcher answer every save dialog that comes up this way.
struct SaveDialogAnswer
{
    QString choose;
    int shown = 0;
    QString title;
    QString proposed; // the full path the dialog proposed
    QStringList filters;
    QString defaultSuffix;

    void Install(ModalWatcher& watcher)
    {
        watcher.onDialog = [this](QWidget* widget) {
            auto* dialog = qobject_cast<QFileDialog*>(widget);
            if (!dialog || dialog->property("answered").toBool())
                return;
            dialog->setProperty("answered", true);
            ++shown;
            title = dialog->windowTitle();
            proposed = dialog->selectedFiles().value(0);
            filters = dialog->nameFilters();
            defaultSuffix = dialog->defaultSuffix();
            if (!choose.isEmpty())
                dialog->selectFile(choose);
            // Later, so that the watcher is free to answer what the dialog may ask in turn
            // (whether to replace an existing file).
            QMetaObject::invokeMethod(dialog, choose.isEmpty() ? "reject" : "accept",
                                      Qt::QueuedConnection);
        };
    }
};

} // namespace test
