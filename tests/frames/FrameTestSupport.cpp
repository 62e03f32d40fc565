// SPDX-License-Identifier: GPL-3.0-or-later
// What the main-frame tests share.
#include "FrameTestSupport.h"

#include "CChildFrame.h"
#include "CDjVuDoc.h"
#include "CMainFrame.h"

#include <memory>

namespace test {

CChildFrame* OpenDocumentWindow(CMainFrame& frame, const QString& path)
{
    auto document = std::make_unique<CDjVuDoc>();
    if (!document->OnOpenDocument(path))
        return nullptr;
    document->SetPathName(path);
    auto* child = new CChildFrame(frame, std::move(document));
    frame.AddChildFrame(child);
    return child;
}

} // namespace test
