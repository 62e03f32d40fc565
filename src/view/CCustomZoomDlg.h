// SPDX-License-Identifier: GPL-3.0-or-later
// The custom-zoom dialog: asks for a zoom in percent.
#pragma once

#include <QDialog>

class CMyEdit;

/// Dialog 103, "自定义缩放比例": an edit for the zoom in percent. OK reads the number the text
/// starts with (100 without one) and takes it when it lies in 10 … 1600; otherwise it says so
/// and keeps the dialog open. The view then applies its own limits. Main thread.
class CCustomZoomDlg : public QDialog
{
    Q_OBJECT

public:
    /// The zoom accepted on OK lies in this range.
    static constexpr double kMinimum = 10.0;
    static constexpr double kMaximum = 1600.0;

    /// Shows zoom (percent) followed by "%".
    explicit CCustomZoomDlg(double zoom, QWidget* parent = nullptr);

    /// The chosen zoom in percent, after OK.
    double GetZoom() const { return m_zoom; }
    CMyEdit* GetEdit() const { return m_edit; }

    void accept() override;

private:
    CMyEdit* m_edit = nullptr;
    double m_zoom = 100.0;
};
