// SPDX-License-Identifier: GPL-3.0-or-later
// The application object: start-up, the open requests of the whole program, shutdown.
#pragma once

#include "Commands.h"
#include "IApplication.h"
#include "IFrameHost.h"
#include "Observer.h"

#include <QApplication>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QTranslator>
#include <atomic>
#include <memory>
#include <vector>

class CDjVuDoc;
class CMainFrame;
class CSettingsPage;
struct AppSettings;
class CMyDocManager;
class RecentFileList;
class SingleInstanceChannel;

/// The application: brings the program up in a fixed order, hands documents to a running
/// program or takes them from later starts, carries out the application's commands, reports
/// Shift and Ctrl changes to its observers, raises the fatal-error report, and at shutdown saves
/// the settings and waits for every worker thread. Main thread, except ReportFatalError.
class CFolioscopeApp : public QApplication,
                       public CommandTarget,
                       public Observable,
                       public IApplication,
                       public IFrameHost
{
    Q_OBJECT

public:
    /// The size of the recent-file list.
    static constexpr int kRecentFileCount = 10;

    CFolioscopeApp(int& argc, char** argv);
    ~CFolioscopeApp() override;

    /// When a running program answers and the command line names a file, hands the file to it
    /// and returns true: this start then ends. Otherwise this start goes on as a program of its
    /// own (taking later starts' requests if no other program does). arguments as
    /// QCoreApplication::arguments gives them.
    bool HandOverToRunningInstance(const QStringList& arguments);
    /// Start-up; false when the program cannot start (it then ends with exit code 1).
    bool InitInstance(const QStringList& arguments);
    /// Shutdown: saves the settings and waits until every worker thread has ended.
    void ExitInstance();

    /// The application's standard open: the open path with a history entry.
    CDjVuDoc* OpenDocumentFile(const QString& name);
    /// Opens path without a history entry of the open path itself, activates its window and
    /// lets its view follow link (when not empty), asking for a history entry when
    /// addToHistory. Links into other documents and history navigation use it.
    CDjVuDoc* OpenDocumentAt(const QString& path, const QString& link, bool addToHistory) override;
    /// The open document of path (which may be quoted or a link), or none.
    CDjVuDoc* FindOpenDocument(const QString& path) const;

    CMainFrame* GetMainFrame() const { return m_mainFrame.get(); }
    CMyDocManager* GetDocManager() const { return m_docManager.get(); }
    RecentFileList& GetRecentFileList() const { return *m_recentFiles; }
    /// The version text of this program (string 262).
    const QString& GetCurrentVersion() const { return m_currentVersion; }

    // IApplication (the document source layer's view of the application).
    bool LoadDocumentSettings(const QString& key, DocumentSettings* settings) override;
    const InstalledDictionary* FindInstalledDictionary(const QString& path,
                                                       bool compareFullPath) override;
    /// The fatal-error report: shown at most once per run, on the main thread whichever thread
    /// calls; OK ends the process at once with exit code 1, Cancel goes on. Any thread.
    void ReportFatalError() override;

    // IFrameHost (the frames' view of the application).
    CommandTarget* GetAppCommandTarget() override { return this; }
    Observable* GetAppObservable() override { return this; }
    bool IsInitialized() const override { return m_initialized; }
    void SaveAllSettings() override;
    void OpenDroppedFile(const QString& path) override;
    QStringList GetRecentFiles() const override;

    bool OnCommand(int id) override;
    bool OnUpdateCommand(int id, CommandState& state) override;

protected:
    // Every event of the program passes here on the main thread: key events feed the Shift and
    // Ctrl tracking, input and posted events arm the idle pass.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowFatalErrorBox();

    // The application's dialogs (CFolioscopeApp_Dialogs.cpp).
    void ShowAboutBox();
    /// The settings dialog; on OK every page's values are taken over, saved and applied.
    void OnSettings();
    /// The pages of the settings dialog, in tab order, showing settings.
    std::vector<std::unique_ptr<CSettingsPage>>
    MakeSettingsPages(const AppSettings& settings) const;
    void OnCheckForUpdate();
    // An open request of a later start (main thread, from the single-instance channel).
    void OnOpenRequest(const QString& path);
    void TrackKeyState(int key, bool down);
    // The 100 ms key-state timer (main thread).
    void PollKeyState();
    void ArmIdlePass();
    void OnOpenRecentFile(int index);
    void WaitForWorkers();

    QString m_currentVersion;
    std::unique_ptr<RecentFileList> m_recentFiles;
    std::unique_ptr<SingleInstanceChannel> m_channel;
    std::unique_ptr<CMyDocManager> m_docManager;
    std::unique_ptr<CMainFrame> m_mainFrame;
    QTranslator m_qtTranslator;
    QTimer m_keyStateTimer;
    QTimer m_idleTimer;
    bool m_shiftDown = false;
    bool m_ctrlDown = false;
    bool m_initialized = false;
    bool m_counted = false; // holds its own count in the worker counter

    static std::atomic<bool> s_fatalErrorShown;
};
