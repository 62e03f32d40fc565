// SPDX-License-Identifier: GPL-3.0-or-later
// The document of one document window.
#include "CDjVuDoc.h"

#include "DjVuSource.h"
#include "DocumentFile.h"
#include "IApplication.h"
#include "StringIds.h"
#include "StringTable.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>

namespace {

void ShowOpenFailure(const QString& text)
{
    QMessageBox box(QMessageBox::Critical, LoadString(IDS_APP_TITLE), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    // The path may come from a document's link: shown as it is, never as rich text.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace

CDjVuDoc::CDjVuDoc() = default;

CDjVuDoc::~CDjVuDoc() = default;

bool CDjVuDoc::OnOpenDocument(const QString& path)
{
    m_source = {};
    const QString shownPath = QDir::toNativeSeparators(path);

    // A file that cannot be read (missing, not allowed, a folder, a named pipe, a device) is
    // reported with the reason before the library sees anything of it, even while a source of
    // the same path is still open; one that is read but is no document the library accepts
    // with string 256.
    OpenFailure failure;
    if (!DocumentFile::Open(path, &failure)) {
        ShowOpenFailure(OpenFailureText(shownPath, failure));
        return false;
    }
    DjVuSource* source = nullptr;
    try {
        source = DjVuSource::Open(path, &failure);
    } catch (...) {
        if (IApplication* application = GetApplication())
            application->ReportFatalError();
        return false;
    }
    if (!source) {
        ShowOpenFailure(OpenFailureText(shownPath, failure));
        return false;
    }
    m_source = RefPtr<DjVuSource>::Adopt(source);
    return true;
}

QString CDjVuDoc::GetTitle() const
{
    return QFileInfo(m_pathName).fileName();
}
