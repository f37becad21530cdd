// What an alert session tells its user interface, recorded for tests.
#pragma once

#include "app/SessionUi.h"
#include "engine/AlertSink.h"

#include <QStringList>

namespace TestSupport {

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
