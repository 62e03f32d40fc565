// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers of the application tests: a started application per test.
#pragma once

#include "CFolioscopeApp.h"
#include "ModalWatcher.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace test {

/// The application object of the test program.
CFolioscopeApp& App();

/// A test with a fresh settings file and settings record, and a folder of its own for copies
/// of the test documents; the application is shut down after each test.
class AppTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// Starts the application with the command-line arguments after the program's name.
    bool Start(const QStringList& arguments = {});
    /// Copies the generated test document name into the test's folder as copyName.
    QString CopyFixture(const QString& name, const QString& copyName) const;
    QString Folder() const { return m_folder.path(); }
    /// The number of open document windows.
    int FrameCount() const;

private:
    QTemporaryDir m_folder;
};

} // namespace test
