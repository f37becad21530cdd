// What an alert session tells its user interface, recorded for tests.
#pragma once

#include "app/SessionUi.h"
#include "engine/AlertSink.h"

#include <QStringList>

namespace TestSupport {

class RecordingMemo final : public AlertSink
{
public:
    void clearAlerts() override { lines.clear(); }
    void appendAlertLine(const QString& text, quint32) override { lines << text; }
    void moveCaretToStart() override { }
    int alertLineCount() const override { return static_cast<int>(lines.size()); }
    QStringList lines;
};

class RecordingUi final : public SessionUi
{
public:
    void requestDataFile() override { ++dataFileRequests; }
    void showTimedNotice(const QString& text, int) override { notices << text; }
    void showError(const QString& text) override { errors << text; }
    void showInformation(const QString& text) override { informations << text; }
    void openEditWindow() override { ++editWindows; }
    int dataFileRequests = 0;
    int editWindows = 0;
    QStringList notices, errors, informations;
};

} // namespace TestSupport
