// SPDX-License-Identifier: GPL-3.0-or-later
// Language identifiers, the numbers that name languages in stored settings, language modules
// and dictionaries (1033 English, 2052 Chinese (PRC), 1028 Chinese (Taiwan), 1049 Russian, ...).
#pragma once

#include <QLocale>
#include <optional>

constexpr int kLanguageEnglish = 1033;
constexpr int kLanguageChineseSimplified = 2052;

/// The locale a language identifier names; none for an identifier this table does not know.
std::optional<QLocale> LocaleOfLanguageId(int id);
