// SPDX-License-Identifier: GPL-3.0-or-later
// The application object: start-up, the open requests of the whole program, shutdown.
#pragma once

#include "Commands.h"
#include "DictionaryList.h"
#include "IApplication.h"
#include "IFrameHost.h"
#include "LanguageModule.h"
#include "Observer.h"

#include <QApplication>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QTranslator>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

class CDjVuDoc;
class CMainFrame;
class DjVuSource;
class CSettingsPage;
struct AppSettings;
class CMyDocManager;
class RecentFileList;
class SettingsAutoSave;
class SettingsStore;
class SingleInstanceChannel;

/// The application: brings the program up in a fixed order, hands documents to a running
/// program or takes them from later starts, carries out the application's commands, reports
/// Shift and Ctrl changes to its observers, raises the fatal-error report, and at shutdown saves
/// the settings and waits for every worker thread. Knows the installed dictionaries, installs
/// and uninstalls them. Main thread, except ReportFatalError and the NOTE_SOURCE_GONE it hears.
class CFolioscopeApp : public QApplication,
                       public CommandTarget,
                       public Observable,
                       public Observer,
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
    /// addToHistory; the recent-file list gets it when addToRecentFiles. Links into other
    /// documents, history navigation and dictionary look-ups use it.
    CDjVuDoc* OpenDocumentAt(const QString& path, const QString& link, bool addToHistory,
                             bool addToRecentFiles = true) override;
    /// The open document of path (which may be quoted or a link), or none.
    CDjVuDoc* FindOpenDocument(const QString& path) const;

    CMainFrame* GetMainFrame() const { return m_mainFrame.get(); }
    CMyDocManager* GetDocManager() const { return m_docManager.get(); }
    RecentFileList& GetRecentFileList() const { return *m_recentFiles; }
    /// The version text of this program (string 262).
    const QString& GetCurrentVersion() const { return m_currentVersion; }

    // The installed dictionaries (CFolioscopeApp_Dictionaries.cpp).
    /// Finds the dictionaries of every dictionary folder, forgetting those known before
    /// (start-up).
    void ScanDictionaries();
    /// Forgets the dictionaries and finds them again; the open documents learn whether they are
    /// installed and the observers hear NOTE_DICTIONARIES_CHANGED.
    void RescanDictionaries();
    /// Copies source's document into the folder of choice (0 the user's, 1 all users', 2
    /// "dict-location"; −1 where the dictionary of the same name is installed), opens the copy
    /// and, without keepSourceFile, moves the source's file to the trash once the source is
    /// gone. A document open from the target is closed first. false when it could not.
    bool InstallDictionary(DjVuSource* source, int choice, bool keepSourceFile);
    /// Closes a document open from the dictionary's file, moves the file to the trash and
    /// forgets the dictionary. false when the file could not be moved.
    bool UninstallDictionary(const InstalledDictionary& dictionary);
    /// Chooses the dictionaries' display names for the interface language.
    void UpdateDictionaryNames();
    const DictionaryList& GetDictionaryList() const { return m_dictionaries; }
    /// How long installing and uninstalling wait for a closed document's source to go.
    void SetSourceGoneTimeout(std::chrono::milliseconds timeout) { m_sourceGoneTimeout = timeout; }

    // Interface languages (CFolioscopeApp_Languages.cpp).
    /// Lists the built-in language and the language modules of the module folders (start-up).
    void FindLanguageModules();
    /// Switches the interface to entry index of the language list; an index outside it does
    /// nothing. Stores the entry's identifier as "language" even when it is the current one.
    void SetLanguage(int index);
    /// Switches to the stored "language" (entry 0 when it is not installed) or, when none is
    /// stored, to the language that suits the desktop's locale (English when none does).
    void SelectSavedLanguage();
    const std::vector<LanguageEntry>& GetLanguages() const { return m_languages; }
    int GetCurrentLanguage() const { return m_currentLanguage; }
    /// Whether a module's language is in use (not the built-in one).
    bool IsModuleLanguage() const { return m_moduleLanguage; }
    /// Where FindLanguageModules looks, in order; empty (the default) for the program's own
    /// folder and then the installed translations folder.
    void SetLanguageModuleFolders(const QStringList& folders) { m_languageFolders = folders; }

    /// Makes this program the desktop's program for DjVu documents, for the current user;
    /// false when any file could not be written (the writes before it stay).
    bool RegisterFileAssociations() const;

    // IApplication (the document source layer's view of the application).
    bool LoadDocumentSettings(const QString& key, DocumentSettings* settings) override;
    const InstalledDictionary* FindInstalledDictionary(const QString& path,
                                                       bool compareFullPath) override;
    /// The fatal-error report: shown at most once per run, on the main thread whichever thread
    /// calls; OK ends the process at once with exit code 1, Cancel goes on. Any thread: another
    /// thread's report is queued, and that thread does not wait for it.
    void ReportFatalError() override;
    void InstallDictionaryFrom(DjVuSource* source) override;

    /// NOTE_SOURCE_GONE of a source the application waits for or whose file goes to the trash.
    /// On the thread that released the source last.
    void OnNotification(Observable* source, const Message* message) override;
    bool SaveDocumentSettings(const QString& key, const DocumentSettings& settings) override;

    // IFrameHost (the frames' view of the application).
    CommandTarget* GetAppCommandTarget() override { return this; }
    Observable* GetAppObservable() override { return this; }
    bool IsInitialized() const override { return m_initialized; }
    /// Writes every setting that changed, waiting until it is in the file.
    void SaveAllSettings() override;
    /// Whether the save that follows a change is still due.
    bool IsSaveDue() const;
    void OpenDroppedFile(const QString& path) override;
    QStringList GetRecentFiles() const override;
    std::vector<LanguageGroup> GetLanguageGroups() const override
    {
        return m_dictionaries.GetGroups();
    }
    QStringList GetLanguageNames() const override;

    bool OnCommand(int id) override;
    bool OnUpdateCommand(int id, CommandState& state) override;

protected:
    // Every event of the program passes here on the main thread: key events feed the Shift and
    // Ctrl tracking, input and posted events arm the idle pass.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowFatalErrorBox();
    /// The window the application's dialogs and boxes belong to: the main frame's, which is
    /// its full-screen window while that shows; none without a main frame.
    QWidget* DialogParent() const;

    // The application's dialogs (CFolioscopeApp_Dialogs.cpp).
    void ShowAboutBox();
    /// The settings dialog; on OK every page's values are taken over, saved and applied.
    void OnSettings();
    /// The pages of the settings dialog, in tab order, showing settings.
    std::vector<std::unique_ptr<CSettingsPage>> MakeSettingsPages(const AppSettings& settings);
    void OnCheckForUpdate();
    QStringList LanguageModuleFolders() const;
    /// Loads Qt's own translation (message-box buttons, standard dialogs) of languageId.
    void LoadQtTranslation(int languageId, const QString& moduleFolder);
    // An open request of a later start (main thread, from the single-instance channel).
    void OnOpenRequest(const QString& path);
    void TrackKeyState(int key, bool down);
    void TrackModifiers(Qt::KeyboardModifiers modifiers);
    // Reads the modifier state from the display: when a window of ours is activated and the
    // application becomes active (main thread).
    void PollKeyState();
    void ArmIdlePass();
    void OnOpenRecentFile(int index);
    void WaitForWorkers();
    /// Closes the document open from path, if any, deleting its window at once, and waits until
    /// its source is gone; false when it is still there after the time-out.
    bool CloseDocumentAndAwaitSource(const QString& path);
    /// Closes the window of document (as its close button does).
    void CloseDocument(CDjVuDoc* document);
    /// The debounced save: starts writing what changed without waiting for it; false when the
    /// last such save is still being written.
    bool SaveChangedSettings();

    QString m_currentVersion;
    // The store of the run (it remembers what it read and wrote, so that saving writes only
    // what this program changed): from start-up to shutdown.
    std::unique_ptr<SettingsStore> m_store;
    // Saves what changed shortly after a change, from start-up to shutdown.
    std::unique_ptr<SettingsAutoSave> m_autoSave;
    std::unique_ptr<RecentFileList> m_recentFiles;
    std::unique_ptr<SingleInstanceChannel> m_channel;
    std::unique_ptr<CMyDocManager> m_docManager;
    std::unique_ptr<CMainFrame> m_mainFrame;
    QTranslator m_qtTranslator;
    std::vector<LanguageEntry> m_languages;
    int m_currentLanguage = 0;
    bool m_moduleLanguage = false;
    QStringList m_languageFolders;
    QTimer m_idleTimer;
    bool m_shiftDown = false;
    bool m_ctrlDown = false;
    bool m_initialized = false;
    bool m_counted = false; // holds its own count in the worker counter

    DictionaryList m_dictionaries;
    std::chrono::milliseconds m_sourceGoneTimeout{10000};
    // Sources the main thread waits for and sources whose file goes to the trash when they are
    // gone, under m_sourceGoneLock (NOTE_SOURCE_GONE comes on any thread).
    std::mutex m_sourceGoneLock;
    std::condition_variable m_sourceGoneSignal;
    std::set<const Observable*> m_awaitedSources;
    std::map<const Observable*, QString> m_trashedSources;

    static std::atomic<bool> s_fatalErrorShown;
};
