// SPDX-License-Identifier: GPL-3.0-or-later
// What the version file of the project's web server says about this program.
#include "UpdateCheck.h"

#include "StringIds.h"
#include "StringTable.h"

namespace {

constexpr qsizetype kLongestVersionText = 15;
constexpr char kAddressVariable[] = "FOLIOSCOPE_UPDATE_URL";

} // namespace

UpdateOutcome JudgeVersionFile(const QByteArray& bytes, const QByteArray& currentVersion)
{
    // A shorter answer is taken whole; NUL and white space are dealt with inside this cut, so
    // nothing beyond the limit affects the verdict.
    QByteArray text = bytes.left(kVersionFileLimit);
    const qsizetype nul = text.indexOf('\0');
    if (nul >= 0)
        text.truncate(nul);
    text = text.trimmed();
    // Equality comes before the shape tests, so a currentVersion longer than kLongestVersionText
    // still ends as NoUpdate.
    if (text == currentVersion)
        return UpdateOutcome::NoUpdate;
    if (text.size() > kLongestVersionText || text.contains('<'))
        return UpdateOutcome::NotAVersionFile;
    // Versions are not ordered: with currentVersion "2.1", a file holding "2.0" ends here too.
    return UpdateOutcome::UpdateAvailable;
}

QString VersionFileAddress()
{
    // Being set is what counts: a variable set to nothing yields an empty address, not the string.
    if (qEnvironmentVariableIsSet(kAddressVariable))
        return qEnvironmentVariable(kAddressVariable);
    return LoadString(IDS_VERSION_FILE_ADDRESS);
}
