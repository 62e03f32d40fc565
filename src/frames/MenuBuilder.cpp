// SPDX-License-Identifier: GPL-3.0-or-later
// The menus 128, 129 and 131 and accelerator table 128, built in code from command numbers and
// the menu texts.
#include "MenuBuilder.h"

#include "CommandIds.h"
#include "Commands.h"
#include "MenuTexts.h"

#include <QAction>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QWidget>
#include <initializer_list>
#include <set>

namespace {

/// One item of a menu resource: a command (id > 0), a separator (no id, no text) or a popup
/// (no id, a text and its items). text is the key of the item's text in the menu's texts.
struct MenuEntry
{
    int id = 0;
    int text = 0;
    std::vector<MenuEntry> items;
};

/// A command's item, its text under the command's number (or under text when the command
/// appears in the menu once more with another text).
MenuEntry Item(int id, int text = 0)
{
    return {id, text != 0 ? text : id, {}};
}

MenuEntry Popup(int text, std::vector<MenuEntry> items)
{
    return {0, text, std::move(items)};
}

const MenuEntry kSeparator{};

// The numbers of the texts of popups and of repeated items in the menus' texts, the same in
// menus 128 and 129. A new popup takes the next free number below the last.
enum MenuTextNumber : int
{
    kFilePopup = -1,
    kEditPopup = -2,
    kViewPopup = -3,
    kZoomPopup = -4,
    kGoToPopup = -5,
    kRotatePopup = -6,
    kLayoutPopup = -7,
    kDisplayPopup = -8,
    kLanguagePopup = -9,
    kToolsPopup = -10,
    kWindowPopup = -11,
    kHelpPopup = -12,
    kWindowFullScreenItem = -13, // full screen again, in the Window popup
};

// Menu 131's only popup.
constexpr int kPagePopup = -1;

/// The entries of parts one after another.
std::vector<MenuEntry> Join(std::initializer_list<std::vector<MenuEntry>> parts)
{
    std::vector<MenuEntry> entries;
    for (const std::vector<MenuEntry>& part : parts)
        entries.insert(entries.end(), part.begin(), part.end());
    return entries;
}

// clang-format off
// What menus 128 and 129 share: the File menu's first item and its end, the bar items that
// begin the View menu, the Language popup that ends it, and the Help menu.
const MenuEntry kOpenItem = Item(ID_FILE_OPEN);

const std::vector<MenuEntry> kFileMenuEnd = {
    Item(ID_SETTINGS),
    kSeparator,
    Item(ID_FILE_MRU_FIRST), // stands for the recent-file list while it is empty
    kSeparator,
    Item(ID_APP_EXIT),
};

const std::vector<MenuEntry> kBarItems = {
    Item(ID_VIEW_TOOLBAR),
    Item(ID_VIEW_STATUS_BAR),
};

const MenuEntry kLanguageMenu = Popup(kLanguagePopup, {
    Item(ID_LANGUAGE_PLACEHOLDER),
});

const std::vector<MenuEntry> kHelpItems = {
    Item(ID_CHECK_FOR_UPDATE),
    kSeparator,
    Item(ID_APP_ABOUT),
};

const std::vector<MenuEntry> kMenu128 = {
    Popup(kFilePopup, Join({
        {kOpenItem, kSeparator},
        kFileMenuEnd,
    })),
    Popup(kViewPopup, Join({
        kBarItems,
        {kSeparator, kLanguageMenu},
    })),
    Popup(kHelpPopup, kHelpItems),
};

const std::vector<MenuEntry> kMenu129 = {
    Popup(kFilePopup, Join({{
        kOpenItem,
        Item(ID_FILE_SAVE_COPY_AS),
        Item(ID_FILE_CLOSE),
        kSeparator,
        Item(ID_EXPORT_TEXT),
        kSeparator,
        Item(ID_FILE_PRINT),
        kSeparator,
    }, kFileMenuEnd})),
    Popup(kEditPopup, {
        Item(ID_EDIT_COPY),
        kSeparator,
        Item(ID_ADD_BOOKMARK),
        Item(ID_HIGHLIGHT_SELECTION),
        kSeparator,
        Item(ID_EXPORT_SELECTION),
        kSeparator,
        Item(ID_EDIT_FIND),
    }),
    Popup(kViewPopup, Join({kBarItems, {
        Item(ID_VIEW_NAVPANE),
        kSeparator,
        Item(ID_VIEW_FULLSCREEN),
        kSeparator,
        Item(ID_ZOOM_FITPAGE),
        Item(ID_ZOOM_FITWIDTH),
        Item(ID_ZOOM_STRETCH),
        Item(ID_ZOOM_ACTUALSIZE),
        kSeparator,
        Popup(kZoomPopup, {
            Item(ID_ZOOM_IN),
            Item(ID_ZOOM_OUT),
            kSeparator,
            Item(ID_ZOOM_50),
            Item(ID_ZOOM_75),
            Item(ID_ZOOM_100),
            Item(ID_ZOOM_200),
            Item(ID_ZOOM_400),
            kSeparator,
            Item(ID_ZOOM_CUSTOM),
        }),
        Popup(kGoToPopup, {
            Item(ID_FIRST_PAGE),
            Item(ID_PREV_PAGE),
            Item(ID_NEXT_PAGE),
            Item(ID_LAST_PAGE),
            kSeparator,
            Item(ID_VIEW_GOTO_PAGE),
            kSeparator,
            Item(ID_VIEW_BACK),
            Item(ID_VIEW_FORWARD),
        }),
        kSeparator,
        Popup(kRotatePopup, {
            Item(ID_ROTATE_LEFT),
            Item(ID_ROTATE_RIGHT),
            Item(ID_ROTATE_180),
        }),
        Popup(kLayoutPopup, {
            Item(ID_LAYOUT_SINGLEPAGE),
            Item(ID_LAYOUT_CONTINUOUS),
            Item(ID_LAYOUT_FACING),
            Item(ID_LAYOUT_CONTFACING),
            kSeparator,
            Item(ID_FIRST_PAGE_SEPARATE),
        }),
        Popup(kDisplayPopup, {
            Item(ID_MODE_COLOR),
            Item(ID_MODE_BLACKWHITE),
            Item(ID_MODE_BACKGROUND),
            Item(ID_MODE_FOREGROUND),
        }),
        kSeparator,
        kLanguageMenu,
    }})),
    Popup(kToolsPopup, {
        Item(ID_MODE_DRAG),
        Item(ID_MODE_SELECT),
        Item(ID_MODE_SELECT_RECT),
        Item(ID_MODE_MAGNIFY),
        Item(ID_MODE_ZOOM_RECT),
    }),
    Popup(kWindowPopup, {
        Item(ID_WINDOW_CASCADE),
        Item(ID_WINDOW_TILE_HORZ),
        Item(ID_WINDOW_TILE_VERT),
        Item(ID_WINDOW_ARRANGE),
        kSeparator,
        Item(ID_VIEW_FULLSCREEN, kWindowFullScreenItem),
        kSeparator,
        Item(ID_WINDOW_FIRST), // where the document list goes
    }),
    Popup(kHelpPopup, kHelpItems),
};

// Menu 131, popup 0: the page context menu.
const std::vector<MenuEntry> kPageMenuItems = {
    Item(ID_ANNOTATION_DELETE),
    Item(ID_ANNOTATION_EDIT),
    kSeparator,
    Item(ID_EDIT_COPY),
    Item(ID_HIGHLIGHT_TEXT),
    Item(ID_HIGHLIGHT_SELECTION),
    Item(ID_ADD_BOOKMARK),
    Item(ID_EXPORT_SELECTION),
    Item(ID_ZOOM_TO_SELECTION),
    kSeparator,
    Item(ID_EXPORT_PAGE),
    Item(ID_PAGE_INFORMATION),
};
// clang-format on

struct Accelerator
{
    int id;
    std::vector<QKeySequence> keys;
};

constexpr auto kCtrl = Qt::ControlModifier;
constexpr auto kShift = Qt::ShiftModifier;
constexpr auto kAlt = Qt::AltModifier;

const std::vector<Accelerator>& Accelerators()
{
    static const std::vector<Accelerator> table = {
        {ID_NEXT_PANE, {QKeySequence(Qt::Key_F6), QKeySequence(Qt::Key_Tab)}},
        {ID_PREV_PANE, {QKeySequence(kShift | Qt::Key_F6)}},
        {ID_VIEW_FULLSCREEN, {QKeySequence(Qt::Key_F11), QKeySequence(kCtrl | Qt::Key_L)}},
        {ID_APP_EXIT, {QKeySequence(kCtrl | Qt::Key_Q)}},
        {ID_ADD_BOOKMARK, {QKeySequence(kCtrl | Qt::Key_B)}},
        {ID_EDIT_COPY, {QKeySequence(kCtrl | Qt::Key_C), QKeySequence(kCtrl | Qt::Key_Insert)}},
        {ID_EDIT_FIND, {QKeySequence(kCtrl | Qt::Key_F)}},
        // Beyond table 128: F3 repeats find next with the find dialog's text.
        {ID_FIND_NEXT, {QKeySequence(Qt::Key_F3)}},
        {ID_FILE_CLOSE, {QKeySequence(kCtrl | Qt::Key_W)}},
        {ID_FILE_OPEN, {QKeySequence(kCtrl | Qt::Key_O)}},
        {ID_FILE_PRINT, {QKeySequence(kCtrl | Qt::Key_P)}},
        {ID_FILE_SAVE_COPY_AS, {QKeySequence(kCtrl | Qt::Key_S)}},
        {ID_SETTINGS, {QKeySequence(kCtrl | Qt::Key_Comma)}},
        {ID_HIGHLIGHT_SELECTION, {QKeySequence(kCtrl | Qt::Key_H)}},
        {ID_FIRST_PAGE_KEY, {QKeySequence(kCtrl | Qt::Key_Home)}},
        {ID_LAST_PAGE_KEY, {QKeySequence(kCtrl | Qt::Key_End)}},
        {ID_NEXT_PAGE_KEY, {QKeySequence(kCtrl | Qt::Key_PageDown)}},
        {ID_PREV_PAGE_KEY, {QKeySequence(kCtrl | Qt::Key_PageUp)}},
        {ID_VIEW_GOTO_PAGE,
         {QKeySequence(kCtrl | Qt::Key_G), QKeySequence(kCtrl | kShift | Qt::Key_N)}},
        {ID_ZOOM_100, {QKeySequence(kCtrl | Qt::Key_1)}},
        {ID_ZOOM_FITWIDTH, {QKeySequence(kCtrl | Qt::Key_2)}},
        {ID_ZOOM_STRETCH, {QKeySequence(kCtrl | Qt::Key_3)}},
        {ID_ZOOM_ACTUALSIZE, {QKeySequence(kCtrl | Qt::Key_4)}},
        {ID_ZOOM_FITPAGE, {QKeySequence(kCtrl | Qt::Key_0)}},
        {ID_ZOOM_CUSTOM, {QKeySequence(kCtrl | Qt::Key_M)}},
        // Ctrl+Plus as the menu shows it: the "=" key, which is "+" with Shift on most layouts
        // (Qt reports that as Plus with Shift); the same for minus. The keypad's keys are in
        // KeypadAccelerator.
        {ID_ZOOM_IN,
         {QKeySequence(kCtrl | Qt::Key_Equal), QKeySequence(kCtrl | Qt::Key_Plus),
          QKeySequence(kCtrl | kShift | Qt::Key_Plus)}},
        {ID_ZOOM_OUT,
         {QKeySequence(kCtrl | Qt::Key_Minus), QKeySequence(kCtrl | kShift | Qt::Key_Minus),
          QKeySequence(kCtrl | kShift | Qt::Key_Underscore)}},
        {ID_NEXT_DICTIONARY, {QKeySequence(kAlt | Qt::Key_Down)}},
        {ID_PREV_DICTIONARY, {QKeySequence(kAlt | Qt::Key_Up)}},
        // The keyboard's own back and forward keys, as a browser's.
        {ID_VIEW_BACK, {QKeySequence(kAlt | Qt::Key_Left), QKeySequence(Qt::Key_Back)}},
        {ID_VIEW_FORWARD, {QKeySequence(kAlt | Qt::Key_Right), QKeySequence(Qt::Key_Forward)}},
        {ID_LAYOUT_SINGLEPAGE, {QKeySequence(kCtrl | kAlt | Qt::Key_1)}},
        {ID_LAYOUT_CONTINUOUS, {QKeySequence(kCtrl | kAlt | Qt::Key_2)}},
        {ID_LAYOUT_FACING, {QKeySequence(kCtrl | kAlt | Qt::Key_3)}},
        {ID_LAYOUT_CONTFACING, {QKeySequence(kCtrl | kAlt | Qt::Key_4)}},
        {ID_MODE_COLOR, {QKeySequence(kCtrl | kShift | Qt::Key_1)}},
        {ID_MODE_BLACKWHITE, {QKeySequence(kCtrl | kShift | Qt::Key_2)}},
        {ID_MODE_BACKGROUND, {QKeySequence(kCtrl | kShift | Qt::Key_3)}},
        {ID_MODE_FOREGROUND, {QKeySequence(kCtrl | kShift | Qt::Key_4)}},
        {ID_DICTIONARY_INFO, {QKeySequence(kCtrl | kShift | Qt::Key_I)}},
        {ID_LOOKUP, {QKeySequence(kCtrl | kShift | Qt::Key_L)}},
        {ID_FOCUS_LOOKUP, {QKeySequence(kCtrl | kShift | Qt::Key_F)}},
        {ID_ROTATE_180, {QKeySequence(kCtrl | kShift | Qt::Key_Down)}},
        {ID_ROTATE_LEFT, {QKeySequence(kCtrl | kShift | Qt::Key_Left)}},
        {ID_ROTATE_RIGHT, {QKeySequence(kCtrl | kShift | Qt::Key_Right)}},
    };
    return table;
}

struct KeypadKey
{
    Qt::KeyboardModifiers modifiers;
    int key;
    int id;
};

// Accelerator table 128's keys of the numeric keypad.
constexpr KeypadKey kKeypadKeys[] = {
    {kCtrl, Qt::Key_Asterisk, ID_ZOOM_FITPAGE},
    {kCtrl, Qt::Key_Plus, ID_ZOOM_IN},
    {kCtrl, Qt::Key_Minus, ID_ZOOM_OUT},
    {kCtrl | kShift, Qt::Key_Plus, ID_ROTATE_RIGHT},
    {kCtrl | kShift, Qt::Key_Minus, ID_ROTATE_LEFT},
};

/// A menu item of its own for a command whose shared action already carries another text:
/// it carries out the same command and follows the shared action's state.
QAction* MakeStandIn(int id, const QString& text, QMenu* menu)
{
    QAction* shared = CommandAction(id);
    auto* standIn = new QAction(text, menu);
    standIn->setStatusTip(shared->statusTip());
    standIn->setToolTip(shared->toolTip());
    auto follow = [standIn, shared] {
        standIn->setEnabled(shared->isEnabled());
        standIn->setCheckable(shared->isCheckable());
        standIn->setChecked(shared->isChecked());
    };
    follow();
    QObject::connect(shared, &QAction::changed, standIn, follow);
    QObject::connect(standIn, &QAction::triggered, standIn, [id] { ExecuteCommand(id); });
    return standIn;
}

void AddItems(QMenu* menu, int menuId, const std::vector<MenuEntry>& items, std::set<int>& textSet)
{
    for (const MenuEntry& entry : items) {
        if (entry.id > 0) {
            const QString text = MenuText(menuId, entry.text);
            QAction* shared = CommandAction(entry.id);
            // The first item of a command in this build names the shared action; a later one
            // with the same text shares it, one with another text gets a stand-in.
            if (textSet.insert(entry.id).second)
                shared->setText(text);
            menu->addAction(shared->text() == text ? shared : MakeStandIn(entry.id, text, menu));
        } else if (entry.text != 0) {
            QMenu* popup = menu->addMenu(MenuText(menuId, entry.text));
            AddItems(popup, menuId, entry.items, textSet);
        } else {
            menu->addSeparator();
        }
    }
}

std::vector<QMenu*> BuildOne(const std::vector<MenuEntry>& resource, int menuId, QWidget* parent,
                             std::set<int>& textSet)
{
    std::vector<QMenu*> popups;
    for (const MenuEntry& top : resource) {
        auto* popup = new QMenu(MenuText(menuId, top.text), parent);
        AddItems(popup, menuId, top.items, textSet);
        popups.push_back(popup);
    }
    return popups;
}

} // namespace

BuiltMenus BuildMenus(QWidget* parent)
{
    std::set<int> textSet;
    BuiltMenus menus;
    menus.document = BuildOne(kMenu129, kDocumentMenu, parent, textSet);
    menus.noDocument = BuildOne(kMenu128, kNoDocumentMenu, parent, textSet);
    return menus;
}

void ApplyAccelerators(QWidget* window)
{
    for (const Accelerator& accelerator : Accelerators()) {
        QAction* action = CommandAction(accelerator.id);
        action->setShortcuts(QList<QKeySequence>(accelerator.keys.begin(), accelerator.keys.end()));
        window->addAction(action);
    }
}

int KeypadAccelerator(const QKeyEvent& event)
{
    if (!event.modifiers().testFlag(Qt::KeypadModifier))
        return 0;
    const Qt::KeyboardModifiers modifiers =
        event.modifiers() &
        (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
    for (const KeypadKey& key : kKeypadKeys) {
        if (key.modifiers == modifiers && key.key == event.key())
            return key.id;
    }
    return 0;
}

QMenu* BuildPageMenu(QWidget* parent)
{
    auto* menu = new QMenu(MenuText(kPageMenu, kPagePopup), parent);
    for (const MenuEntry& entry : kPageMenuItems) {
        if (entry.id == 0) {
            menu->addSeparator();
            continue;
        }
        QAction* item = menu->addAction(MenuText(kPageMenu, entry.text));
        item->setData(entry.id);
        item->setStatusTip(CommandAction(entry.id)->statusTip());
        item->setEnabled(QueryCommandState(entry.id).enabled);
    }
    return menu;
}

QString RecentFilesPlaceholderText(int menu)
{
    return MenuText(menu, ID_FILE_MRU_FIRST);
}

void PlaceMenuItem(const BuiltMenus& menus, int anchor, int id, bool present, const QString& text)
{
    QAction* anchorItem = CommandAction(anchor);
    QAction* item = CommandAction(id);
    for (const std::vector<QMenu*>* menu : {&menus.document, &menus.noDocument}) {
        for (QMenu* top : *menu) {
            for (QMenu* popup : AllPopups(top)) {
                const QList<QAction*> items = popup->actions();
                const qsizetype at = items.indexOf(anchorItem);
                if (at < 0)
                    continue;
                const bool shown = items.contains(item);
                if (present && !shown) {
                    item->setText(text);
                    popup->insertAction(at + 1 < items.size() ? items[at + 1] : nullptr, item);
                } else if (!present && shown) {
                    popup->removeAction(item);
                }
            }
        }
    }
}

std::vector<QMenu*> AllPopups(QMenu* menu)
{
    std::vector<QMenu*> popups{menu};
    for (QAction* action : menu->actions()) {
        if (QMenu* sub = action->menu()) {
            const std::vector<QMenu*> below = AllPopups(sub);
            popups.insert(popups.end(), below.begin(), below.end());
        }
    }
    return popups;
}
