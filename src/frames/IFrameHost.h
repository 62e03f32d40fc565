// SPDX-License-Identifier: GPL-3.0-or-later
// What the main and child frames ask of the application object, which sits above them.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

class CDjVuDoc;
class CommandTarget;
class Observable;

/// An installed dictionary as the dictionary toolbar lists it.
struct DictionaryEntry
{
    QString path;
    QString title;
};

/// The installed dictionaries of one pair of languages.
struct LanguageGroup
{
    QString sourceTitle;
    QString targetTitle;
    std::vector<DictionaryEntry> dictionaries;
};

/// The application's services as the frames see them. The application object implements it and
/// outlives the frames; tests give the frames a stand-in. Main thread only.
class IFrameHost
{
public:
    virtual ~IFrameHost() = default;

    /// The application as the last target of the command chain.
    virtual CommandTarget* GetAppCommandTarget() = 0;
    /// The application object the frames observe (language, options, dictionaries).
    virtual Observable* GetAppObservable() = 0;
    /// Whether start-up has finished; the main frame records its placement only from then on.
    virtual bool IsInitialized() const = 0;
    /// Writes every setting, the document records of the run included.
    virtual void SaveAllSettings() = 0;
    /// Opens path without a history entry of the open path itself (or activates its window when
    /// it is open), lets its view follow link when not empty (asking for a history entry when
    /// addToHistory), puts it on the recent-file list when addToRecentFiles and returns the
    /// document; none when it cannot be opened (the user has been told why).
    virtual CDjVuDoc* OpenDocumentAt(const QString& path, const QString& link, bool addToHistory,
                                     bool addToRecentFiles = true) = 0;
    /// Opens a file through the application's standard open (dropped files).
    virtual void OpenDroppedFile(const QString& path) = 0;
    /// The recent-file list, most recent first (the File menu shows one item per entry).
    virtual QStringList GetRecentFiles() const = 0;
    /// The names of the interface languages, as the Language menu lists them (commands 32861 +
    /// index); the current one is the checked command.
    virtual QStringList GetLanguageNames() const { return {}; }
    /// The installed dictionaries by language group; none until dictionaries are installed.
    virtual std::vector<LanguageGroup> GetLanguageGroups() const { return {}; }
};
