// SPDX-License-Identifier: GPL-3.0-or-later
// The settings dialog: a sheet of settings pages.
#pragma once

#include <QDialog>
#include <memory>
#include <vector>

class CSettingsPage;
class QDialogButtonBox;
class QLabel;
class QTabWidget;

/// The settings sheet, titled with string 267, with OK and cancel and no apply button: one tab
/// per page of the list it is given, in that order, and the program's name, version and
/// credits in small grey type in the lower-left corner. The sheet changes no setting itself:
/// after OK its owner lets every page copy its values back. Main thread.
class CSettingsDlg : public QDialog
{
    Q_OBJECT

public:
    /// pages: the pages in tab order (the sheet owns them); activePage: the page to show first,
    /// clamped to the pages present.
    CSettingsDlg(std::vector<std::unique_ptr<CSettingsPage>> pages, int activePage,
                 QWidget* parent = nullptr);
    ~CSettingsDlg() override;

    /// The pages in tab order.
    const std::vector<CSettingsPage*>& GetPages() const { return m_pages; }
    /// The index of the page shown now.
    int GetActivePage() const;
    QTabWidget* GetTabs() const { return m_tabs; }
    QLabel* GetCreditLabel() const { return m_credit; }
    QDialogButtonBox* GetButtons() const { return m_buttons; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The credit label spans from the page area's left edge to just before the buttons, from
    // their top to just above the bottom edge.
    void PlaceCreditLabel();

    std::vector<CSettingsPage*> m_pages;
    QTabWidget* m_tabs = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
    QLabel* m_credit = nullptr;
};
