// Which events of which alerts fall due in the window from days after to each row's days ahead.
#pragma once

#include "model/AlertList.h"
#include "model/DateText.h"

#include <QByteArrayView>
#include <QDate>
#include <QDateTime>

class DueEventSink
{
public:
    virtual ~DueEventSink() = default;
    virtual void EmitDueEvent(int dayOffset, const QString& message, const QString& colourText) = 0;
    // The event of a row that is still its record: the message as Windows-1252 bytes and the
    // colour value. By default it arrives as the texts the row's cells would hold.
    virtual void EmitRecordEvent(int dayOffset, QByteArrayView message, quint32 colour);
};

// Walks rows 1..last and emits every due event. Throws UserError at a row whose first date or
// days ahead cannot be read; the events emitted before it stay emitted.
void ComputeDueAlerts(
    const AlertList& list, const DateText& dates, int daysAfter, const QDateTime& now, DueEventSink& sink);

// The sentences name past days up to this many days ago.
inline constexpr int kMostDaysMissed = 100;

// The days after of a run that also shows what fell while nothing was shown: back to the day after
// `lastShown`, at most kMostDaysMissed days, never fewer than `daysAfter`. An invalid `lastShown`, or one that
// is not before today, keeps `daysAfter`.
int daysAfterSince(int daysAfter, const QDate& lastShown, const QDate& today);
