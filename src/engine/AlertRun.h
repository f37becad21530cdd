// One due computation with its display steps: events to sentences, sentences to the alert box.
#pragma once

#include "engine/AlertSink.h"
#include "engine/DueDates.h"
#include "engine/SentenceBuilder.h"

struct AlertRunResult
{
    bool dueToday = false; // an event with offset 0 was emitted
    bool noAlerts = false; // the "No Alerts" line was shown
    bool failed = false; // a row could not be read; nothing was delivered
    QString error; // the message for the error box when failed
};

// Display mode, empty buffer and box, compute, deliver, "No Alerts" when the box stayed empty,
// caret to start, preview mode again. The caller plays the sound and starts the timer.
// `missed`: alerts that are no longer in the list but whose events of missed days still show.
AlertRunResult RunDueComputation(const AlertList& list, const DateText& dates, int daysAfter, const QDateTime& now,
    SentenceBuilder& builder, const PhraseTable& phrases, AlertSink& memo, const AlertList* missed = nullptr);
