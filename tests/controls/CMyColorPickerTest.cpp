// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the colour picker and its palette: where the palette opens, moving through it with
// the keys and the mouse, what the picker tells its owner, and the colour dialog's custom
// colours.
#include "CMyColorPicker.h"

#include "CMyColorPopup.h"
#include "ColorPopupLayout.h"
#include "ModalWatcher.h"
#include "SettingsFile.h"
#include "SettingsStore.h"

#include <QApplication>
#include <QColorDialog>
#include <QFile>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Check the palette's placing and key steps as plain functions, then the picker with its popup and
// the colour dialog. The fixture puts a picker in a window and records each signal with its
// colour, so tests compare the order of what the owner hears as well as the values. Keys and mouse
// events go straight to the popup, and the modal colour dialog is handled by a ModalWatcher that
// must be in place before the key that opens it.
constexpr ColorRef kBlack = MakeColor(0, 0, 0);
constexpr ColorRef kOrange = MakeColor(255, 102, 0);
constexpr ColorRef kWhite = MakeColor(255, 255, 255);
// No entry of the palette has this colour, so the current entry must be the further colours entry
// or none.
constexpr ColorRef kOffPalette = MakeColor(1, 2, 3);
// Index of orange in the palette; in rows of 8 it is the second cell of the second row.
constexpr int kOrangeEntry = 9;

TEST(ColorPopupLayout, OpensBelowTheButtonOrAboveItWithinTheWorkArea)
{
    const Rect screen{0, 0, 1000, 800};
    const Size popup{150, 120};
    struct Case
    {
        Rect button;
        Point topLeft;
    };
    // With a popup 120 high, the second button ends at 725 and 845 would pass 800, so the popup
    // goes to 700 - 120 = 580. In the third case above would be 20 - 120 = -100, so it stays
    // below. In the fourth 900 + 150 passes 1000, which moves it left to 850.
    const Case cases[] = {
        {{100, 100, 180, 125}, {100, 125}}, // room below
        {{100, 700, 180, 725}, {100, 580}}, // near the bottom: above
        {{100, 20, 180, 700}, {100, 700}},  // above would leave the top: below all the same
        {{900, 100, 980, 125}, {850, 125}}, // kept inside on the right
        {{-40, 100, 40, 125}, {0, 125}},    // and on the left
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlaceColorPopup(c.button, popup, screen), c.topLeft) << &c - cases;
}

TEST(ColorPopupLayout, ArrowKeysStepThroughThePaletteAndTheFurtherColoursEntry)
{
    using Key = ColorPopupKey;
    struct Case
    {
        int hot;
        Key key;
        bool hasMore;
        int next;
    };
    // There are 40 entries in rows of 8, so 32 to 39 are the last row: down from 35 would be 43
    // and leaves the grid. The further colours entry lies between the last entry and the first;
    // without it the steps go straight round, as from 0 left to 39.
    const Case cases[] = {
        {3, Key::Up, true, kMoreColorsEntry}, // the first row up: further colours
        {kMoreColorsEntry, Key::Down, true, 0},
        {kMoreColorsEntry, Key::Up, true, 39},
        {0, Key::Left, true, kMoreColorsEntry},
        {0, Key::Left, false, 39},
        {35, Key::Down, true, kMoreColorsEntry},
        {35, Key::Down, false, 0},
        {39, Key::Right, false, 0},
        {kNoColorEntry, Key::Right, true, 0},
        {kNoColorEntry, Key::Left, true, kMoreColorsEntry},
        {kNoColorEntry, Key::Up, false, 39},
        {12, Key::Up, true, 4},
        {12, Key::Right, true, 13},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MoveColorEntry(c.hot, c.key, 40, 8, c.hasMore), c.next) << &c - cases;

    // Points off the grid and the entry are no entry.
    const ColorPopupGeometry geometry = LayOutColorPopup(40, 8, 2, 18, Size{60, 14});
    // The width is 8 cells of 18 and a margin of 2 on both sides: 148. The height is five rows,
    // the text of 14 and the spaces around them: 122.
    EXPECT_EQ(geometry.size, (Size{148, 2 * 2 + 5 * 18 + 14 + 4 * 2 + 2 + 2 * 2}));
    // One pixel into the second column of the first row, hence entry 1.
    EXPECT_EQ(geometry.EntryAt({geometry.grid.left + 18 + 1, geometry.grid.top + 1}, 40), 1);
    EXPECT_EQ(geometry.EntryAt({0, 0}, 40), kNoColorEntry);
    EXPECT_EQ(geometry.EntryAt({-5, 50}, 40), kNoColorEntry);
    EXPECT_EQ(geometry.EntryAt({70, geometry.moreColors.top + 3}, 40), kMoreColorsEntry);
}

/// A picker in a window, recording what it tells its owner.
class ColorPicker : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_window.resize(200, 100);
        // The window owns the picker and deletes it; the fixture must not.
        m_picker = new CMyColorPicker(&m_window);
        // The object name is the number that the signals carry as their id, which each recorded
        // signal checks.
        m_picker->setObjectName(QStringLiteral("1069"));
        m_picker->setGeometry(10, 10, 60, 24);
        m_window.show();
        // Takes the name first and returns the slot for it, so one piece of code records all five
        // signals.
        const auto record = [this](const char* name) {
            return [this, name](ColorRef colour, int id) {
                EXPECT_EQ(id, 1069);
                m_signals.push_back({name, colour});
            };
        };
        connect(m_picker, &CMyColorPicker::PickerSelectionChanged, record("changed"));
        connect(m_picker, &CMyColorPicker::PickerDroppedDown, record("dropped"));
        connect(m_picker, &CMyColorPicker::PickerClosedUp, record("closed"));
        connect(m_picker, &CMyColorPicker::PickerAccepted, record("accepted"));
        connect(m_picker, &CMyColorPicker::PickerCancelled, record("cancelled"));
    }

    // The signals share one signature, so one helper connects them to any callable that takes a
    // colour and an id.
    template <class F>
    static void connect(CMyColorPicker* picker, void (CMyColorPicker::*signal)(ColorRef, int),
                        F slot)
    {
        QObject::connect(picker, signal, slot);
    }

    // Goes through the picker, as a click would, so "dropped" is the first signal recorded.
    CMyColorPopup& Open()
    {
        m_picker->DropDown();
        CMyColorPopup* popup = m_picker->GetPopup();
        EXPECT_TRUE(popup && popup->IsOpen());
        return *popup;
    }

    /// The mouse at point of the popup, as the grab delivers it.
    static void Mouse(CMyColorPopup& popup, QEvent::Type type, QPoint point)
    {
        // Qt reports the buttons held after the event: none after a release, the left one while
        // dragging. A move also has no button that caused it.
        const Qt::MouseButtons buttons =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
        QMouseEvent event(type, point, popup.mapToGlobal(point),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(&popup, &event);
    }

    static QPoint CellCentre(const CMyColorPopup& popup, int index)
    {
        return popup.GetGeometry().Cell(index).ToQRect().center();
    }

    // The comparison lets a whole sequence be checked at once, order included.
    struct Signal
    {
        std::string name;
        ColorRef colour;
        bool operator==(const Signal&) const = default;
    };
    using Signals = std::vector<Signal>;

    QWidget m_window;
    CMyColorPicker* m_picker = nullptr;
    Signals m_signals;
};

TEST_F(ColorPicker, TheCurrentEntryIsThatOfTheColourElseTheFurtherColoursEntry)
{
    struct Case
    {
        ColorRef colour;
        bool moreColors;
        int current;
    };
    const Case cases[] = {
        {kBlack, true, 0},
        {kWhite, true, 39},
        {kOrange, false, kOrangeEntry},
        {kOffPalette, true, kMoreColorsEntry},
        {kOffPalette, false, kNoColorEntry},
    };
    for (const Case& c : cases) {
        // An empty text takes the further colours entry away, so a colour off the palette has no
        // entry to fall back on.
        m_picker->SetMoreColorsText(c.moreColors ? QStringLiteral("更多色彩...") : QString());
        m_picker->SetCurrentColor(c.colour);
        CMyColorPopup& popup = Open();
        EXPECT_EQ(popup.GetCurrentIndex(), c.current) << &c - cases;
        // Opening marks the current colour but puts nothing under the keys or the mouse yet.
        EXPECT_EQ(popup.GetHotIndex(), kNoColorEntry) << &c - cases;
        EXPECT_TRUE(m_picker->IsDroppedDown());
        // Escape closes the popup, so the next case opens it afresh with its own colour and text.
        QTest::keyClick(&popup, Qt::Key_Escape);
        EXPECT_FALSE(m_picker->IsDroppedDown());
    }
}

TEST_F(ColorPicker, OffThePopupNothingIsHotAndAReleaseThereCancels)
{
    m_picker->SetCurrentColor(kBlack);
    CMyColorPopup& popup = Open();
    Mouse(popup, QEvent::MouseMove, CellCentre(popup, kOrangeEntry));
    EXPECT_EQ(popup.GetHotIndex(), kOrangeEntry);
    // Leaving the popup takes the preview back: the owner hears "changed" with orange and then
    // with black.
    Mouse(popup, QEvent::MouseMove, {-5, -5});
    EXPECT_EQ(popup.GetHotIndex(), kNoColorEntry);
    Mouse(popup, QEvent::MouseButtonRelease, {-5, -5});
    EXPECT_FALSE(popup.IsOpen());
    // A cancelled choice ends with the colour from before the popup opened, in "closed" and
    // "cancelled" alike.
    EXPECT_EQ(m_signals, (Signals{{"dropped", kBlack},
                                  {"changed", kOrange},
                                  {"changed", kBlack},
                                  {"closed", kBlack},
                                  {"cancelled", kBlack}}));
    EXPECT_EQ(m_picker->GetCurrentColor(), kBlack);

    // A release over an entry accepts it; the colour changed, so the owner hears that last.
    m_signals.clear();
    // Opened anew from black, so accepting orange is a real change and brings the last "changed".
    CMyColorPopup& again = Open();
    Mouse(again, QEvent::MouseMove, CellCentre(again, kOrangeEntry));
    Mouse(again, QEvent::MouseButtonRelease, CellCentre(again, kOrangeEntry));
    EXPECT_EQ(m_signals, (Signals{{"dropped", kBlack},
                                  {"changed", kOrange},
                                  {"closed", kOrange},
                                  {"accepted", kOrange},
                                  {"changed", kOrange}}));
    EXPECT_EQ(m_picker->GetCurrentColor(), kOrange);
}

TEST_F(ColorPicker, ColourNamesFromAShortListReplaceOnlyTheFirstNames)
{
    // String 275 is a list of three names.
    m_picker->SetColorNames(275);
    const std::vector<CMyColorPopup::Entry>& entries = Open().GetEntries();
    ASSERT_EQ(entries.size(), 40u);
    // Three names are listed, so entries 0 to 2 take them and 3 to 39 keep their own.
    EXPECT_EQ(entries[0].name, "厘米");
    EXPECT_EQ(entries[2].name, "英寸");
    EXPECT_EQ(entries[3].name, "Dark Green");
    EXPECT_EQ(entries[39].name, "White");
}

/// The settings file's bytes, empty when there is none.
QByteArray SettingsFileBytes()
{
    QFile file(SettingsFilePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST_F(ColorPicker, CancellingTheColourDialogCancelsYetKeepsItsCustomColours)
{
    const QString section = QStringLiteral("PickerTestColors");
    CustomColors stored;
    stored.fill(MakeColor(10, 20, 30));
    // Stored before the popup opens, for the dialog to find.
    SettingsStore().WriteCustomColors(section, stored);
    m_picker->SetMoreColorsText(QStringLiteral("更多色彩..."));
    m_picker->SetCustomColorsSection(section);
    m_picker->SetCurrentColor(kOffPalette);

    test::ModalWatcher watcher;
    // Tells whether the dialog came up at all; without it the checks inside the callback could be
    // skipped unnoticed.
    bool shown = false;
    watcher.onDialog = [&shown](QWidget* modal) {
        auto* dialog = qobject_cast<QColorDialog*>(modal);
        ASSERT_TRUE(dialog);
        shown = true;
        EXPECT_EQ(dialog->currentColor(), ToQColor(kOffPalette));
        EXPECT_FALSE(dialog->testOption(QColorDialog::ShowAlphaChannel));
        EXPECT_EQ(QColorDialog::customColor(15), QColor(10, 20, 30));
        // Changed in the dialog just before it is rejected: the colour choice is dropped, this
        // custom colour is to be kept.
        QColorDialog::setCustomColor(5, QColor(0, 128, 0));
        dialog->reject();
    };
    CMyColorPopup& popup = Open();
    // Into the palette, up from its first row to the further colours, and chosen.
    QTest::keyClick(&popup, Qt::Key_Right);
    QTest::keyClick(&popup, Qt::Key_Up);
    EXPECT_EQ(popup.GetHotIndex(), kMoreColorsEntry);
    // The dialog runs inside this key press, so its callback is done when the call returns.
    QTest::keyClick(&popup, Qt::Key_Return);
    EXPECT_TRUE(shown);
    EXPECT_EQ(m_signals.back(), (Signal{"cancelled", kOffPalette}));
    EXPECT_EQ(m_signals[m_signals.size() - 2], (Signal{"closed", kOffPalette}));
    const CustomColors kept = SettingsStore().ReadCustomColors(section);
    // The edited slot has the new colour and its neighbour the stored one, so the set was written
    // back whole.
    EXPECT_EQ(kept[5], MakeColor(0, 128, 0));
    EXPECT_EQ(kept[4], MakeColor(10, 20, 30));
}

TEST_F(ColorPicker, WithoutASectionTheCustomColoursStartWhiteAndNothingIsWritten)
{
    // Qt keeps the custom colours for the whole process. Red in every slot would show if the
    // picker left earlier ones in place.
    for (int i = 0; i < kCustomColorCount; ++i)
        QColorDialog::setCustomColor(i, Qt::red);
    m_picker->SetMoreColorsText(QStringLiteral("更多色彩..."));
    m_picker->SetCurrentColor(kBlack);
    // Read before the dialog is used, to compare byte for byte afterwards.
    const QByteArray before = SettingsFileBytes();

    test::ModalWatcher watcher;
    watcher.onDialog = [](QWidget* modal) {
        auto* dialog = qobject_cast<QColorDialog*>(modal);
        ASSERT_TRUE(dialog);
        for (int i = 0; i < kCustomColorCount; ++i)
            EXPECT_EQ(QColorDialog::customColor(i), QColor(Qt::white)) << i;
        // An edited custom colour and an accepted dialog: even so, nothing may reach the settings
        // file without a section.
        QColorDialog::setCustomColor(0, Qt::blue);
        dialog->setCurrentColor(QColor(40, 50, 60));
        dialog->accept();
    };
    CMyColorPopup& popup = Open();
    // With nothing hot, Left goes to the further colours entry, and Space chooses it.
    QTest::keyClick(&popup, Qt::Key_Left);
    QTest::keyClick(&popup, Qt::Key_Space);
    // The dialog's colour differs from black, so "changed" comes last, as it does when a palette
    // entry is accepted.
    EXPECT_EQ(m_signals.back(), (Signal{"changed", MakeColor(40, 50, 60)}));
    EXPECT_EQ(m_picker->GetCurrentColor(), MakeColor(40, 50, 60));
    EXPECT_EQ(SettingsFileBytes(), before);
}

} // namespace
