// One due computation followed by the display steps of its alert box.
#include "engine/AlertRun.h"

#include "platform/UserError.h"

namespace {

class BuilderSink final : public DueEventSink
{
public:
    explicit BuilderSink(SentenceBuilder& builder)
        : m_builder(builder)
    { }

    void EmitDueEvent(int dayOffset, const QString& message, const QString& colourText) override
    {
        m_builder.BuildAlertLine(dayOffset + 10, message, colourText);
        if (dayOffset == 0)
            dueToday = true;
    }
    void EmitRecordEvent(int dayOffset, QByteArrayView message, quint32 colour) override
    {
        m_builder.BuildAlertLine(dayOffset + 10, message, colour);
        if (dayOffset == 0)
            dueToday = true;
    }

    bool dueToday = false;

private:
    SentenceBuilder& m_builder;
};

} // namespace

AlertRunResult RunDueComputation(const AlertList& list, const DateText& dates, int daysAfter, const QDateTime& now,
    SentenceBuilder& builder, const PhraseTable& phrases, AlertSink& memo, const AlertList* missed)
{
    AlertRunResult result;
    builder.setNow(now);
    builder.setCustomColour(list.customColour());
    builder.setMode(SentenceBuilder::Mode::Display);
    builder.clearBuffer();
    memo.clearAlerts();

    BuilderSink sink(builder);
    try {
        ComputeDueAlerts(list, dates, daysAfter, now, sink);
        if (missed)
            ComputeDueAlerts(*missed, dates, daysAfter, now, sink);
    } catch (const UserError& e) {
        result.dueToday = sink.dueToday;
        result.failed = true;
        result.error = e.message();
        builder.setMode(SentenceBuilder::Mode::Preview);
        return result;
    }
    result.dueToday = sink.dueToday;

    builder.DeliverAlertLines(memo);
    if (memo.alertLineCount() == 0) {
        memo.appendAlertLine(phrases.word(PhraseTable::NoAlerts), 0);
        result.noAlerts = true;
    }
    memo.moveCaretToStart();
    builder.setMode(SentenceBuilder::Mode::Preview);
    return result;
}
