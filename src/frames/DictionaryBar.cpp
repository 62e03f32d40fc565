// SPDX-License-Identifier: GPL-3.0-or-later
// The dictionary toolbar of the main frame.
#include "DictionaryBar.h"

#include "AppSettings.h"
#include "CMyComboBox.h"
#include "CMyToolBar.h"
#include "CommandIds.h"
#include "DjVuSource.h"
#include "MenuBuilder.h"
#include "PathIdentity.h"
#include "SearchHistory.h"
#include "StringIds.h"
#include "StringTable.h"

#include <QMainWindow>

namespace {

// Extra room below the lookup box for its list, in pixels.
constexpr int kLookupListDepth = 160;

// Keeps a current language group and dictionary as two indices and runs look-ups against the
// dictionary they name. The group list is fetched anew from the frame host at each use, so the
// indices are checked against it before they select an entry. Update brings the indices and boxes
// in line with the installed groups and the active document, while user choices and the step
// commands change them directly. Look-ups from the edit box and from commands meet in LookUp,
// which leaves the actual search to receivers of its signal.
bool IsDictionaryDocument(DjVuSource* source)
{
    return source && source->GetDictionaryInfo()->IsDictionary();
}

} // namespace

// The frame is the parent and so deletes this object. The language and dictionary boxes stay empty
// until Update is called with rebuild.
DictionaryBar::DictionaryBar(IFrameHost& host, QMainWindow& frame, const QFont& normalFont,
                             const QFont& boldFont)
    : QObject(&frame), m_host(host)
{
    m_toolBar =
        new CMyToolBar(QStringLiteral("dictionaryToolBar"), m_host.GetAppObservable(), &frame);
    m_toolBar->SetTitleString(IDS_DICTIONARY_BAR_TITLE);
    m_toolBar->AddButtons({ID_LOOKUP, ID_PREV_DICTIONARY, ID_NEXT_DICTIONARY, ID_DICTIONARY_INFO});
    // A row of its own below the main toolbar, as docked bars start one: beside it the
    // dictionary box would be out of sight behind the main toolbar's extension button.
    frame.addToolBarBreak(Qt::TopToolBarArea);
    frame.addToolBar(Qt::TopToolBarArea, m_toolBar);
    m_toolBar->hide();

    m_lookupBox = new CMyComboBoxEx(IDC_LOOKUP_BOX);
    SetUpBarBox(m_lookupBox, normalFont, kLookupListDepth);
    m_lookupBox->setEditText(GetAppSettings().findText);
    m_languageBox = new CMyComboBox(IDC_LANGUAGE_BOX, false);
    SetUpBarBox(m_languageBox, boldFont, kBarBoxListDepth);
    m_dictionaryBox = new CMyComboBox(IDC_DICTIONARY_BOX, false);
    SetUpBarBox(m_dictionaryBox, boldFont, kBarBoxListDepth);

    // Positions count what is already on the bar, so the inserts must run in ascending order. The
    // label and box at 0 and 1 push the look-up button to 2; the separator follows at 3, and the
    // other three buttons end up behind the dictionary box, from 9 on.
    m_toolBar->InsertLabel(0, IDS_LOOKUP_LABEL, normalFont);
    m_toolBar->InsertControl(1, IDC_LOOKUP_BOX, 135, m_lookupBox);
    m_toolBar->InsertSeparator(3);
    m_toolBar->InsertLabel(4, IDS_LANGUAGE_LABEL, normalFont);
    m_toolBar->InsertControl(5, IDC_LANGUAGE_BOX, 250, m_languageBox);
    m_toolBar->InsertSeparator(6);
    m_toolBar->InsertLabel(7, IDS_DICTIONARY_LABEL, normalFont);
    m_toolBar->InsertControl(8, IDC_DICTIONARY_BOX, 350, m_dictionaryBox);

    connect(m_lookupBox, &CMyComboBoxEx::EditNotification, this, [this](int, int code) {
        if (code == CBN_CANCELEDIT)
            emit ViewFocusWanted();
        else if (code == CBN_FINISHEDIT)
            LookUp();
    });
    connect(m_lookupBox, &CMyComboBoxEx::FocusEntered, this, &DictionaryBar::OnLookupBoxFocus);
    // QComboBox emits activated for a user's choice, not for setCurrentIndex, so selecting entries
    // from code does not come back through these handlers.
    connect(m_languageBox, &QComboBox::activated, this, &DictionaryBar::OnLanguageBoxSelected);
    connect(m_dictionaryBox, &QComboBox::activated, this,
            [this](int index) { m_currentDictionary = index; });

    const AppSettings& settings = GetAppSettings();
    // Taken over unchecked; Update with rebuild brings them into range once the groups are known.
    m_currentLanguageGroup = settings.currentLanguageGroup;
    m_currentDictionary = settings.currentDictionary;
}

// With no groups the bar stays hidden but the setting keeps its value, so a later call can show
// the bar again.
void DictionaryBar::ApplyVisibility()
{
    m_toolBar->setVisible(GetAppSettings().dictionaryBar && !LanguageGroups().empty());
}

// Only hides, and leaves the setting untouched; showing the bar again is left to ApplyVisibility
// and the commands.
void DictionaryBar::OnIdle()
{
    if (LanguageGroups().empty() && !m_toolBar->isHidden())
        m_toolBar->hide();
}

// With rebuild, refills the language box and repairs the indices first. Then, if source is an
// installed dictionary, the indices move to its entry. Without rebuild, a source that is no
// dictionary changes nothing while groups exist.
void DictionaryBar::Update(DjVuSource* source, bool rebuild)
{
    const std::vector<LanguageGroup> groups = LanguageGroups();
    const int groupCount = static_cast<int>(groups.size());
    if (rebuild) {
        m_languageBox->clear();
        m_dictionaryBox->clear();
        if (groups.empty()) {
            m_currentLanguageGroup = -1;
            m_currentDictionary = -1;
            return;
        }
        for (const LanguageGroup& group : groups)
            m_languageBox->addItem(group.sourceTitle + QStringLiteral(" -> ") + group.targetTitle);
        // A dictionary index means something only within its group, so an invalid group resets
        // both.
        if (m_currentLanguageGroup < 0 || m_currentLanguageGroup >= groupCount) {
            m_currentLanguageGroup = 0;
            m_currentDictionary = 0;
        }
        const int dictionaries = static_cast<int>(
            groups[static_cast<size_t>(m_currentLanguageGroup)].dictionaries.size());
        // The group is valid here, but its dictionaries may be fewer than before: index 5 in a
        // group of 3 falls back to 0.
        if (m_currentDictionary < 0 || m_currentDictionary >= dictionaries)
            m_currentDictionary = 0;
    }
    // Reached only without rebuild, as the branch above has already returned for an empty list.
    if (groups.empty()) {
        m_currentLanguageGroup = -1;
        m_currentDictionary = -1;
        return;
    }
    const bool dictionary = IsDictionaryDocument(source);
    if (!rebuild && !dictionary)
        return;
    if (dictionary) {
        for (int g = 0; g < groupCount; ++g) {
            const auto& entries = groups[static_cast<size_t>(g)].dictionaries;
            for (int k = 0; k < static_cast<int>(entries.size()); ++k) {
                if (!IsSameFile(entries[static_cast<size_t>(k)].path, source->GetFileName()))
                    continue;
                // The dictionary box already lists this group, so moving its selection is enough.
                // Another group, or a rebuild, needs the refill at the end.
                if (!rebuild && g == m_currentLanguageGroup) {
                    m_currentDictionary = k;
                    m_dictionaryBox->setCurrentIndex(k);
                    return;
                }
                m_currentLanguageGroup = g;
                m_currentDictionary = k;
                // Ends the outer loop as well, since break leaves only the inner one. The first
                // match in group order wins.
                g = groupCount;
                break;
            }
        }
    }
    // This does not trigger OnLanguageBoxSelected, which would set the dictionary back to 0, so
    // the box is refilled explicitly.
    m_languageBox->setCurrentIndex(m_currentLanguageGroup);
    RefillDictionaryBox();
}

// Selects m_currentDictionary after filling, so callers must set both indices before the call.
void DictionaryBar::RefillDictionaryBox()
{
    m_dictionaryBox->clear();
    const std::vector<LanguageGroup> groups = LanguageGroups();
    if (m_currentLanguageGroup < 0 || m_currentLanguageGroup >= static_cast<int>(groups.size()))
        return;
    for (const DictionaryEntry& entry :
         groups[static_cast<size_t>(m_currentLanguageGroup)].dictionaries)
        m_dictionaryBox->addItem(entry.title, entry.path);
    m_dictionaryBox->setCurrentIndex(m_currentDictionary);
}

void DictionaryBar::OnLanguageBoxSelected(int index)
{
    // Choosing the current group again must not throw the user back to its first dictionary.
    if (index == m_currentLanguageGroup)
        return;
    m_currentLanguageGroup = index;
    m_currentDictionary = 0;
    RefillDictionaryBox();
}

// Filled on focus, not when the history changes, so the list is current whenever the user comes to
// it.
void DictionaryBar::OnLookupBoxFocus()
{
    RefillFromSearchHistory(m_lookupBox, GetAppSettings().searchHistory);
}

// Checks both indices against a fresh list, as dictionaries may have gone since they were set.
// Callers take an empty path as nothing to do.
QString DictionaryBar::CurrentDictionaryPath() const
{
    const std::vector<LanguageGroup> groups = LanguageGroups();
    if (m_currentLanguageGroup < 0 || m_currentLanguageGroup >= static_cast<int>(groups.size()))
        return {};
    const auto& entries = groups[static_cast<size_t>(m_currentLanguageGroup)].dictionaries;
    if (m_currentDictionary < 0 || m_currentDictionary >= static_cast<int>(entries.size()))
        return {};
    return entries[static_cast<size_t>(m_currentDictionary)].path;
}

void DictionaryBar::LookUp()
{
    const QString path = CurrentDictionaryPath();
    if (path.isEmpty())
        return;
    // Copied before the history call, which is handed the box as well, so the signal carries the
    // text as the user left it.
    const QString text = m_lookupBox->currentText();
    AddSearchHistoryText(GetAppSettings().searchHistory, m_lookupBox, text);
    emit LookUpWanted(path, text);
}

void DictionaryBar::UpdateMenuItem(const BuiltMenus& menus) const
{
    PlaceMenuItem(menus, ID_VIEW_STATUS_BAR, ID_VIEW_DICTBAR, !LanguageGroups().empty(),
                  LoadString(IDS_DICTIONARY_BAR_ITEM));
}

// Returns true for each id it knows, even when there was nothing to do; false tells the caller
// that the command is not the bar's.
bool DictionaryBar::OnCommand(int id)
{
    AppSettings& settings = GetAppSettings();
    switch (id) {
    case ID_VIEW_DICTBAR:
        // isHidden reports the bar's own state, whereas isVisible would also be false while the
        // frame itself is not shown.
        m_toolBar->setVisible(m_toolBar->isHidden());
        settings.dictionaryBar = !m_toolBar->isHidden();
        return true;
    case ID_FOCUS_LOOKUP:
        if (!LanguageGroups().empty()) {
            // Shown before the focus is set, because a hidden widget cannot take it at once. The
            // setting follows, so the bar stays on.
            if (m_toolBar->isHidden()) {
                m_toolBar->show();
                settings.dictionaryBar = true;
            }
            m_lookupBox->setFocus(Qt::ShortcutFocusReason);
        }
        return true;
    case ID_LOOKUP:
        LookUp();
        return true;
    case ID_DICTIONARY_INFO:
        if (const QString path = CurrentDictionaryPath(); !path.isEmpty())
            emit DictionaryInfoWanted(path);
        return true;
    case ID_NEXT_DICTIONARY:
        // Stops at the last entry without wrapping: with 3 dictionaries, index 1 goes to 2, and at
        // 2 nothing happens. The index is advanced here because setCurrentIndex does not emit
        // activated.
        if (m_currentDictionary >= 0 && m_currentDictionary + 1 < m_dictionaryBox->count()) {
            m_dictionaryBox->setCurrentIndex(++m_currentDictionary);
            LookUp();
        }
        return true;
    case ID_PREV_DICTIONARY:
        if (m_currentDictionary >= 1) {
            m_dictionaryBox->setCurrentIndex(--m_currentDictionary);
            LookUp();
        }
        return true;
    default:
        return false;
    }
}

// The conditions for stepping match those in OnCommand, so change them together, or a button will
// look usable and do nothing.
bool DictionaryBar::OnUpdateCommand(int id, CommandState& state)
{
    switch (id) {
    case ID_VIEW_DICTBAR:
        state.checked = !m_toolBar->isHidden();
        return true;
    case ID_FOCUS_LOOKUP:
        state.enabled = !LanguageGroups().empty();
        return true;
    case ID_LOOKUP:
        state.enabled = m_currentDictionary >= 0 && !m_lookupBox->currentText().isEmpty();
        return true;
    case ID_DICTIONARY_INFO:
        state.enabled = m_currentDictionary >= 0;
        return true;
    case ID_NEXT_DICTIONARY:
        state.enabled =
            m_currentDictionary >= 0 && m_currentDictionary + 1 < m_dictionaryBox->count();
        return true;
    case ID_PREV_DICTIONARY:
        state.enabled = m_currentDictionary >= 1;
        return true;
    default:
        return false;
    }
}
