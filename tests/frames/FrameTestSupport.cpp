// SPDX-License-Identifier: GPL-3.0-or-later
// What the main-frame tests share.
#include "FrameTestSupport.h"

#include "AppSettings.h"
#include "CChildFrame.h"
#include "CDjVuDoc.h"
#include "CMainFrame.h"
#include "DjVuSource.h"
#include "DocumentSettings.h"
#include "ModalWatcher.h"
#include "ThreadCounter.h"

#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace test {

void ActiveMainFrameTest::SetUp()
{
    // The settings are shared by the whole run and tests change them, so they are reset before the
    // frame is built.
    GetAppSettings() = AppSettings();
    ResetDocumentRecords();
    m_frame = std::make_unique<CMainFrame>(m_host);
    m_frame->resize(900, 700);
    m_frame->show();
    m_frame->activateWindow();
    // Keyboard focus needs an active window; if it does not come, the test body is not run.
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_frame.get()));
}

void ActiveMainFrameTest::TearDown()
{
    DestroyMainFrame(m_frame);
}

CChildFrame* OpenDocumentWindow(CMainFrame& frame, const QString& path)
{
    auto document = std::make_unique<CDjVuDoc>();
    // On failure the document is freed here and the frame has gained no window.
    if (!document->OnOpenDocument(path))
        return nullptr;
    document->SetPathName(path);
    // The window takes over the document; the pointer returned is for use only, not for the caller
    // to delete.
    auto* child = new CChildFrame(frame, std::move(document));
    frame.AddChildFrame(child);
    return child;
}

void ResetDocumentRecords()
{
    const DocumentSettings unset;
    // Records are overwritten in place, not removed, with the values of a default-constructed one;
    // a field added to the settings needs its line here too.
    for (const auto& [key, record] : DjVuSource::GetAllSettings()) {
        record->startPage = unset.startPage;
        record->offset = unset.offset;
        record->zoomType = unset.zoomType;
        record->zoom = unset.zoom;
        record->layout = unset.layout;
        record->firstPageAlone = unset.firstPageAlone;
        record->displayMode = unset.displayMode;
        record->rotate = unset.rotate;
        record->pageSettings.clear();
        record->bookmarks.clear();
    }
}

void DestroyMainFrame(std::unique_ptr<CMainFrame>& frame)
{
    {
        // Must exist before the frame goes, since a box opened during destruction would wait for
        // an answer.
        ModalWatcher watcher;
        frame.reset();
    }
    // The page views' workers end on their own once stopped; none may outlive the test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(WaitForThreadsEndedFor(std::chrono::seconds(10)));
}

} // namespace test
