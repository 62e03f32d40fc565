// SPDX-License-Identifier: GPL-3.0-or-later
// Entry point of every test executable: runs headless with a temporary home, temporary XDG
// folders (a 0700 runtime folder among them) and the Fusion style, so that no test touches the
// user's own settings or files and pixel checks repeat.
#include "TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/folioscope-test-XXXXXX"));
    if (!home.isValid())
        return 1;
    test::UseTemporaryHome(home.path());

    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    return RUN_ALL_TESTS();
}
