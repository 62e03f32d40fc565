// SPDX-License-Identifier: GPL-3.0-or-later
// What the main-frame tests share.
#pragma once

#include <QString>

class CChildFrame;
class CMainFrame;

namespace test {

/// Opens path in a new document window of frame, as the application's open path does; none
/// when the document cannot be opened.
CChildFrame* OpenDocumentWindow(CMainFrame& frame, const QString& path);

} // namespace test
