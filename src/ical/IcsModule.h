// The iCalendar module, loaded on the first export or import and kept to the end of the program.
#pragma once

#include "ical/IcsCodec.h"
#include "platform/Language.h"

#include <QString>

namespace IcsModule {

// The module's functions; null when it cannot be loaded, with the text that says why in `error`.
// A failed load is tried again at the next call.
const IcsCodec::Functions* functions(Language language, QString* error = nullptr);
// The same; throws UserError with that text.
const IcsCodec::Functions& required(Language language);

} // namespace IcsModule
