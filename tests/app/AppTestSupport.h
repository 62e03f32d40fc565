// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers of the application tests: a started application per test.
#pragma once

#include "CFolioscopeApp.h"
#include "ModalWatcher.h"
#include "Notification.h"
#include "Observer.h"

#include <QTemporaryDir>
#include <cstdint>
#include <gtest/gtest.h>

namespace test {

/// The application object of the test program.
CFolioscopeApp& App();

/// Counts the application's notifications of one code while it lives.
struct NotificationCounter : Observer
{
    explicit NotificationCounter(std::uint32_t code) : code(code) { App().AddObserver(this); }
    ~NotificationCounter() override { App().RemoveObserver(this); }
    void OnNotification(Observable*, const Message* message) override
    {
        if (message->code == code)
            ++changes;
    }
    const std::uint32_t code;
    int changes = 0;
};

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
