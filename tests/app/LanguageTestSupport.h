// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers of the language tests: language modules made for a test, the English module.
#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace test {

/// One message of a language module: its context, key and translation.
struct ModuleMessage
{
    const char* context;
    QString key;
    QString translation;
};

/// What a made module declares; a field that is none is left out of the module.
struct ModuleInfo
{
    std::optional<QString> id = QStringLiteral("1033");
    std::optional<QString> version = QStringLiteral("0.5.r");
    std::optional<QString> name = QStringLiteral("English");
};

/// Writes folder/fileName (a .qm) from a translation source of info and messages with the
/// build's lrelease; false when lrelease failed.
bool MakeLanguageModule(const QString& folder, const QString& fileName, const ModuleInfo& info,
                        const std::vector<ModuleMessage>& messages = {});

/// The folder where the build puts the language modules made from translations/ (beside the
/// program), and the translation source of the English module.
QString BuiltLanguageModulesFolder();
QString EnglishTranslationSource();

} // namespace test
