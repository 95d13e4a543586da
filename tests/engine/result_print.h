#pragma once

#include <ostream>

#include "handoff.h"

namespace tarnel {

// A failed comparison shows a result by its number.
inline void PrintTo(ResultCode code, std::ostream *os) { *os << value(code); }

} // namespace tarnel
