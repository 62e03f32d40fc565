// SPDX-License-Identifier: GPL-3.0-or-later
// What the page-view tests share.
#include "ViewTestSupport.h"

#include "AppSettings.h"
#include "ModalWatcher.h"
#include "TestSupport.h"
#include "ThreadCounter.h"

namespace test {

using namespace std::chrono_literals;

void FakeRenderer::SetOpen(bool value)
{
    {
        std::lock_guard guard(lock);
        open = value;
    }
    // Wakes every render waiting in Render(), after the lock is released so that they can take it
    // at once.
    changed.notify_all();
}

std::vector<std::pair<int, Size>> FakeRenderer::TakeRequests()
{
    std::lock_guard guard(lock);
    // Leaves the list empty, so the next call returns just the requests recorded since this one.
    return std::exchange(requests, {});
}

// Blocks the calling thread while the renderer is closed. A failing render is still recorded and
// counted before it returns null.
std::unique_ptr<CDIB> FakeRenderer::Render(int page, Size size, int mode)
{
    {
        std::unique_lock guard(lock);
        changed.wait(guard, [this] { return open; });
        // Recorded after the wait: a render held back by a closed renderer is not yet in
        // TakeRequests().
        requests.emplace_back(page, size);
    }
    ++renders;
    if (page == 0)
        ++firstPageRenders;
    lastMode = mode;
    if (fail)
        return {};
    auto dib = CDIB::Create(BitmapInfoHeader::Make(size.cx, size.cy, 24));
    for (int y = 0; y < size.cy; ++y) {
        std::uint8_t* row = dib->GetRow(y);
        for (int x = 0; x < size.cx; ++x) {
            row[3 * x] = 0;       // blue
            row[3 * x + 1] = 0;   // green
            row[3 * x + 2] = 200; // red
        }
    }
    return dib;
}

PageRenderFunction FakeRenderer::Function(const std::shared_ptr<FakeRenderer>& renderer)
{
    // The captured shared pointer keeps the renderer alive as long as any copy of the function
    // exists.
    return [renderer](int page, const DecodedPage*, Size size, const DisplaySettings&, int mode,
                      int) { return renderer->Render(page, size, mode); };
}

void ViewRecorder::OnNotification(Observable*, const Message* message)
{
    codes.push_back(message->code);
    // The code tells which message type it is, so it must be checked before the cast.
    if (message->code == NOTE_PAGE_CHANGED)
        pages.push_back(static_cast<const PageMsg*>(message)->page);
    if (message->code == NOTE_ROTATION_CHANGED)
        rotations.push_back(static_cast<const RotateMsg*>(message)->rotate);
}

void HistoryRecorder::AddToHistory(CDjVuView* view, bool closing)
{
    calls.push_back({closing ? "closing" : "view", view->GetCurrentPosition().page});
}

void BookViewTest::SetUp()
{
    // The settings are shared by the whole process; resetting them keeps one test's changes out of
    // the next.
    GetAppSettings() = AppSettings();
    GetAppSettings().restoreView = false;
    m_document = std::make_unique<CDjVuDoc>();
    // A document that does not open says so in a box: answered, so that the test fails.
    ModalWatcher watcher;
    ASSERT_TRUE(m_document->OnOpenDocument(FixturePath("book.djvu")));
}

void BookViewTest::TearDown()
{
    // Workers blocked in Render() could not end while the renderer is closed, and the wait for the
    // threads below would fail.
    if (m_renderer)
        m_renderer->SetOpen(true);
    // The view holds a plain pointer to the document, so it goes first.
    m_view.reset();
    m_document.reset();
    // The workers end on their own after the view has stopped them; nothing of them may
    // outlive the test.
    EXPECT_TRUE(WaitForThreadsEndedFor(10s));
}

CDjVuView& BookViewTest::MakeView(int layout, int zoomType, Size size)
{
    AppSettings& settings = GetAppSettings();
    settings.layout = layout;
    settings.zoomType = zoomType;
    m_view = std::make_unique<CDjVuView>(m_document.get(), &m_application, m_host);
    // Set before the view is shown and updated, so that its first pages already come from the
    // fake.
    if (m_renderer)
        m_view->SetPageRenderer(FakeRenderer::Function(m_renderer));
    m_view->resize(size.cx, size.cy);
    m_view->show();
    m_view->OnInitialUpdate();
    // Added last: notifications sent during the initial update are not recorded.
    m_view->AddObserver(&m_recorder);
    return *m_view;
}

bool BookViewTest::Checked(int command)
{
    CommandState state;
    EXPECT_TRUE(m_view->OnUpdateCommand(command, state)) << command;
    return state.checked;
}

bool BookViewTest::Enabled(int command)
{
    CommandState state;
    EXPECT_TRUE(m_view->OnUpdateCommand(command, state)) << command;
    return state.enabled;
}

void RecordedBookViewTest::SetUp()
{
    BookViewTest::SetUp();
    // MakeView() passes the host to the view's constructor, so it must be set before a view is
    // made.
    m_host = &m_history;
}

} // namespace test
