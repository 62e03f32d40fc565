// SPDX-License-Identifier: GPL-3.0-or-later
// What the main-frame tests share.
#pragma once

#include "Commands.h"
#include "IFrameHost.h"
#include "Observer.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

class CChildFrame;
class CMainFrame;

namespace test {

/// The application as the frames see it: it records what it is asked to do.
class FakeHost : public IFrameHost, public CommandTarget
{
public:
    CommandTarget* GetAppCommandTarget() override { return this; }
    Observable* GetAppObservable() override { return &observable; }
    bool IsInitialized() const override { return true; }
    void SaveAllSettings() override { ++saves; }
    CDjVuDoc* OpenDocumentAt(const QString& path, const QString& link, bool history,
                             bool recent = true) override
    {
        opened.push_back({path, link, history, recent});
        return nullptr;
    }
    void OpenDroppedFile(const QString& path) override { dropped.append(path); }
    QStringList GetRecentFiles() const override { return recent; }

    bool OnCommand(int id) override
    {
        commands.push_back(id);
        return false;
    }
    std::vector<LanguageGroup> GetLanguageGroups() const override { return groups; }
    bool OnUpdateCommand(int id, CommandState& state) override
    {
        if (id < 57616 || id > 57631)
            return false;
        state.enabled = id - 57616 < recent.size();
        return true;
    }

    Observable observable;
    int saves = 0;
    QStringList dropped;
    QStringList recent;
    std::vector<int> commands;
    std::vector<LanguageGroup> groups;
    /// What OpenDocumentAt was asked for.
    struct OpenRequest
    {
        QString path;
        QString link;
        bool addToHistory = false;
        bool addToRecentFiles = false;
    };
    std::vector<OpenRequest> opened;
};

/// A main frame of 900 × 700, shown and active, over a fresh settings record and document
/// records; at the end it is destroyed with everything it ran.
class ActiveMainFrameTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    FakeHost m_host;
    std::unique_ptr<CMainFrame> m_frame;
};

/// Opens path in a new document window of frame, as the application's open path does; none
/// when the document cannot be opened.
CChildFrame* OpenDocumentWindow(CMainFrame& frame, const QString& path);

/// Gives every document record of the run (they outlive the documents) its state before the
/// first opening: no reading position, zoom, layout, display mode, rotation or highlights, so
/// that a test does not start where an earlier one left a document.
void ResetDocumentRecords();

/// Destroys frame with its document windows, answering any box that comes up, and expects
/// the page views' workers to end.
void DestroyMainFrame(std::unique_ptr<CMainFrame>& frame);

} // namespace test
