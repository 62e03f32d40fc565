// SPDX-License-Identifier: GPL-3.0-or-later
// What the main-frame tests share.
#include "FrameTestSupport.h"

#include "CChildFrame.h"
#include "CDjVuDoc.h"
#include "CMainFrame.h"
#include "ModalWatcher.h"
#include "ThreadCounter.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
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

void DestroyMainFrame(std::unique_ptr<CMainFrame>& frame)
{
    {
        ModalWatcher watcher;
        frame.reset();
    }
    // The page views' workers end on their own once stopped; none may outlive the test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(WaitForThreadsEndedFor(std::chrono::seconds(10)));
}

} // namespace test
