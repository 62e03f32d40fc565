// SPDX-License-Identifier: GPL-3.0-or-later
// The state a full-screen or magnifier view starts in, and what such a view keeps of its kind.
#pragma once

#include "CursorHider.h"
#include "DisplaySettings.h"
#include "PageLayout.h"

#include <QPointer>

class CDjVuView;

/// What the window of a full-screen or magnifier view prepares before the view's initial
/// update, which then takes none of the application's defaults or the document's remembered
/// view.
struct ViewPreparation
{
    int kind = 0; // a CDjVuView::ViewKind
    LayoutMetrics metrics;
    int layout = Continuous;
    bool firstPageAlone = false;
    int displayMode = Color;
    int rotation = 0;
    int currentPage = 0;
    int zoomType = ZoomFitPage;
    double zoom = 100.0;
    int mouseTool = 0;
    bool scrollBarsHidden = false;
    CDjVuView* magnified = nullptr; // the view a magnifier view magnifies
};

/// What a view keeps of its kind besides the layout constants (window thread).
struct SpecialViewState
{
    QPointer<CDjVuView> magnified; // the magnifier view's owner, which it borrows bitmaps from
    CursorHider cursor;            // the full-screen view hides the idle pointer
};
