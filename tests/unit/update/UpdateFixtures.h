// Version lists and a stand-in installer for the update tests.
#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QString>

namespace UpdateFixtures {

inline QByteArray sha256Hex(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// The program's line without its line end.
inline QByteArray programLine(
    const QByteArray& downloadName, const QByteArray& letter, int size, const QByteArray& digest = "0")
{
    return "Kalvento," + downloadName + "," + letter + "," + QByteArray::number(size) + "," + digest
        + ",Nieuwe versie,New version";
}

// A list of three products with the program's line in the middle.
inline QByteArray listWith(const QByteArray& line)
{
    return "Agenda,agenda105.exe,b,120,0,Nederlands,English\r\n" + line + "\r\nNotes,notes300.exe,a,80,0,nl,en\r\n";
}

// A shell script that writes its arguments, one a line, to `argsFile`; longer than two units of 1,024 bytes.
inline QByteArray standInInstaller(const QString& argsFile)
{
    QByteArray script = "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + argsFile.toUtf8() + "'\n";
    for (int i = 0; i < 40; ++i)
        script += "# " + QByteArray(76, 'x') + "\n";
    return script;
}

} // namespace UpdateFixtures
