// SPDX-License-Identifier: GPL-3.0-or-later
// What the document model asks of the application object.
#pragma once

#include <QString>

class DocumentSettings;

/// Implemented by the application object; the document model calls it without knowing it.
class IApplication
{
public:
    virtual ~IApplication() = default;

    /// Fills a fresh settings record from the stored settings of the 32-digit document key.
    /// Called while the open-source registry lock is held.
    virtual bool LoadDocumentSettings(const QString& key, DocumentSettings* settings) = 0;
    /// Whether path is one of the installed dictionaries (compared as the whole path when
    /// compareFullPath, else by file name). The document model only needs to know whether
    /// there is such an entry.
    virtual bool FindInstalledDictionary(const QString& path, bool compareFullPath) = 0;
    /// Shows the fatal-error report (at most once per run). May be called on any thread, and
    /// never waits for the main thread.
    virtual void ReportFatalError() = 0;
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
