// SPDX-License-Identifier: GPL-3.0-or-later
// The rules of the main frame's boxes and status panes.
#include "FrameRules.h"

#include "CommandIds.h"
#include "DisplaySettings.h"
#include "FormatNumber.h"
#include "StringIds.h"
#include "StringTable.h"
#include "TextFormat.h"

#include <QRegularExpression>
#include <cmath>

namespace {

// The names of the fitted zooms are strings in the order of their zoom types.
static_assert(IDS_ZOOM_FIT_HEIGHT - IDS_ZOOM_FIT_WIDTH == ZoomFitWidth - ZoomFitHeight &&
              IDS_ZOOM_FIT_PAGE - IDS_ZOOM_FIT_WIDTH == ZoomFitWidth - ZoomFitPage &&
              IDS_ZOOM_ACTUAL_SIZE - IDS_ZOOM_FIT_WIDTH == ZoomFitWidth - ZoomActualSize &&
              IDS_ZOOM_STRETCH - IDS_ZOOM_FIT_WIDTH == ZoomFitWidth - ZoomStretch);

} // namespace

std::optional<int> ReadLeadingInt(const QString& text)
{
    qsizetype i = 0;
    // Only ASCII white space is skipped: isSpace() alone would also accept characters such as the
    // no-break space.
    while (i < text.size() && text[i].isSpace() && text[i].unicode() < 0x80)
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    // Remembers where the digits begin, so that an empty text or a lone sign gives none instead of
    // 0.
    const qsizetype digits = i;
    long long value = 0;
    while (i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9')) {
        // Capping at 2^32 on each step keeps a long run of digits from overflowing, yet stays
        // outside the int range so that the clamp below still saturates: "99999999999" becomes
        // 4294967296 here and 2147483647 at the end.
        value = std::min<long long>(value * 10 + (text[i].unicode() - '0'), 1LL << 32);
        ++i;
    }
    if (i == digits)
        return std::nullopt;
    value = negative ? -value : value;
    return static_cast<int>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

std::optional<int> FindPageForBoxText(const QString& text, const std::vector<QString>& pageNames)
{
    const int count = static_cast<int>(pageNames.size());
    const std::optional<int> number = ReadLeadingInt(text);
    // A number without a leading "0" settles the matter here: "12" in a document of 10 pages gives
    // none, even if a page name begins with "12".
    if (!text.startsWith(QLatin1Char('0')) && number) {
        if (*number >= 1 && *number <= count)
            return *number - 1;
        return std::nullopt;
    }
    QString stripped;
    const bool hashed = text.startsWith(QLatin1Char('#'));
    if (hashed) {
        stripped = text;
        // Every leading "#" goes, so "##5" also finds a page named "5"; the text as typed is still
        // compared, for names that begin with "#" themselves.
        while (stripped.startsWith(QLatin1Char('#')))
            stripped.remove(0, 1);
    }
    for (int page = 0; page < count; ++page) {
        const QString& name = pageNames[static_cast<size_t>(page)];
        // The first match in page order wins when several names share the beginning.
        if (name.startsWith(text) || (hashed && name.startsWith(stripped)))
            return page;
    }
    // Only texts that begin with "0" still have a number here: "007" gives index 6 when no page
    // name begins with "007".
    if (number && *number >= 1 && *number <= count)
        return *number - 1;
    return std::nullopt;
}

QString ZoomTypeName(int zoomType)
{
    if (zoomType == ZoomCustom || !IsValidZoomType(zoomType))
        return {};
    // The string numbers count up while the zoom types count down from ZoomFitWidth, hence the
    // reversed difference; the static_assert above keeps the two in step.
    return LoadString(IDS_ZOOM_FIT_WIDTH + (ZoomFitWidth - zoomType));
}

std::optional<ZoomRequest> ParseZoomBoxText(const QString& text, const QLocale& locale)
{
    for (int type = ZoomFitWidth; type >= ZoomStretch; --type) {
        // The whole text must equal the name, case included, in the language the strings are
        // loaded in.
        if (text == ZoomTypeName(type))
            return ZoomRequest{type, 100.0};
    }
    // The box shows numbers as FormatNumber writes them for the user; zooms need no grouping,
    // so the locale's decimal sign is the one difference from the C form, which is read too.
    QString number = text;
    if (locale.decimalPoint() != QStringLiteral("."))
        number.replace(locale.decimalPoint(), QStringLiteral("."));
    const std::optional<double> value = ParseStoredNumber(number.toStdString());
    // Infinity and NaN name no zoom, so a returned percentage is finite.
    if (!value || !std::isfinite(*value))
        return std::nullopt;
    return ZoomRequest{ZoomCustom, *value};
}

QStringList ZoomBoxItems()
{
    QStringList items{QStringLiteral("50%"), QStringLiteral("75%"), QStringLiteral("100%"),
                      QStringLiteral("200%"), QStringLiteral("400%")};
    // The same range of types as in ParseZoomBoxText, so each name offered here is recognised when
    // it is chosen.
    for (int type = ZoomFitWidth; type >= ZoomStretch; --type)
        items.append(ZoomTypeName(type));
    return items;
}

QString PageNamePaneText(const QString& pageName)
{
    QString name = pageName;
    name.remove(QStringLiteral(".djvu"));
    // "book_0012.djvu" ends as "book", while "_0012.djvu" keeps its underscore, as cutting at
    // index 0 would leave nothing to show.
    const qsizetype underscore = name.lastIndexOf(QLatin1Char('_'));
    if (underscore > 0)
        name.truncate(underscore);
    if (name.isEmpty())
        return {};
    return QStringLiteral("  ") + name + QStringLiteral("  ");
}

QString PageNumberPaneText(int page, int pageCount)
{
    return FormatText(LoadString(ID_INDICATOR_PAGE),
                      {QString::number(page + 1), QString::number(pageCount)});
}

QString PageSizePaneText(int width, int height, int dpi, int rotation, int units)
{
    // An odd number of quarter turns swaps the sides; the test against 0 also holds for negative
    // turns, whose remainder is -1.
    if (rotation % 2 != 0)
        std::swap(width, height);
    // Units per inch, indexed by the units setting.
    static constexpr double kFactors[] = {2.54, 25.4, 1.0};
    // An unknown setting falls back to centimetres, and the checked index serves both the factor
    // and the abbreviation.
    const int unit = units >= 0 && units <= 2 ? units : 0;
    const double factor = kFactors[unit];
    auto dimension = [&](int pixels) {
        // Without a usable resolution the pane shows zero, which avoids the division by dpi.
        if (dpi <= 0)
            return FormatNumber(0.0);
        // Scaling by 100 around the rounding keeps two decimals: 2550 pixels at 300 dpi in
        // centimetres give 2159, then 21.59.
        return FormatNumber(std::round(pixels * factor * 100.0 / dpi) / 100.0);
    };
    const QStringList abbreviations = LoadString(IDS_UNIT_ABBREVIATIONS).split(QLatin1Char(','));
    // value() gives an empty abbreviation if the string lists fewer than three, where operator[]
    // would need a valid index.
    return FormatText(LoadString(ID_INDICATOR_SIZE),
                      {dimension(width), dimension(height), abbreviations.value(unit)});
}

QString DisplayModePaneText(int displayMode)
{
    switch (displayMode) {
    case BlackAndWhite:
        return LoadString(IDS_MODE_BLACK_AND_WHITE);
    case Background:
        return LoadString(IDS_MODE_BACKGROUND);
    case Foreground:
        return LoadString(IDS_MODE_FOREGROUND);
    default:
        return {};
    }
}

bool HasActiveAdjustments(const DisplaySettings& settings)
{
    // Inversion counts by itself, but the three values count only while adjust is on; 0, 0 and 1.0
    // are their neutral values.
    return settings.invert ||
           (settings.adjust &&
            (settings.brightness != 0 || settings.contrast != 0 || settings.gamma != 1.0));
}

QString AdjustmentsTooltip(const DisplaySettings& settings)
{
    QStringList parts;
    // Inversion adds no part, so the tooltip is empty when it is the only active adjustment.
    if (settings.adjust) {
        // "%+d", "%+d" and "%1.1f": the numbers are made here, the texts only place them.
        if (settings.brightness != 0)
            parts.append(
                ReplaceConversion(LoadString(IDS_BRIGHTNESS), SignedNumber(settings.brightness)));
        if (settings.contrast != 0)
            parts.append(
                ReplaceConversion(LoadString(IDS_CONTRAST), SignedNumber(settings.contrast)));
        if (settings.gamma != 1.0)
            parts.append(
                ReplaceConversion(LoadString(IDS_GAMMA), QString::number(settings.gamma, 'f', 1)));
    }
    return parts.join(QStringLiteral(", "));
}

QString FirstWord(const QString& text)
{
    for (const QString& part :
         text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        qsizetype start = 0;
        qsizetype end = part.size();
        // Only the ends are trimmed, so "(don't)," gives "don't". A part made of punctuation alone
        // shrinks to nothing, and the search goes on with the next one.
        while (start < end && part[start].isPunct())
            ++start;
        while (end > start && part[end - 1].isPunct())
            --end;
        if (start < end)
            return part.mid(start, end - start);
    }
    return {};
}
