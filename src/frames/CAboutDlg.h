// SPDX-License-Identifier: GPL-3.0-or-later
// The about box.
#pragma once

#include <QDialog>

class CMyBitmapButton;
class QLabel;

/// Dialog 100: the program's icon, name and version, the credits and the licence, links to the
/// program's and the DjVu library's web pages, and the donation button; one close button.
/// Main thread.
class CAboutDlg : public QDialog
{
    Q_OBJECT

public:
    explicit CAboutDlg(QWidget* parent = nullptr);

    /// Label 1059, the program's name and version (string 261).
    QLabel* GetVersionLabel() const { return m_version; }
    /// The link labels 1039 (string 217) and 1041 (string 218).
    QLabel* GetHomePageLink() const { return m_homePage; }
    QLabel* GetLibraryLink() const { return m_libraryPage; }
    /// Button 1058 (string 219).
    CMyBitmapButton* GetDonationButton() const { return m_donation; }

private:
    QLabel* m_version = nullptr;
    QLabel* m_homePage = nullptr;
    QLabel* m_libraryPage = nullptr;
    CMyBitmapButton* m_donation = nullptr;
};
