// SPDX-License-Identifier: GPL-3.0-or-later
// What the document model asks of the application object.
#pragma once

#include "DictionaryMetadata.h"

#include <QString>

class DjVuSource;
class DocumentSettings;

/// Implemented by the application object; the document model and the document's commands call
/// it without knowing it.
class IApplication
{
public:
    virtual ~IApplication() = default;

    /// Fills a fresh settings record from the stored settings of the 32-digit document key.
    /// Called while the open-source registry lock is held.
    virtual bool LoadDocumentSettings(const QString& key, DocumentSettings* settings) = 0;
    /// The installed dictionary of path's file name, or none; with compareFullPath only when it
    /// is installed from path itself. The document model only asks whether there is one.
    virtual const InstalledDictionary* FindInstalledDictionary(const QString& path,
                                                               bool compareFullPath) = 0;
    /// Shows the fatal-error report (at most once per run). May be called on any thread, and
    /// never waits for the main thread.
    virtual void ReportFatalError() = 0;
    /// The document command that installs source's document as a dictionary: asks where to,
    /// installs it and closes the document when its installed copy lives elsewhere. Main thread.
    virtual void InstallDictionaryFrom(DjVuSource* source) { (void)source; }
    /// Writes the settings of the document key to the store at once (only that record);
    /// returns whether it was written. The application keeps them otherwise until it saves.
    virtual bool SaveDocumentSettings(const QString& key, const DocumentSettings& settings)
    {
        (void)key;
        (void)settings;
        return false;
    }
};

/// Sets the application interface (once, by the application object; none to clear it).
void SetApplication(IApplication* application);
/// The application interface, or none.
IApplication* GetApplication();
