// SPDX-License-Identifier: GPL-3.0-or-later
// Answering the program's save dialog in tests: what it proposed, and the file chosen.
#pragma once

#include "ModalWatcher.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <QTimer>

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
            // Later, so that the watcher is free to answer what the dialog may ask in turn
            // (whether to replace an existing file); the name is typed right before, as the
            // dialog may still be filling in its own proposal.
            QTimer::singleShot(0, dialog, [dialog, path = choose] {
                if (path.isEmpty()) {
                    dialog->reject();
                    return;
                }
                // Typed as a user types it (selectFile leaves a focused name field alone).
                if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                    name->setText(path);
                static_cast<QDialog*>(dialog)->accept();
            });
        };
    }
};

} // namespace test
