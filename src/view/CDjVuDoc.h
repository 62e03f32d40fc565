// SPDX-License-Identifier: GPL-3.0-or-later
// The document of one document window: the open file's shared source and the commands that act
// on the whole document.
#pragma once

#include "Commands.h"
#include "RefCount.h"

#include <QString>
#include <vector>

class CDjVuView;
class DjVuSource;

/// One open document: holds one counted reference of its DjVuSource (none until opened) and
/// releases it when destroyed, so the source may live on while workers still hold it. Knows
/// the page views that show it (they outlive none of its commands). Carries out the commands of
/// the whole document: saving a copy, exporting the text and installing a dictionary document,
/// which its window asks it for after the active view. Owned by its document window. Main
/// thread.
class CDjVuDoc : public CommandTarget
{
public:
    CDjVuDoc();
    ~CDjVuDoc() override;
    CDjVuDoc(const CDjVuDoc&) = delete;
    CDjVuDoc& operator=(const CDjVuDoc&) = delete;

    /// Opens path: checks that the file can be read, then opens its source. On failure the
    /// reason has been shown to the user (strings 253 and 256) and false is returned.
    bool OnOpenDocument(const QString& path);

    DjVuSource* GetSource() const { return m_source.get(); }

    /// The full path the document was opened from.
    const QString& GetPathName() const { return m_pathName; }
    void SetPathName(const QString& path) { m_pathName = path; }

    /// The title shown for the document: its file name.
    QString GetTitle() const;

    /// A page view starts or stops showing the document (its constructor and destructor).
    void AddView(CDjVuView* view);
    void RemoveView(CDjVuView* view);
    /// The page view the document's commands give the focus back to: the active normal view,
    /// else the first one; none without views.
    CDjVuView* GetPageView() const;

    bool OnCommand(int id) override;
    bool OnUpdateCommand(int id, CommandState& state) override;

    /// The path the text export proposes: the document's path with its extension replaced by
    /// ".txt", or without its extension when that would not fit a path buffer (PATH_MAX bytes
    /// with the terminating NUL).
    static QString ProposedTextPath(const QString& documentPath);

private:
    void OnSaveCopy();
    void OnExportText();
    /// Shows text with the error icon over the page view's window.
    void ShowError(int text) const;

    RefPtr<DjVuSource> m_source;
    QString m_pathName;
    std::vector<CDjVuView*> m_views;
};
