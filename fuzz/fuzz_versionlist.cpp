// The version list versions.dat: any bytes as the download brings them, decoded and evaluated as the
// update check does for the running version; the entry found is turned into the texts it shows.
#include "FuzzSupport.h"
#include "update/VersionList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString list
        = Win1252::decode(QByteArrayView(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    for (const char* version : {"version 2.21c", "versie 2.21", ""}) {
        VersionEntry entry;
        const int code = EvaluateVersionList(list, QStringLiteral("Kalvento"), QString::fromLatin1(version), entry);
        fuzz::check(code == CodeNoUpdateNeeded || code == CodeUpdateAdvised || code == CodeProgramNotFound
                || code == CodeFileTooSmall || code == CodeNoServerReaction,
            "a known outcome");
        if (code == CodeNoUpdateNeeded || code == CodeUpdateAdvised) {
            fuzz::check(IsPlainFileName(entry.downloadName), "the download stays in its folder");
            (void)LatestVersionText(entry.latestDigits, entry.latestLetter);
        }
    }
    return 0;
}
