// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLine.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

/// Runs in a folder of its own holding "-dash.djvu", "q\"uo\"te.djvu" and "book.djvu".
class CommandLine : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Without the folder no case below could mean anything, so the fixture stops here.
        ASSERT_TRUE(m_folder.isValid());
        m_previous = QDir::currentPath();
        // The tests use bare names such as "book.djvu", and whether such a file exists decides the
        // result, so the working folder itself has to be the prepared one.
        QDir::setCurrent(m_folder.path());
        for (const char* name : {"-dash.djvu", "q\"uo\"te.djvu", "book.djvu"}) {
            QFile file(QString::fromUtf8(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
    }
    // The working folder belongs to the whole process, so it is left before m_folder goes with the
    // fixture.
    void TearDown() override { QDir::setCurrent(m_previous); }
    QString Path(const QString& name) const { return m_folder.filePath(name); }

private:
    QTemporaryDir m_folder;
    QString m_previous;
};

TEST_F(CommandLine, ArgumentsThatNameExistingFilesAreFilesAndTwoDashesEndTheOptions)
{
    // "-dash.djvu" and "-missing.djvu" look alike; only the first exists, so only it is a file
    // without a preceding "--".
    const struct
    {
        QStringList arguments;
        QString file;
    } cases[] = {
        {{}, {}},
        {{"book.djvu"}, "book.djvu"},
        {{"-dash.djvu"}, "-dash.djvu"},
        {{"-missing.djvu"}, {}},
        {{"-style", "book.djvu"}, "book.djvu"},
        {{"--", "-missing.djvu"}, "-missing.djvu"},
        {{"--", "--"}, "--"},
        {{"\"book.djvu\"", "other.djvu"}, "\"book.djvu\""},
    };
    // The program's name comes first, as in a real argument list, so the empty case still passes
    // one element.
    for (const auto& c : cases)
        EXPECT_EQ(CommandLineFile(QStringList{"folioscope"} + c.arguments), c.file)
            << c.arguments.join(' ').toStdString();
}

TEST_F(CommandLine, HandsOverAbsoluteNamesTheCommandCanCarry)
{
    const auto open = [](const QString& path) {
        return QStringLiteral("[open(\"%1\")]").arg(path);
    };
    // A name need not exist to become absolute: "book.djvu#3" keeps its suffix behind the folder.
    // Quotes around a name are dropped when no file is called that.
    const struct
    {
        QString file;
        std::optional<QString> command;
    } cases[] = {
        {"book.djvu", open(Path("book.djvu"))},
        {"\"book.djvu\"", open(Path("book.djvu"))},
        {"book.djvu#3", open(Path("book.djvu#3"))},
        {"book.djvu?x=1", open(Path("book.djvu?x=1"))},
        {"-dash.djvu", open(Path("-dash.djvu"))},
        {"/elsewhere/a.djvu", open("/elsewhere/a.djvu")},
        // An existing file is not stripped of its quotes, and no command can carry them.
        {"q\"uo\"te.djvu", std::nullopt},
        {QString(600, 'n'), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HandOverCommand(c.file), c.command) << c.file.toStdString();
}

} // namespace
