// The CSS3 colour names that calendars write in COLOR, and the Windows colour values they stand for.
#pragma once

#include <QString>
#include <optional>

namespace CssColours {

// The name nearest to a Windows colour value (red in the low byte).
QString nearestName(quint32 colour);
// The Windows colour value of a name, either letter case; none for a name CSS3 does not have.
std::optional<quint32> valueOf(const QString& name);

} // namespace CssColours
