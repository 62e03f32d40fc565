// SPDX-License-Identifier: GPL-3.0-or-later
// Language identifiers and their locales.
#include "LanguageIds.h"

namespace {

// Maps numeric language identifiers to Qt locales through one constant table, whose rows pair an
// identifier with the language, script and territory that together name a locale.
// LocaleOfLanguageId walks the rows from the top and builds a QLocale from the first one whose
// identifier equals the one asked for. The lookup keeps no state, so supporting a further
// identifier here takes a new row and no change to the function.
struct LanguageIdEntry
{
    // The low ten bits hold the primary language and the bits above them the sub-language: 2052 is
    // 2 * 1024 + 4 and 1028 is 1 * 1024 + 4, both Chinese. The low bits alone do not settle the
    // language, since 1050 (Croatian) and 3098 (Serbian) both have 26 there, so a row carries the
    // whole number.
    int id;
    QLocale::Language language;
    // Needed where language and territory are the same: 2074 and 3098 are both Serbian in Serbia
    // and differ in Latin and Cyrillic script.
    QLocale::Script script;
    // Tells apart rows alike in language and script, such as 1046 (Brazil) and 2070 (Portugal) for
    // Portuguese.
    QLocale::Territory territory;
};

// The identifiers of the languages a translation is likely to be made for: the primary
// language with its usual sub-language (the identifier's upper bits), plus the sub-languages
// that differ in script or in common use.
// clang-format off
constexpr LanguageIdEntry kLanguageIds[] = {
    {1025, QLocale::Arabic, QLocale::ArabicScript, QLocale::SaudiArabia},
    {1026, QLocale::Bulgarian, QLocale::CyrillicScript, QLocale::Bulgaria},
    {1027, QLocale::Catalan, QLocale::LatinScript, QLocale::Spain},
    {1028, QLocale::Chinese, QLocale::TraditionalHanScript, QLocale::Taiwan},
    {1029, QLocale::Czech, QLocale::LatinScript, QLocale::CzechRepublic},
    {1030, QLocale::Danish, QLocale::LatinScript, QLocale::Denmark},
    {1031, QLocale::German, QLocale::LatinScript, QLocale::Germany},
    {1032, QLocale::Greek, QLocale::GreekScript, QLocale::Greece},
    {1033, QLocale::English, QLocale::LatinScript, QLocale::UnitedStates},
    {1035, QLocale::Finnish, QLocale::LatinScript, QLocale::Finland},
    {1036, QLocale::French, QLocale::LatinScript, QLocale::France},
    {1037, QLocale::Hebrew, QLocale::HebrewScript, QLocale::Israel},
    {1038, QLocale::Hungarian, QLocale::LatinScript, QLocale::Hungary},
    {1039, QLocale::Icelandic, QLocale::LatinScript, QLocale::Iceland},
    {1040, QLocale::Italian, QLocale::LatinScript, QLocale::Italy},
    {1041, QLocale::Japanese, QLocale::JapaneseScript, QLocale::Japan},
    {1042, QLocale::Korean, QLocale::KoreanScript, QLocale::SouthKorea},
    {1043, QLocale::Dutch, QLocale::LatinScript, QLocale::Netherlands},
    {1044, QLocale::NorwegianBokmal, QLocale::LatinScript, QLocale::Norway},
    {1045, QLocale::Polish, QLocale::LatinScript, QLocale::Poland},
    {1046, QLocale::Portuguese, QLocale::LatinScript, QLocale::Brazil},
    {1048, QLocale::Romanian, QLocale::LatinScript, QLocale::Romania},
    {1049, QLocale::Russian, QLocale::CyrillicScript, QLocale::Russia},
    {1050, QLocale::Croatian, QLocale::LatinScript, QLocale::Croatia},
    {1051, QLocale::Slovak, QLocale::LatinScript, QLocale::Slovakia},
    {1052, QLocale::Albanian, QLocale::LatinScript, QLocale::Albania},
    {1053, QLocale::Swedish, QLocale::LatinScript, QLocale::Sweden},
    {1054, QLocale::Thai, QLocale::ThaiScript, QLocale::Thailand},
    {1055, QLocale::Turkish, QLocale::LatinScript, QLocale::Turkey},
    {1057, QLocale::Indonesian, QLocale::LatinScript, QLocale::Indonesia},
    {1058, QLocale::Ukrainian, QLocale::CyrillicScript, QLocale::Ukraine},
    {1059, QLocale::Belarusian, QLocale::CyrillicScript, QLocale::Belarus},
    {1060, QLocale::Slovenian, QLocale::LatinScript, QLocale::Slovenia},
    {1061, QLocale::Estonian, QLocale::LatinScript, QLocale::Estonia},
    {1062, QLocale::Latvian, QLocale::LatinScript, QLocale::Latvia},
    {1063, QLocale::Lithuanian, QLocale::LatinScript, QLocale::Lithuania},
    {1065, QLocale::Persian, QLocale::ArabicScript, QLocale::Iran},
    {1066, QLocale::Vietnamese, QLocale::LatinScript, QLocale::Vietnam},
    {1067, QLocale::Armenian, QLocale::ArmenianScript, QLocale::Armenia},
    {1071, QLocale::Macedonian, QLocale::CyrillicScript, QLocale::Macedonia},
    {1081, QLocale::Hindi, QLocale::DevanagariScript, QLocale::India},
    {1086, QLocale::Malay, QLocale::LatinScript, QLocale::Malaysia},
    {1087, QLocale::Kazakh, QLocale::CyrillicScript, QLocale::Kazakhstan},
    {2052, QLocale::Chinese, QLocale::SimplifiedHanScript, QLocale::China},
    {2057, QLocale::English, QLocale::LatinScript, QLocale::UnitedKingdom},
    {2070, QLocale::Portuguese, QLocale::LatinScript, QLocale::Portugal},
    {2074, QLocale::Serbian, QLocale::LatinScript, QLocale::Serbia},
    {3076, QLocale::Chinese, QLocale::TraditionalHanScript, QLocale::HongKong},
    {3082, QLocale::Spanish, QLocale::LatinScript, QLocale::Spain},
    {3098, QLocale::Serbian, QLocale::CyrillicScript, QLocale::Serbia},
    {4100, QLocale::Chinese, QLocale::SimplifiedHanScript, QLocale::Singapore},
};
// clang-format on

} // namespace

// The whole identifier must match; there is no falling back to the primary language. 3081 has the
// same low bits as 1033 but no row, so it gives none and not American English.
std::optional<QLocale> LocaleOfLanguageId(int id)
{
    for (const LanguageIdEntry& entry : kLanguageIds) {
        if (entry.id == id)
            return QLocale(entry.language, entry.script, entry.territory);
    }
    // None, and not a default-constructed QLocale, lets the caller tell an unknown identifier from
    // a locale that was found.
    return std::nullopt;
}
