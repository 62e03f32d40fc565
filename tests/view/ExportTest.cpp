// SPDX-License-Identifier: GPL-3.0-or-later
// The page view's page information and its page and selection export, worked through the page
// context menu as a user works them.
#include "CDIB.h"
#include "CDjVuView.h"
#include "CommandIds.h"
#include "DjVuSource.h"
#include "ModalWatcher.h"
#include "MouseTestSupport.h"
#include "PageDescriptionText.h"
#include "SaveDialogAnswer.h"
#include "StringTable.h"
#include "TestSupport.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

/// What the header of a BMP file says: width, height, bits per pixel.
struct BmpHeader
{
    int width = 0;
    int height = 0;
    int bits = 0;
    bool operator==(const BmpHeader&) const = default;
};

BmpHeader ReadBmpHeader(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.read(54);
    if (bytes.size() < 54 || !bytes.startsWith("BM"))
        return {};
    const auto value = [&bytes](int offset, int size) {
        int v = 0;
        for (int i = size - 1; i >= 0; --i)
            v = (v << 8) | static_cast<unsigned char>(bytes[offset + i]);
        return v;
    };
    return {value(18, 4), value(22, 4), value(28, 2)};
}

class Export : public test::MouseViewTest
{
protected:
    void SetUp() override
    {
        MouseViewTest::SetUp();
        m_host = &m_menuHost;
        m_answer.Install(m_watcher);
        SetCommandChain([this] { return std::vector<CommandTarget*>{m_view.get()}; });
    }
    void TearDown() override
    {
        SetCommandChain({});
        MouseViewTest::TearDown();
    }

    /// Chooses command from the context menu of page, as the right button brings it up.
    void ChooseFromPageMenu(int page, int command)
    {
        QTimer::singleShot(0, [command] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_TRUE(menu);
            for (QAction* action : menu->actions()) {
                if (action->data().toInt() == command)
                    menu->setActiveAction(action);
            }
            QTest::keyClick(menu, Qt::Key_Return);
        });
        // The middle of the part of the page's image in the window.
        const ViewPage& record = m_view->GetPage(page);
        const Point scroll = m_view->GetScrollPosition();
        const Size client = m_view->GetClientSize();
        const QRect shown = QRect(record.imageOrigin.x - scroll.x, record.imageOrigin.y - scroll.y,
                                  record.displaySize.cx, record.displaySize.cy)
                                .intersected(QRect(0, 0, client.cx, client.cy));
        ASSERT_FALSE(shown.isEmpty());
        const Point point{shown.center().x(), shown.center().y()};
        Press(point, Qt::RightButton);
        Release(point, Qt::RightButton);
    }

    QString Target(const QString& name) const { return m_folder.filePath(name); }

    test::PageMenuHost m_menuHost;
    test::ModalWatcher m_watcher{QMessageBox::Yes};
    test::SaveDialogAnswer m_answer;
    QTemporaryDir m_folder;
};

TEST_F(Export, PageInformationTellsWhatTheCompoundPageIsMadeOf)
{
    OpenDocument("compound.djvu");
    CDjVuView& view = MakeFocusedView(SinglePage, ZoomFitPage);
    // Without a context page there is nothing to tell.
    EXPECT_TRUE(view.OnCommand(ID_PAGE_INFORMATION));
    EXPECT_TRUE(m_watcher.Boxes().empty());

    ChooseFromPageMenu(0, ID_PAGE_INFORMATION);
    ASSERT_EQ(m_watcher.Boxes().size(), 1u);
    const test::ModalWatcher::Box& box = m_watcher.Boxes()[0];
    EXPECT_EQ(box.icon, QMessageBox::Information);
    EXPECT_EQ(box.buttons, QMessageBox::Ok);
    EXPECT_EQ(box.text, PageInformationText(view.GetSource()->GetPageDescription(0)));
    EXPECT_TRUE(box.text.startsWith("DJVU Image (600x800, 150 dpi) version 24:\n\n"
                                    "   0.0 Kb\t'INFO'\tPage information.\n"
                                    "   0.3 Kb\t'Sjbz'\tJB2 foreground mask (600x800, 150 dpi).\n"
                                    "   1.5 Kb\t'FG44'\tIW44 foreground colors (200x267, 50 dpi).\n"
                                    "   0.8 Kb\t'BG44'\tIW44 background (200x267, 50 dpi).\n"
                                    "   1.4 Kb\t'BG44'\tIW44 background (part 2, 50 dpi).\n"))
        << box.text.toStdString();
    // 600 × 800 × 3 over the file's 7295 bytes.
    EXPECT_TRUE(box.text.endsWith("\n\nCompression ratio: 197.4 (7.1 Kb)"));

    // A page that cannot be decoded.
    OpenDocument("bad-component/index.djvu");
    MakeFocusedView(Continuous, ZoomCustom);
    m_view->GoToPage(2);
    ChooseFromPageMenu(2, ID_PAGE_INFORMATION);
    ASSERT_EQ(m_watcher.Boxes().size(), 2u);
    EXPECT_EQ(m_watcher.Boxes()[1].text, LoadString(210));
    EXPECT_EQ(m_watcher.Boxes()[1].icon, QMessageBox::Critical);
}

TEST_F(Export, ThePageGoesOutWholeAtItsOwnSizeAsTheViewShowsIt)
{
    struct Case
    {
        const char* document;
        int mode;
        int rotation;
        int zoomType;
        BmpHeader bmp;
    };
    // The letter page is 2550 × 3300 pixels: its size at any zoom, turned with the view. A
    // bilevel page in black and white has two colours and one bit per pixel; colour stays
    // 24-bit.
    const Case cases[] = {
        {"letter.djvu", BlackAndWhite, 0, ZoomFitPage, {2550, 3300, 1}},
        {"letter.djvu", BlackAndWhite, 0, ZoomActualSize, {2550, 3300, 1}},
        {"letter.djvu", BlackAndWhite, 1, ZoomFitWidth, {3300, 2550, 1}},
        {"letter.djvu", BlackAndWhite, 3, ZoomCustom, {3300, 2550, 1}},
        {"compound.djvu", Color, 0, ZoomFitPage, {600, 800, 24}},
        {"compound.djvu", Color, 2, ZoomCustom, {600, 800, 24}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.document) + " rotation " + std::to_string(c.rotation));
        OpenDocument(c.document);
        CDjVuView& view = MakeFocusedView(SinglePage, c.zoomType);
        view.SetDisplayMode(c.mode);
        view.Rotate(c.rotation);
        m_answer.choose = Target(QStringLiteral("page.bmp"));
        ChooseFromPageMenu(0, ID_EXPORT_PAGE);
        EXPECT_EQ(ReadBmpHeader(m_answer.choose), c.bmp);
        EXPECT_TRUE(m_watcher.Boxes().empty());
        // The focus is back in the view (for when its window is active again).
        EXPECT_EQ(view.window()->focusWidget(), &view);
        QFile::remove(m_answer.choose);
    }
    EXPECT_EQ(m_answer.title, LoadString(212));
    EXPECT_EQ(QFileInfo(m_answer.proposed).fileName(), "p0001.bmp");
    EXPECT_EQ(m_answer.filters, QStringList({"位图文件 (*.bmp)", "所有文件 (*)"}));
    EXPECT_EQ(m_answer.defaultSuffix, "bmp");

    // Cancelling writes nothing.
    m_answer.choose.clear();
    ChooseFromPageMenu(0, ID_EXPORT_PAGE);
    EXPECT_TRUE(QDir(m_folder.path()).isEmpty());
}

TEST_F(Export, TheSelectionGoesOutCutAtThePageEdge)
{
    CDjVuView& view = MakeFocusedView(SinglePage, ZoomFitPage);
    EXPECT_FALSE(Enabled(ID_EXPORT_SELECTION));
    // Nothing to export without a selection, not even a dialog.
    view.OnCommand(ID_EXPORT_SELECTION);
    EXPECT_EQ(m_answer.shown, 0);

    view.SetMouseTool(ToolSelectRect);
    Press(PointOnPage(0, 0.6, 0.7));
    Move(PointOnPage(0, 1.3, 1.2));
    Release(PointOnPage(0, 1.3, 1.2));
    ASSERT_FALSE(view.GetRectSelection().IsEmpty());
    EXPECT_TRUE(Enabled(ID_EXPORT_SELECTION));
    // The rectangle reaches one pixel below the page's bottom edge, which the export cuts.
    const Rect selected = view.GetRectSelection().rect;
    EXPECT_EQ(selected.right, 500);
    EXPECT_EQ(selected.top, -1);
    const Rect rect{selected.left, 0, 500, selected.bottom};

    const QString page = Target(QStringLiteral("page.bmp"));
    m_answer.choose = page;
    ChooseFromPageMenu(0, ID_EXPORT_PAGE);
    for (int rotation : {0, 1}) {
        SCOPED_TRACE(rotation);
        view.Rotate(rotation);
        const QString selection = Target(QStringLiteral("selection-%1.bmp").arg(rotation));
        m_answer.choose = selection;
        view.OnCommand(ID_EXPORT_SELECTION);
        EXPECT_EQ(QFileInfo(m_answer.proposed).fileName(), "p0001-sel.bmp");
        const QImage cut(selection);
        // Shown as on the screen: turned a quarter turn, its sides are swapped.
        const QSize size =
            rotation == 0 ? QSize(rect.Width(), rect.Height()) : QSize(rect.Height(), rect.Width());
        EXPECT_EQ(cut.size(), size);
        if (rotation == 0) {
            // The bottom-right part of the whole page.
            const QImage whole(page);

            EXPECT_EQ(cut.convertToFormat(QImage::Format_RGB888),
                      whole.copy(rect.left, 700 - rect.bottom, rect.Width(), rect.Height())
                          .convertToFormat(QImage::Format_RGB888));
        }
    }
    EXPECT_TRUE(m_watcher.Boxes().empty());
}

TEST_F(Export, FailuresAreToldAndWriteNothing)
{
    // The page that cannot be decoded.
    OpenDocument("bad-component/index.djvu");
    CDjVuView& view = MakeFocusedView(Continuous, ZoomCustom);
    view.GoToPage(2);
    m_answer.choose = Target(QStringLiteral("page.bmp"));
    ChooseFromPageMenu(2, ID_EXPORT_PAGE);
    ASSERT_EQ(m_watcher.Boxes().size(), 1u);
    EXPECT_EQ(m_watcher.Boxes()[0].text, LoadString(210));
    EXPECT_EQ(m_watcher.Boxes()[0].icon, QMessageBox::Critical);
    EXPECT_FALSE(QFile::exists(m_answer.choose));

    // A file that cannot be written is told, where nothing was said before.
    view.GoToPage(0);
    m_answer.choose = Target(QStringLiteral("missing/page.bmp"));
    ChooseFromPageMenu(0, ID_EXPORT_PAGE);
    ASSERT_EQ(m_watcher.Boxes().size(), 2u);
    EXPECT_EQ(m_watcher.Boxes()[1].text, LoadString(209));
    EXPECT_EQ(m_watcher.Boxes()[1].icon, QMessageBox::Critical);
    EXPECT_TRUE(QDir(m_folder.path()).isEmpty());
}

TEST(ExportFileName, NamesTheOneBasedPageWithAtLeastFourDigits)
{
    EXPECT_EQ(CDjVuView::ExportFileName(0, false), "p0001.bmp");
    EXPECT_EQ(CDjVuView::ExportFileName(12, true), "p0013-sel.bmp");
    EXPECT_EQ(CDjVuView::ExportFileName(12344, false), "p12345.bmp");
}

} // namespace
