// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers shared by every test executable: where the test documents are, waiting for a
// condition while events are pumped.
#pragma once

#include <QString>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace test {

/// Full path of a generated test document, e.g. FixturePath("book.djvu").
QString FixturePath(const QString& name);

/// Full path of a real document of DjVuLibre's Debian package (djvulibre-book-en.djvu, ...),
/// or an empty string when the package is not installed; tests skip themselves then.
QString RealDocumentPath(const QString& name);

/// The temporary folder that stands in for the user's home during this test run.
QString TemporaryHome();

/// Lets root stand in for the user's home: makes its settings, data, cache, runtime (0700),
/// work and shared-data folders, points HOME and the XDG variables at them (the shared-data
/// folder first among the system's data folders) and chooses the offscreen platform unless
/// another is set. The entry points call it before the application object exists.
void UseTemporaryHome(const QString& root);

/// Whether the tests run as the super-user, who passes every permission check and may raise
/// priorities again.
bool IsSuperUser();

/// Runs the disabled test name ("Suite.DISABLED_Case") of this program in a child process, with
/// the variables of environment added to this process's (pairs of name and value), and passes
/// when it ran and passed.
::testing::AssertionResult
RunChildTest(const QString& name, const std::vector<std::pair<QString, QString>>& environment = {});

/// RunChildTest as user 65534 when the tests run as the super-user, so that permission and
/// priority checks hold as for an ordinary user, and as the tests' own user otherwise. The
/// child makes its own temporary home.
::testing::AssertionResult RunAsOrdinaryUser(const QString& name);

/// A name for a parameterised test made of a document's name: every character but letters and
/// digits becomes "_" ("book-indirect/index.djvu" gives "book_indirect_index_djvu").
std::string ParamName(std::string name);

/// Processes events until condition() holds or the timeout passes; returns condition().
bool WaitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds timeout = std::chrono::seconds(10));

} // namespace test
