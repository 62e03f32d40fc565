// SPDX-License-Identifier: GPL-3.0-or-later
// The thumbnails tab of the navigation pane: a grid of small pictures of every page.
#pragma once

#include "CLightweightDIB.h"
#include "CMyScrollView.h"
#include "COffscreenDC.h"
#include "DisplaySettings.h"
#include "Geometry.h"
#include "Observer.h"
#include "RefCount.h"
#include "ThumbnailLayout.h"
#include "WheelAccumulator.h"
#include "WorkerSignals.h"

#include <QFont>
#include <memory>
#include <vector>

class CDjVuView;
class DjVuSource;
class ThumbnailWorker;

/// The thumbnails pane: every page of a document as a picture in a grid of fixed cells with
/// its page number under it, the page view's current page marked, a page picked with the
/// mouse or the keys (NOTE_THUMBNAIL_CHOSEN to its observers, the page view). Pictures are
/// made by two thumbnail workers, one for the visible pages and one at idle priority for all
/// the others ("gen-all-thumbs"), and arrive one by one as events; until then a page shows a
/// blank outline with a folded corner. A hidden pane asks for nothing. Observes the page view
/// (page, rotation, ready) and the application (settings). Holds its source for its lifetime.
/// Main thread.
class CThumbnailsView : public CMyScrollView, public Observer, public Observable
{
    Q_OBJECT

public:
    /// One page of the grid (rectangles in document pixels).
    struct Entry
    {
        Rect cell;
        Rect box;
        Rect image; // the picture's place, the box while there is none
        Rect label;
        std::unique_ptr<CLightweightDIB> picture;
        bool done = false; // the answer for the current rotation and settings has come
    };

    /// A pane for source, watching application for settings changes (none: it hears of none).
    CThumbnailsView(DjVuSource* source, Observable* application, QWidget* parent = nullptr);
    ~CThumbnailsView() override;

    /// The renderer the workers use (before OnInitialUpdate; tests hold and record renders).
    void SetPageRenderer(PageRenderFunction render);
    /// Reads the pages, makes the workers and lays the grid out; nothing is asked for until
    /// the page view is ready (NOTE_VIEW_READY).
    void OnInitialUpdate();
    void OnNotification(Observable* source, const Message* message) override;

    /// The pane now follows view (the other row of a split view became the active one): its
    /// rotation and current page are taken over.
    void FollowView(const CDjVuView& view);

    /// While the full-screen window is shown: both workers paused with empty queues.
    void PauseWorkers();
    /// After the full-screen window: the workers go on and the visible pictures are asked for.
    void ResumeWorkers();

    /// Asks the workers for the pictures of the visible pages not made yet (and, with
    /// "gen-all-thumbs", of all others in the background); a hidden pane only empties the
    /// queues.
    void UpdateVisiblePages();

    int GetPageCount() const { return static_cast<int>(m_entries.size()); }
    const Entry& GetEntry(int page) const { return m_entries[static_cast<std::size_t>(page)]; }
    int GetColumns() const { return m_columns; }
    int GetSelectedPage() const { return m_selected; }
    int GetCurrentPage() const { return m_current; }
    int GetRotation() const { return m_rotation; }
    bool IsReady() const { return m_ready; }
    /// The page whose picture or label holds point (client pixels), −1 for none.
    int GetPageFromPoint(Point point) const;
    /// Selects page (−1: none), repainting and scrolling it into view.
    void SelectPage(int page);
    /// Scrolls so that page's cell is inside the client area.
    void EnsureVisible(int page);

protected:
    void OnDraw(QPainter& dc, const Rect& clip) override;
    void OnSize() override;
    void OnScrolled() override;

    // Thumbnails arriving from the workers (posted events, main thread).
    bool event(QEvent* event) override;
    // Keys, buttons, the wheel and focus changes of the pane (main thread).
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // The pane's tab shown or hidden.
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    /// Lays the grid out (twice: the first pass may change the scroll bars); with anchor the
    /// page at the top keeps its place relative to the top.
    void UpdateLayout(bool anchor);
    void UpdateEntryRects(Entry& entry) const;
    /// The entries' cells and boxes, for the grid's searches.
    std::vector<ThumbnailCell> Cells() const;
    /// Entry page's picture made for rotation and settings has arrived (none: not made).
    void OnThumbnailArrived(int page, std::unique_ptr<CDIB> bitmap, int rotation,
                            const DisplaySettings& settings);
    void OnRotationChanged(int rotation);
    /// The page view shows page now: its label is marked and it is scrolled into view.
    void SetCurrentPage(int page);
    void OnSettingsChanged();
    /// Every entry loses its picture and its done flag.
    void DropPictures();
    /// The box pictures are asked for in: the thumbnail box at the screen's device pixels.
    Size DeviceBox() const;
    /// Takes a new device pixel ratio (the window went to another screen): the pictures are
    /// made again at the new one.
    void CheckDevicePixelRatio();
    void InvalidateEntry(int page);
    void ChooseSelected();

    void DrawEntry(QPainter& dc, const Entry& entry, int page, bool focused) const;

    RefPtr<DjVuSource> m_source;
    Observable* m_application = nullptr;
    PageRenderFunction m_render;
    std::vector<Entry> m_entries;
    int m_columns = 1;
    int m_selected = -1;
    int m_current = -1;
    int m_rotation = 0;
    double m_devicePixelRatio = 1.0; // the pictures are made at it
    DisplaySettings m_displaySettings;
    bool m_visible = false;
    bool m_ready = false;
    bool m_initialised = false;
    bool m_inLayout = false;
    QFont m_labelFont;
    COffscreenDC m_offscreen;
    WheelAccumulator m_wheel;
    // The workers delete themselves after Stop; the pane only forgets them.
    ThumbnailWorker* m_foreground = nullptr;
    ThumbnailWorker* m_background = nullptr;
};
