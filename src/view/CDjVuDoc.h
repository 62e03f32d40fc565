// SPDX-License-Identifier: GPL-3.0-or-later
// The document of one document window: the open file's shared source.
#pragma once

#include "Commands.h"
#include "RefCount.h"

#include <QString>

class DjVuSource;

/// One open document: holds one counted reference of its DjVuSource (none until opened) and
/// releases it when destroyed, so the source may live on while workers still hold it. Carries
/// out the commands of the whole document (installing a dictionary document), which its window
/// asks it for after the active view. Owned by its document window. Main thread.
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

    bool OnCommand(int id) override;
    bool OnUpdateCommand(int id, CommandState& state) override;

private:
    RefPtr<DjVuSource> m_source;
    QString m_pathName;
};
