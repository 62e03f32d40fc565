// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers of the application tests.
#include "AppTestSupport.h"

#include "AppSettings.h"
#include "CMainFrame.h"
#include "SettingsFile.h"
#include "TestSupport.h"

#include <QFile>

namespace test {

CFolioscopeApp& App()
{
    // The unchecked cast holds because the test program's main creates a CFolioscopeApp as its
    // QApplication. Before that object exists, instance() is null and must not be dereferenced
    // here.
    return *static_cast<CFolioscopeApp*>(QCoreApplication::instance());
}

void AppTest::SetUp()
{
    ASSERT_TRUE(m_folder.isValid());
    QFile::remove(SettingsFilePath());
    GetAppSettings() = AppSettings();
}

void AppTest::TearDown()
{
    // Declared before the shutdown, so that it is already watching if ExitInstance opens a dialog.
    ModalWatcher watcher;
    App().ExitInstance();
}

bool AppTest::Start(const QStringList& arguments)
{
    return App().InitInstance(QStringList{QStringLiteral("folioscope")} + arguments);
}

QString AppTest::CopyFixture(const QString& name, const QString& copyName) const
{
    const QString copy = m_folder.filePath(copyName);
    // QFile::copy does not overwrite, so a copy left under this name would make it fail.
    QFile::remove(copy);
    EXPECT_TRUE(QFile::copy(FixturePath(name), copy)) << name.toStdString();
    return copy;
}

int AppTest::FrameCount() const
{
    CMainFrame* frame = App().GetMainFrame();
    return frame ? static_cast<int>(frame->GetChildFrames().size()) : 0;
}

} // namespace test
