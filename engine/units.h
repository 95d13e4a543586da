#pragma once

#include <cfloat>
#include <cmath>

#include "real.h"

namespace engine {

// The engine's constants and unit factors, each in the precision its sites compute in. Where
// two values stand for one quantity, both are kept: each has always served its own methods,
// and one value for both would move those methods' results in their last digits.

/// pi as the shaft geometry of the capacity table takes it (perimeter, areas, volumes).
inline constexpr Real kPi = 3.142f;
/// pi to four places, as the t-z, rock-socket and geomaterial methods take it.
inline constexpr Real kPi4Places = 3.1416f;
/// pi / 4 to four places: a circle's area per squared diameter in the settlement and rock methods.
inline constexpr Real kQuarterPi = 0.7854f;
/// 4 pi to four places (decomposed-rock socket).
inline constexpr Real kFourPi = 12.5664f;
/// 30 degrees in radians (weak-rock interface friction).
inline constexpr Real kThirtyDegreesInRadians = 0.5236f;
/// Degrees per radian: friction angles of the depth walk.
inline constexpr Real kDegreesPerRadian = 57.29578f;
/// Degrees per radian as the bell height has always been computed with.
inline constexpr Real kDegreesPerRadianBell = 57.29f;

/// Whole-number factors of the internal English units.
inline constexpr Real kPoundsPerTon = 2000;
inline constexpr Real kSquareInchesPerSquareFoot = 144;
inline constexpr Real kInchesPerFoot = 12;
inline constexpr Real kCubicFeetPerCubicYard = 27;

/// Metres in a foot, exactly. Every length that passes between metres and feet uses it.
inline constexpr double kMetresPerFoot = 0.3048;
/// The same in single precision, for the depths of the gravel relations.
inline constexpr Real kMetresPerFootReal = 0.3048f;
/// Millimetres in an inch.
inline constexpr Real kMillimetresPerInch = 25.4f;
/// Metres in an inch: t-z curve depths and movements, the weak-rock shaft shortening.
inline constexpr Real kMetresPerInch = 0.0254f;
/// Inches in a metre: the t-z report's movements are divided by it.
inline constexpr Real kInchesPerMetre = 39.37f;
/// Square metres in a square inch (the steel area of the shaft block).
inline constexpr Real kSquareMetresPerSquareInch = 0.00064516f;

/// Fixed factors of SI input: an SI value times the factor gives the internal unit; the
/// capacity table divides by them for SI output.
inline constexpr Real kTonPerKN = 0.1124f;
inline constexpr Real kCuYdPerCuM = 1.3078f;
inline constexpr Real kPsfPerKPa = 20.885f;
inline constexpr Real kPcfPerKNm3 = 6.3659f;
/// Kilonewtons per ton (2000 lb) for the load-settlement curves of the rock methods; the
/// capacity table's loads go back with 1 / kTonPerKN instead.
inline constexpr Real kKNPerTon = 8.896f;
/// Newtons per pound: the t-z analysis writes its loads in kN from pounds.
inline constexpr Real kNewtonsPerPound = 4.448f;
/// kPa per psi, twice: the t-z analysis reads a modulus entered in kPa with 6.894 and writes
/// its unit load transfer in kPa with 6.895.
inline constexpr Real kKPaPerPsiModulus = 6.894f;
inline constexpr Real kKPaPerPsiTransfer = 6.895f;
/// psf per kPa with which the weak-rock base relation, worked in kPa and millimetres, returns
/// its unit base resistance; the input conversion uses kPsfPerKPa.
inline constexpr Real kPsfPerKPaWeakRockBase = 20.88f;
/// kPa per ksf (the weak-rock base relation takes the rock-mass modulus in kPa).
inline constexpr Real kKPaPerKsf = 47.88f;

/// Unit weights, pcf.
inline constexpr Real kWaterPcf = 62.4f;
inline constexpr Real kConcretePcf = 150;
/// Atmospheric pressure, psf, twice: the alpha of clay normalises the undrained strength by
/// 2116.8, the intermediate-geomaterial methods their stresses by 2115.7.
inline constexpr Real kAtmPsf = 2116.8f;
inline constexpr Real kPaPsf = 2115.7f;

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
