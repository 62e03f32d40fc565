// SPDX-License-Identifier: GPL-3.0-or-later
// The fixture of the store tests: a settings file of each test's own.
#pragma once

#include "SettingsFile.h"

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace test {

/// Every test gets a store file of its own, in a temporary folder.
class StoreFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_path = m_dir.filePath(QStringLiteral("Brannock/Folioscope.conf"));
        SetSettingsFilePath(m_path);
    }
    void TearDown() override { SetSettingsFilePath(QString()); }

    QTemporaryDir m_dir;
    QString m_path;
};

} // namespace test
