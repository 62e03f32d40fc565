// SPDX-License-Identifier: GPL-3.0-or-later
// The dictionary toolbar of the main frame: the lookup box, the language-group and dictionary
// boxes, the current group and dictionary, and the dictionary commands.
#pragma once

#include "Commands.h"
#include "IFrameHost.h"

#include <QObject>
#include <vector>

struct BuiltMenus;
class CMyComboBox;
class CMyComboBoxEx;
class CMyToolBar;
class DjVuSource;
class QFont;
class QMainWindow;

/// The main frame's dictionary toolbar and what it knows: the installed dictionaries grouped by
/// language pair (the frame host's), the current group and dictionary (indices into them, −1
/// while there is none), the lookup box with the search history, and the commands that show
/// the bar, focus the lookup box, look up, show a dictionary and step through the dictionaries,
/// which the frame carries out when the bar asks for them. The bar is shown
/// only while a language group exists; the View menu's item for it comes and goes with the
/// groups. A child of the main frame, which passes its commands on to it. Main thread.
class DictionaryBar : public QObject, public CommandTarget
{
    Q_OBJECT

public:
    /// Makes the bar (hidden) and adds it to the frame's top toolbar area; the current group and
    /// dictionary start as the settings say.
    DictionaryBar(IFrameHost& host, QMainWindow& frame, const QFont& normalFont,
                  const QFont& boldFont);

    CMyToolBar* GetToolBar() const { return m_toolBar; }
    CMyComboBox* GetLanguageBox() const { return m_languageBox; }
    CMyComboBox* GetDictionaryBox() const { return m_dictionaryBox; }
    CMyComboBoxEx* GetLookupBox() const { return m_lookupBox; }
    int GetCurrentLanguageGroup() const { return m_currentLanguageGroup; }
    int GetCurrentDictionary() const { return m_currentDictionary; }

    /// Refills the language and dictionary boxes (rebuild) and selects the group and dictionary
    /// of source when it is an installed dictionary; source is the active document's, or none.
    void Update(DjVuSource* source, bool rebuild);
    /// Shows the bar as the "dictbar" setting says, and only while a language group exists.
    void ApplyVisibility();
    /// The idle pass: hides the bar when no language group exists any more.
    void OnIdle();
    /// Puts the View menu's item for the bar right after the status-bar item of menus while a
    /// language group exists, and takes it out while none does.
    void UpdateMenuItem(const BuiltMenus& menus) const;

    bool OnCommand(int id) override;
    bool OnUpdateCommand(int id, CommandState& state) override;

signals:
    /// Esc in the lookup box: the keyboard focus goes back to the view.
    void ViewFocusWanted();
    /// A look-up of text in the dictionary of path (the history has the text already).
    void LookUpWanted(const QString& path, const QString& text);
    /// The dictionary of path is to be shown at its first page.
    void DictionaryInfoWanted(const QString& path);

private:
    std::vector<LanguageGroup> LanguageGroups() const { return m_host.GetLanguageGroups(); }
    void RefillDictionaryBox();
    void OnLanguageBoxSelected(int index);
    void OnLookupBoxFocus();
    void LookUp();
    /// The path of the current dictionary; empty while there is none.
    QString CurrentDictionaryPath() const;

    IFrameHost& m_host;
    CMyToolBar* m_toolBar = nullptr;        // owned by the frame
    CMyComboBox* m_languageBox = nullptr;   // control IDC_LANGUAGE_BOX
    CMyComboBox* m_dictionaryBox = nullptr; // control IDC_DICTIONARY_BOX
    CMyComboBoxEx* m_lookupBox = nullptr;   // control IDC_LOOKUP_BOX
    int m_currentLanguageGroup = -1;
    int m_currentDictionary = -1;
};
