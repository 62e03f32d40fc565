// SPDX-License-Identifier: GPL-3.0-or-later
// What counts as a URL, a web or mail address, and a DjVu file beside the document.
#include "LinkTarget.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The part before the colon must begin with a letter and may go on with letters, digits, plus,
// minus or dot, so "svn+ssh" counts and "a_b" does not. One character alone is left to drive
// letters such as C:. The name "file" is ruled out in either case but compared whole, which is why
// "files:x" passes.
TEST(LinkTarget, ASchemeHasTwoCharactersOrMoreAndIsNotFile)
{
    const std::pair<const char*, bool> cases[] = {
        {"http://x", true},        {"svn+ssh://h/r", true},
        {"x-y.z:1", true},         {"ab:", true},
        {"a:b.djvu", false},       {"C:\\a.djvu", false},
        {"1ab:x", false},          {"a_b:x", false},
        {"file:///a.djvu", false}, {"FILE://a", false},
        {"files:x", true},         {"book.djvu", false},
        {"dir/x:y.djvu", false},   {"", false},
    };
    for (const auto& [text, url] : cases)
        EXPECT_EQ(IsUrl(QString::fromLatin1(text)), url) << text;
}

TEST(LinkTarget, OnlyValidWebAndMailAddressesAreWebAddresses)
{
    const std::pair<const char*, bool> cases[] = {
        {"http://example.org", true},
        {"HTTPS://example.org/a b", false},
        {"Ftp://h/f", true},
        {"mailto:a@b.org", true},
        {"news:x", false},
        {"file:///etc/passwd", false},
        {"//example.org", false},
        {"https://[::1", false},
    };
    for (const auto& [text, web] : cases)
        EXPECT_EQ(WebAddress(QString::fromLatin1(text)).has_value(), web) << text;
}

TEST(LinkTarget, DjVuFilesAreFoundBesideTheDocumentOrByTheirLocalPath)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("a b")));
    // A blank, a "#" and a mixed-case suffix in one name: the first two need encoding in a URL,
    // the last must still count as DjVu.
    const QString file = folder.filePath(QStringLiteral("a b/c#d.DjV"));
    ASSERT_TRUE(QFile::copy(test::FixturePath(QStringLiteral("photo.djvu")), file));
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("dir.djvu")));
    struct Case
    {
        std::string text;
        LinkTarget::Kind kind;
        const char* fragment;
    };
    // Slashes stay as they are while the "#" of the name becomes %23, so only the "#7" appended
    // below can start a fragment.
    const std::string url = "file://" + QUrl::toPercentEncoding(file, "/").toStdString();
    const Case cases[] = {
        {url + "#7", LinkTarget::Kind::DjVuFile, "#7"},   {url, LinkTarget::Kind::DjVuFile, ""},
        {"a b/c%23d.DjV", LinkTarget::Kind::Refused, ""}, // no decoding outside URLs
        {"a b/c#d.DjV", LinkTarget::Kind::Refused, ""},   // the first "#" ends the path
        {"dir.djvu", LinkTarget::Kind::Refused, ""},      // a folder is no file
    };
    for (const Case& c : cases) {
        // The folder is the place relative link texts start from.
        const LinkTarget target = ResolveLinkTarget(c.text, folder.path());
        EXPECT_EQ(target.kind, c.kind) << c.text;
        // Path and fragment are compared only for a file that was found; the empty fragment in the
        // refused rows is a mere filler.
        if (c.kind == LinkTarget::Kind::DjVuFile) {
            EXPECT_EQ(target.path, file) << c.text;
            EXPECT_EQ(target.fragment, QString::fromLatin1(c.fragment)) << c.text;
        }
    }
}

} // namespace
