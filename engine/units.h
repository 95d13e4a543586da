#pragma once

#include <cfloat>
#include <cmath>

#include "real.h"

namespace engine {

/// Metres in a foot, exactly. Every length that passes between metres and feet uses it.
inline constexpr double kMetresPerFoot = 0.3048;

/// An SI input length in feet: converted and rounded to 0.0001 ft in double before it is
/// stored, so that a whole number of feet entered in metres is that number here. Beyond the
/// range of Real the result is infinite, as a product in Real would be.
inline Real feetFromMetres(Real metres)
{
    const double feet = std::round(static_cast<double>(metres) / kMetresPerFoot * 10000) / 10000;
    return std::fabs(feet) <= FLT_MAX ? static_cast<Real>(feet) : static_cast<Real>(std::copysign(HUGE_VAL, feet));
}

/// A length in feet as metres, for SI output.
inline Real metresFromFeet(Real feet) { return static_cast<Real>(static_cast<double>(feet) * kMetresPerFoot); }

} // namespace engine
