#pragma once

#include "run.h"

namespace engine {

/// The analysis of one project: reads the input channel and writes the report, plot and
/// run-time channels. Returns the run's result.
tarnel::ResultCode CAPACITY(RunChannels &channels);

} // namespace engine
