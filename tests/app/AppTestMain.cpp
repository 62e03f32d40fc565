// SPDX-License-Identifier: GPL-3.0-or-later
// Entry point of the application tests: the headless set-up of every test program (temporary
// home and XDG folders, offscreen, Fusion), with the application object itself as the program's
// QApplication, since the application is one. Defining main here keeps the common entry point
// of the test support library out of this program.
#include "CFolioscopeApp.h"
#include "TestSupport.h"

#include <QDir>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/folioscope-test-XXXXXX"));
    if (!home.isValid())
        return 1;
    const QString root = home.path();
    test::UseTemporaryHome(root);
    // Death tests run in a fresh copy of this program, so each starts with a fresh application.
    GTEST_FLAG_SET(death_test_style, "threadsafe");

    ::testing::InitGoogleTest(&argc, argv);
    CFolioscopeApp app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // Relative names in the tests are relative to a folder of the temporary home.
    QDir::setCurrent(root + QStringLiteral("/work"));
    return RUN_ALL_TESTS();
}
