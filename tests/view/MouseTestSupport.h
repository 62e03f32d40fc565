// SPDX-License-Identifier: GPL-3.0-or-later
// What the tests of the page view's mouse share: a focused view, mouse events as X11 sends
// them, and points on pages and text zones.
#pragma once

#include "IViewHost.h"
#include "PageText.h"
#include "ViewTestSupport.h"

#include <QEvent>
#include <memory>
#include <vector>

class QMenu;

namespace test {

/// The page context menu as the frames build it (popup 0 of menu 131): each item's text and data
/// are its command number.
std::unique_ptr<QMenu> PageMenu();

/// A host that records no history, counts every view as active and offers PageMenu().
class PageMenuHost : public IViewHost
{
public:
    void AddToHistory(CDjVuView*, bool) override {}
    void AddPageToHistory(CDjVuView*, int) override {}
    void AddBookmarkToHistory(CDjVuView*, const ViewPosition&, bool) override {}
    bool IsActiveView(const CDjVuView*) const override { return true; }
    QMenu* CreatePageMenu(QWidget* parent) override;
};

/// A page-view test that works the view with the mouse. Points are client coordinates.
class MouseViewTest : public BookViewTest
{
protected:
    /// Opens the fixture document name instead of the book (before MakeView).
    void OpenDocument(const char* name);
    /// MakeView, with the view's window active and the keyboard focus in the view.
    CDjVuView& MakeFocusedView(int layout, int zoomType, Size size = {600, 400});

    void Press(Point point, Qt::MouseButton button = Qt::LeftButton, Qt::MouseButtons buttons = {});
    void Move(Point point);
    void Release(Point point, Qt::MouseButton button = Qt::LeftButton,
                 Qt::MouseButtons buttons = {});
    void Click(Point point);
    /// Press, release, double click and release, as X11 delivers a double click through Qt.
    void DoubleClick(Point point);

    /// The point at a fraction of the width and height of page's image.
    Point PointOnPage(int page, double x, double y) const;
    /// The middle of a text zone of page.
    Point PointOnZone(int page, const TextZone& zone) const;
    /// The word zones of page's text, in reading order.
    std::vector<const TextZone*> Words(int page) const;

private:
    void Send(QEvent::Type type, Point point, Qt::MouseButton button, Qt::MouseButtons buttons);

    Qt::MouseButtons m_buttons;
};

} // namespace test
