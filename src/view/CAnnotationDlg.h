// SPDX-License-Identifier: GPL-3.0-or-later
// The highlight dialog: the look of a highlight, its comment and the title of a bookmark made
// with it.
#pragma once

#include "DocumentSettings.h"

#include <QDialog>
#include <QString>

class CMyColorPicker;
class CMyMultiLineEdit;
class CMySlider;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QWidget;

/// Dialog 111: border type (1061) and colour (1069), "border only under the pointer" (1063),
/// fill type (1062) and colour (1070), transparency (slider 1064 with its percentage 1067), the
/// comment (1074), OK and cancel, and, when the caller allows one, button 1079 that opens a
/// bookmark part below with the bookmark's title (1075). The dialog opens short, the bookmark
/// part closed. OK is enabled only while the border or the fill is drawn. Main thread.
class CAnnotationDlg : public QDialog
{
    Q_OBJECT

public:
    /// A dialog with caption showing the look and comment of annotation (its rects are not
    /// used); allowBookmark offers the bookmark part.
    CAnnotationDlg(const QString& caption, const Annotation& annotation, bool allowBookmark,
                   QWidget* parent = nullptr);
    ~CAnnotationDlg() override;

    /// The look chosen (types, colours, hideInactive, transparency) and the comment (UTF-8), as
    /// the dialog shows them.
    Annotation GetAnnotation() const;
    /// Whether the bookmark part is open, and the bookmark title it holds.
    bool IsBookmarkOpen() const { return m_bookmarkOpen; }
    QString GetBookmarkTitle() const;
    /// Opens or closes the bookmark part (button 1079; nothing when no bookmark is allowed).
    void ToggleBookmark();

private:
    /// The enabling after a change of a type.
    void UpdateEnabling();
    void UpdatePercentage(int value);
    void ShowBookmarkPart(bool open);

    QComboBox* m_borderType = nullptr;
    QComboBox* m_fillType = nullptr;
    CMyColorPicker* m_borderColor = nullptr;
    CMyColorPicker* m_fillColor = nullptr;
    QCheckBox* m_hideInactive = nullptr;
    CMySlider* m_transparency = nullptr;
    QLabel* m_percentage = nullptr;
    CMyMultiLineEdit* m_comment = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_bookmarkButton = nullptr;
    QWidget* m_bookmarkPart = nullptr;
    CMyMultiLineEdit* m_bookmarkTitle = nullptr;
    bool m_bookmarkOpen = false;
};
