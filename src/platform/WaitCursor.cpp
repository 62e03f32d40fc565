// SPDX-License-Identifier: GPL-3.0-or-later
// The wait cursor.
#include "WaitCursor.h"

#include <QCursor>
#include <QGuiApplication>

// Pushes a cursor on Qt's override stack and pops it again, so objects nest.
WaitCursor::WaitCursor(Qt::CursorShape shape)
{
    QGuiApplication::setOverrideCursor(QCursor(shape));
}

WaitCursor::~WaitCursor()
{
    QGuiApplication::restoreOverrideCursor();
}
