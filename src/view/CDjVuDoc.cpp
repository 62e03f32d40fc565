// SPDX-License-Identifier: GPL-3.0-or-later
// The document of one document window.
#include "CDjVuDoc.h"

#include "CommandIds.h"
#include "DjVuSource.h"
#include "IApplication.h"
#include "StringIds.h"
#include "StringTable.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>

namespace {

void ShowOpenFailure(const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, LoadString(IDS_APP_TITLE), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

} // namespace

CDjVuDoc::CDjVuDoc() = default;

CDjVuDoc::~CDjVuDoc() = default;

bool CDjVuDoc::OnOpenDocument(const QString& path)
{
    m_source = {};
    const QString shownPath = QDir::toNativeSeparators(path);

    // A file that cannot be read is reported as such, before the library sees it.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowOpenFailure(LoadString(IDS_CANNOT_OPEN) + shownPath);
        return false;
    }
    file.close();

    DjVuSource* source = nullptr;
    try {
        source = DjVuSource::Open(path);
    } catch (...) {
        if (IApplication* application = GetApplication())
            application->ReportFatalError();
        return false;
    }
    if (!source) {
        ShowOpenFailure(LoadString(IDS_CANNOT_OPEN) + shownPath + LoadString(IDS_NOT_DJVU));
        return false;
    }
    m_source = RefPtr<DjVuSource>::Adopt(source);
    return true;
}

QString CDjVuDoc::GetTitle() const
{
    return QFileInfo(m_pathName).fileName();
}

bool CDjVuDoc::OnCommand(int id)
{
    if (id != ID_INSTALL_DICTIONARY || !m_source)
        return false;
    // The application asks where to and installs; nothing happens for an installed dictionary.
    if (IApplication* application = GetApplication())
        application->InstallDictionaryFrom(m_source.get());
    return true;
}

bool CDjVuDoc::OnUpdateCommand(int id, CommandState& state)
{
    if (id != ID_INSTALL_DICTIONARY || !m_source)
        return false;
    const DictionaryMetadata* info = m_source->GetDictionaryInfo();
    state.enabled = info->IsDictionary() && !info->installedDictionary;
    return true;
}
