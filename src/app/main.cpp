// SPDX-License-Identifier: GPL-3.0-or-later
// Entry point of the viewer.
#include "DjVuLibrary.h"
#include "DjVuSource.h"
#include "RefCount.h"
#include "StringTable.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // After Qt has set the process locale and before any thread of ours starts: creating the
    // library's context sets the numeric locale to "C" for the whole process.
    DjVuLibrary::Initialize();

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Folioscope"));
    auto* label = new QLabel;
    label->setAlignment(Qt::AlignCenter);
    window.setCentralWidget(label);
    window.resize(700, 500);

    RefPtr<DjVuSource> source;
    const QString path = QApplication::arguments().value(1);
    if (!path.isEmpty()) {
        source = RefPtr<DjVuSource>::Adopt(DjVuSource::Open(path));
        if (source) {
            label->setText(
                QStringLiteral("%1\n%2").arg(source->GetFileName()).arg(source->GetPageCount()));
        } else {
            QMessageBox::warning(nullptr, QStringLiteral("Folioscope"),
                                 LoadString(253) + path + LoadString(256));
        }
    }
    window.show();
    const int result = QApplication::exec();
    source = RefPtr<DjVuSource>();
    DjVuLibrary::Shutdown();
    return result;
}
