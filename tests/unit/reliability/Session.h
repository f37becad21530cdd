// An alert session over a data folder, with a user interface that records what it was told.
#pragma once

#include "model/DataFile.h"
#include "platform/DateValue.h"
#include "support/Fakes.h"
#include "support/RecordingSession.h"
#include "support/Records.h"
#include "support/TestSupport.h"

namespace Reliability {

using TestSupport::record;
using TestSupport::records;

using Session = TestSupport::SessionFixture;

} // namespace Reliability
