// The maker's addresses and contact details, kept in this one place. The compiled-in values come from the
// build (CMake options KALVENTO_MAKER_ADDRESS and KALVENTO_MAKER_MAIL); the setting "Update Address" points
// the program at another web host, for tests and packagers.
#pragma once

#include <QString>
#include <QStringList>

class SettingsStore;

namespace Maker {

inline constexpr const char* kAddressSetting = "Update Address";

// The compiled-in root address of the maker's web host, ending in "/".
QString defaultAddress();
// The root address of the maker's web host, ending in "/": the "Update Address" setting when it holds an
// acceptable address, else the compiled-in one. The version list, the installers, the mail form and the
// download page live below it.
QString address(const SettingsStore& store);
// Accepted roots: https, or plain http to a loopback host (127.0.0.1, ::1, localhost) for tests.
bool isAcceptableAddress(const QString& address);
// The host of address(): the update server that the reachability test pings.
QString host(const SettingsStore& store);

// Where remarks are mailed.
QString feedbackMail();
// Who the author lines of the about window name: the contact lines (without the first and last line).
QStringList contactLines();
// The program's notice line.
QString noticeLine();

} // namespace Maker
