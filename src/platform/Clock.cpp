#include "platform/Clock.h"

#include "platform/DateValue.h"

double Clock::nowValue() const
{
    return DateValue::fromDateTime(now());
}
