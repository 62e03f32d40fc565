// SPDX-License-Identifier: GPL-3.0-or-later
// What the page-view tests share: a renderer that can hold renders back, a recorder of the
// view's notifications and a fixture with the test book open in one view.
#pragma once

#include "CDIB.h"
#include "CDjVuDoc.h"
#include "CDjVuView.h"
#include "IViewHost.h"
#include "Notification.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace test {

/// Renders plain red bitmaps, can hold renders back until it is opened, can fail them and
/// counts them. Shared with the render worker, which may outlive the test.
struct FakeRenderer
{
    std::mutex lock;
    std::condition_variable changed;
    bool open = true;
    bool fail = false;
    std::atomic<int> renders{0};
    std::atomic<int> firstPageRenders{0};
    std::atomic<int> lastMode{-1};
    std::vector<std::pair<int, Size>> requests; // page and size of each render, under lock

    void SetOpen(bool value);
    /// The renders asked for since the last call, in the order they were made.
    std::vector<std::pair<int, Size>> TakeRequests();
    std::unique_ptr<CDIB> Render(int page, Size size, int mode);
    static PageRenderFunction Function(const std::shared_ptr<FakeRenderer>& renderer);
};

/// Records what a view notifies.
class ViewRecorder : public Observer
{
public:
    void OnNotification(Observable*, const Message* message) override;
    /// The last page the view reported as its current one, or -1.
    int LastPage() const { return pages.empty() ? -1 : pages.back(); }

    std::vector<std::uint32_t> codes;
    std::vector<int> pages;
    std::vector<int> rotations;
};

/// Records what a view asks the history to record: the kind of call and its page.
class HistoryRecorder : public IViewHost
{
public:
    void AddToHistory(CDjVuView* view, bool closing) override;
    void AddPageToHistory(CDjVuView*, int page) override { calls.push_back({"page", page}); }
    void AddBookmarkToHistory(CDjVuView*, const ViewPosition& position, bool) override
    {
        calls.push_back({"bookmark", position.page});
    }
    bool IsActiveView(const CDjVuView*) const override { return true; }
    struct Call
    {
        std::string kind;
        int page;
        bool operator==(const Call&) const = default;
    };
    std::vector<Call> calls;
};

/// The book (five pages of 500 × 700 pixels at 100 dpi, 480 × 672 on screen at 100 %) open,
/// application defaults without "restore-view", and at the end nothing of the view's workers
/// left running.
class BookViewTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// A view of the book in a window of size, starting with layout and zoomType (a custom
    /// zoom starts at 100 %); with m_renderer set, the view renders with it.
    CDjVuView& MakeView(int layout, int zoomType, Size size = {600, 400});

    bool Checked(int command);
    bool Enabled(int command);

    Observable m_application;
    IViewHost* m_host = nullptr; // the host of the views MakeView makes
    ViewRecorder m_recorder;
    std::unique_ptr<CDjVuDoc> m_document;
    std::shared_ptr<FakeRenderer> m_renderer;
    std::unique_ptr<CDjVuView> m_view;
};

/// The book fixture with a history recorder as the host of its views.
class RecordedBookViewTest : public BookViewTest
{
protected:
    void SetUp() override;

    HistoryRecorder m_history;
};

} // namespace test
