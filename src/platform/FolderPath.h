// Folder paths as the program keeps them: ending in "/".
#pragma once

#include <QString>

// "/" appended when missing; an empty text gives "/".
inline QString withTrailingSlash(const QString& folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// As withTrailingSlash, but an empty text stays empty, so that a name after it is a relative path.
inline QString withTrailingSlashUnlessEmpty(const QString& folder)
{
    return folder.isEmpty() ? folder : withTrailingSlash(folder);
}
