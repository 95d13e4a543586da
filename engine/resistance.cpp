#include "resistance.h"

#include <cmath>
#include <iterator>

#include "rocksettle.h"

namespace engine {
namespace {

struct Curve {
    const Real *n;
    const Real *phi;
    int size;
};

// Friction angle of sand against the blow count N at three overburdens: curve B at 0 psi, A at
// 20 psi, C at 40 psi; unit: degrees against blows per foot.
constexpr Real kNB[] = {0, 2, 4, 6, 10, 15, 20};
constexpr Real kPhiB[] = {0, 32, 34, 36, 38, 42, 45};
constexpr Real kNA[] = {6, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55};
constexpr Real kPhiA[] = {30, 32, 34, 36, 37, 39, 40, 41, 42, 44, 45};
constexpr Real kNC[] = {10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60, 65, 70, 75, 80, 85, 90};
constexpr Real kPhiC[] = {31, 32, 34, 35, 36, 36, 37, 38, 39, 39, 40, 41, 42, 42, 43, 44, 44};

constexpr Curve kB{kNB, kPhiB, static_cast<int>(std::size(kNB))};
constexpr Curve kA{kNA, kPhiA, static_cast<int>(std::size(kNA))};
constexpr Curve kC{kNC, kPhiC, static_cast<int>(std::size(kNC))};

Real at(const Curve &c, Real N)
{
    if (N <= c.n[0])
        return c.phi[0];
    for (int i = 1; i < c.size; ++i)
        if (N <= c.n[i])
            return c.phi[i - 1] + (c.phi[i] - c.phi[i - 1]) * (N - c.n[i - 1]) / (c.n[i] - c.n[i - 1]);
    return c.phi[c.size - 1];
}

// Below both end values of the layer (an interpolation gone past the layer) the top value.
Real withinLayer(const Real (&v)[2], const Layer &L, Real FK)
{
    const Real x = interpolate(v, L, FK);
    return (x < v[TOP] && x < v[BOTTOM]) ? v[TOP] : x;
}

// A side or base limit at FK, held within the layer. Worked in double: next to "no limit"
// (1E10) single precision would shift a limit given at the other end by up to 1024 psf.
Real limitAt(const Real (&v)[2], const Layer &L, Real FK)
{
    const double thickness = static_cast<double>(L.DEPTH) - L.TOP;
    if (!(thickness > 0))
        return v[TOP];
    const double at = std::fmin(std::fmax(static_cast<double>(FK), 0.0), thickness);
    return static_cast<Real>(v[TOP] + (static_cast<double>(v[BOTTOM]) - v[TOP]) * at / thickness);
}

} // namespace

Real PHIFROMN(Real N, Real sigvPsf)
{
    if (N < 0)
        N = 0;
    const Real s = sigvPsf / kSquareInchesPerSquareFoot; // psi
    if (s <= 20) {
        if (N < 6)
            return at(kB, N) - (s / 20) * (at(kB, N) - 30);
        if (N <= 20)
            return at(kB, N) - (at(kB, N) - at(kA, N)) * s / 20;
        if (N <= 55)
            return at(kA, N) + (20 - s) * (45 - at(kA, N)) / 20;
        return 45;
    }
    if (s < 40) {
        if (N <= 6)
            return 30 * N / 6;
        if (N < 10)
            return 30 + (N - 6) * 2 / 4;
        if (N <= 55)
            return at(kA, N) - (s - 20) * (at(kA, N) - at(kC, N)) / 20;
        if (N <= 90)
            return at(kC, N) + (40 - s) * (45 - at(kC, N)) / 20;
        return 45;
    }
    if (N <= 10)
        return 30 * N / 10;
    if (N <= 90)
        return at(kC, N);
    return 45;
}

Real CLAYBASE(const BaseStep &b, const WalkState &w)
{
    // qmax = cu Nc (tsf), at most 40 tsf in clay; QB in tons.
    const Layer &layer = *b.layer;
    Real nc = interpolate(layer.NC, layer, b.FK);
    if (!(nc > 1e-9f))
        nc = computedNc(b.L, w.DB, b.cu);
    Real cuTsf = b.cu / kPoundsPerTon;
    if (!(layer.CU[TOP] > 1e-5f) && !(layer.CU[BOTTOM] > 1e-5f))
        cuTsf = b.blows / 10; // undrained strength from the blow count: N / 10 tsf
    // Reduction Fr of bases over 75 in: 2.5 / (12 DB a + 2.5 b), with b = 0.45 sqrt(cu in ksf)
    // held to 0.5 to 1.5 and a = 0.0071 + 0.0021 z / DB at most 0.015; unit: -.
    Real Fr = 1;
    if (w.DB > 6.25f) {
        Real bf = 0.45f * std::sqrt(2 * cuTsf);
        bf = bf < 0.5f ? 0.5f : (bf > 1.5f ? 1.5f : bf);
        Real a = 0.0071f + 0.0021f * b.ZSIDE / w.DB;
        if (a > 0.015f)
            a = 0.015f;
        Fr = 2.5f / (kInchesPerFoot * w.DB * a + 2.5f * bf);
        if (Fr > 1)
            Fr = 1;
    }
    Real qmax = cuTsf * nc;
    if (layer.TYPE == kClay && qmax > 40)
        qmax = 40;
    return w.Ab * qmax * Fr;
}

Real ROCKBASE(const BaseStep &b, WalkState &w)
{
    const Layer &layer = *b.layer;
    const Real td = interpolate(layer.DISCT, layer, b.FK);
    const Real s = withinLayer(layer.CS, layer, b.FK);
    const Real qu = withinLayer(layer.QUR, layer, b.FK);
    Real Ds = w.DRATIO * withinLayer(layer.BDS, layer, b.FK);
    if (Ds < 0.001f)
        Ds = w.D; // no socket diameter given: the stem's
    // Canadian Foundation Engineering Manual: Ksp from spacing and aperture of joints; unit: -.
    // The unit base resistance is 3 Ksp qu (tsf).
    const Real Ksp = s > 0 ? (3 + s / Ds) / (10 * std::sqrt(1 + 300 * td / s)) : 0;
    Real QB = 3 * Ksp * (qu / kPoundsPerTon) * kQuarterPi * Ds * Ds;
    w.Ab = kQuarterPi * Ds * Ds;
    if (layer.TYPE == kStrongRockSideOrBase && !(b.rockQu > 144000))
        QB = 0;
    w.rockFlag = 0;
    w.zone = static_cast<int>(2 * Ds);
    return QB;
}

Real SANDBASE(const BaseStep &b, const WalkState &w, std::vector<StepNote> &notes)
{
    const Real DB = w.DB;
    bool reduceLargeBase = true;
    Real QB = 0;
    if (b.layer->PHI[BOTTOM] > 1e-5f) {
        // Unit base resistance of sand against the friction angle: none to 30 degrees, then
        // 2.667 tsf per degree to 36, 4.8 tsf per degree to 41, 40 tsf above; unit: tsf.
        const Real phi = b.phiDeg;
        if (phi <= 30) {
            QB = 1e-5f;
            reduceLargeBase = false;
        } else {
            Real qb = 40;
            if (phi <= 36)
                qb = 2.667f * (phi - 30);
            else if (phi <= 41)
                qb = 16 + 4.8f * (phi - 36);
            QB = w.Ab * qb;
        }
    } else {
        if (b.blows > 50)
            notes.push_back({StepMessage::SandBlowsOver50, b.blows});
        // Unit base resistance of sand against the blow count: 0.6 N, at most 30; unit: tsf.
        Real qb = b.blows >= 50 ? 30 : 0.6f * b.blows;
        if (qb > 30)
            qb = 30;
        QB = w.Ab * qb;
    }
    // Reductions, when asked for, of bases over 50 in (times 50 / DB in inches) and of tips
    // shallower than 10 DB (times z / 10 DB); unit: -.
    const int sandTip = b.profile->run.ISANDTIP;
    if (sandTip == 1 && DB > 4.17f && reduceLargeBase)
        QB = QB * 50 / (kInchesPerFoot * DB);
    if (sandTip == 1 && b.ZSIDE < 10 * DB)
        QB = QB * b.ZSIDE / (10 * DB);
    return QB;
}

Real computedNc(Real L, Real DB, Real cu)
{
    // Nc of clay against cu (psf), 6.5 to 9, times (2/3)(1 + r/6) for an embedment ratio r
    // below 3; unit: -.
    Real nc = 9;
    if (cu <= 500)
        nc = 6.5f;
    else if (cu <= 1000)
        nc = 6.5f + 1.5f * (cu - 500) / 500;
    else if (cu <= 2000)
        nc = 8 + (cu - 1000) / 1000;
    const Real r = L / DB;
    if (r < 3)
        nc = nc * 0.6666667f * (1 + r / 6);
    return nc;
}

StepResult evaluateStep(Profile &pr, int li, Real FK, Real ZSIDE, Real L, WalkState &w, RunRock &rock)
{
    StepResult r;
    const Layer &layer = pr.layers[li];
    const ProjectInput &run = pr.run;
    const int type = layer.TYPE;
    const bool uplift = run.ILOAD == 2;

    const Real blows = interpolate(layer.BLOWS, layer, FK);
    // The limits are held within the layer: extrapolated between "no limit" (1E10) and a value,
    // a limit would turn hugely negative, which reads as a fixed unit base resistance.
    const Real tranlm = limitAt(layer.TRANLM, layer, FK) / kPoundsPerTon;
    const Real qblim = limitAt(layer.QBLIM, layer, FK) / kPoundsPerTon;
    const Real phiIn = interpolate(layer.PHI, layer, FK);
    Real phi = phiIn / kDegreesPerRadian;
    const Real cu = interpolate(layer.CU, layer, FK);
    const Real gamma = interpolate(layer.GAMMA, layer, FK);

    if ((type == kSand || type == kClay || type == kClayShale || type == kDecomposedRock) && gamma < 50)
        r.notes.push_back({StepMessage::MissingUnitWeight});
    if (type == kSand && blows < 0.001f && phiIn < 0.001f)
        r.notes.push_back({StepMessage::MissingSandStrength});

    // Coefficient of the step.
    Real coef = 0;
    const bool topGiven = layer.COEF[TOP] > 1e-5f, bottomGiven = layer.COEF[BOTTOM] > 1e-5f;
    if (topGiven && bottomGiven)
        coef = interpolate(layer.COEF, layer, FK);
    if (layer.coefComputed) {
        coef = stepCoefficient(layer, coef, ZSIDE, blows);
        if ((type == kGravellySand || type == kGravel) && blows <= 25)
            r.notes.push_back({StepMessage::GravelBlowCount});
    }

    // Side shear of rock, COH times its coefficient: 0.15 qu to 280 psi (40320 psf), above
    // 2.5 sqrt(qu) with qu in psi; unit: psf.
    Real COH = cu;
    Real socketDiameter = 0;
    Real rockQu = 0;
    if (isRock(type)) {
        phi = 0;
        Real qu = withinLayer(layer.QUR, layer, FK);
        const Real qc = withinLayer(layer.QUCON, layer, FK);
        if (qc < qu)
            qu = qc;
        rockQu = qu;
        socketDiameter = w.DRATIO * interpolate(layer.BDS, layer, FK);
        if (qu > 40320) {
            COH = kSquareInchesPerSquareFoot * std::sqrt(qu / kSquareInchesPerSquareFoot);
            coef = 2.5f;
        } else {
            COH = qu;
            coef = 0.15f;
        }
        if (type == kStrongRockSideOrBase && !uplift && qu > 144000)
            COH = 0;
        rock.lastRockPsi = qu / kSquareInchesPerSquareFoot;
    }

    // Effective stress one foot further down, and at the middle of the step. Rock carries no
    // unit weight: below the water table its steps would take 62.4 psf a foot away, and the
    // soil beneath would see a falling, even negative, stress. A step adds nothing instead.
    const bool submerged = ZSIDE > run.WTD;
    const Real effectiveWeight = submerged ? gamma - kWaterPcf : gamma;
    const Real added = effectiveWeight > 0 ? effectiveWeight : 0;
    w.SIGV += added;
    w.ZSIDE = ZSIDE;
    const Real sigmaMid = w.SIGV - 0.5f * added;

    Real SHEAR = std::tan(phi) * w.SIGV + COH;
    Real geoBase = 0;
    if (type == kDecomposedRock || type == kWeakRock) {
        if (run.IDESIGN == 1)
            pr.run.DGH = (layer.TOP + layer.DEPTH) / 2 + run.TOPLENG;
        const GeomaterialStep g =
            type == kDecomposedRock ? DECOSIDE(pr, li, FK, ZSIDE, w) : WEAKSIDE(pr, li, FK, w, rock, r.notes);
        SHEAR = g.SHEAR;
        geoBase = g.QBTOT;
    }
    Real phiDeg = phiIn;
    if (type == kSand && phiIn < 1e-5f) {
        phiDeg = PHIFROMN(blows, w.SIGV);
        phi = phiDeg / kDegreesPerRadian;
        SHEAR = std::tan(phi) * w.SIGV + COH;
    }
    // Undrained strength from the blow count: N / 10 tsf in clay, N / 53 tsf in shale; unit: psf.
    if (type == kClay && COH < 1e-5f) {
        SHEAR = blows * 0.1f * kPoundsPerTon;
        r.notes.push_back({StepMessage::ClayFromBlowCount});
    }
    if (type == kClayShale && COH < 1e-5f)
        SHEAR = blows * kPoundsPerTon / 53;

    if (coef > 0) {
        if (uplift) {
            SHEAR *= run.UPRED;
            if (run.RATIO > 1)
                SHEAR *= run.RATIO;
        }
        Real f = 0;
        if ((type == kSand && layer.ISAND > 1) || type == kGravellySand || type == kGravel) {
            // Beta method: f = beta sigma'v at mid-step, at most 2.1 tsf but in gravel; unit: tsf.
            f = sigmaMid / kPoundsPerTon * coef;
            if (uplift)
                f *= run.UPRED;
            if (type != kGravel && f > 2.1f)
                f = 2.1f;
        } else {
            f = SHEAR * coef / kPoundsPerTon;
        }
        if (type == kDecomposedRock || type == kWeakRock)
            f = SHEAR / kPoundsPerTon;
        if (tranlm > 0.0001f && f > tranlm)
            f = tranlm;
        Real perimeter = kPi * w.D;
        if (isRock(type) && kPi * socketDiameter >= 0.001f)
            perimeter = kPi * socketDiameter;
        w.QS += perimeter * f;
        w.QSLRFD += perimeter * f * layer.RFSIDE;
        if (type == kWeakRock && rock.weakFirstQS < 1e-5f)
            rock.weakFirstQS = w.QS;
        r.f = f;
    }
    if (w.QS < 1e-10f)
        w.QS = 1e-10f;

    // Base resistance of a tip at L with the properties of this step.
    const BaseStep b{&pr, &layer, FK, ZSIDE, L, cu, blows, phiDeg, rockQu};
    Real QB = 0;
    switch (type) {
    case kClay:
    case kClayShale:
        QB = CLAYBASE(b, w);
        break;
    case kStrongRockSideOrBase:
    case kStrongRock:
        QB = ROCKBASE(b, w);
        break;
    case kDecomposedRock:
    case kWeakRock:
        QB = geoBase;
        break;
    default: // sand, gravelly sand, gravel
        QB = SANDBASE(b, w, r.notes);
        break;
    }
    if (qblim < -1e-6f)
        QB = std::fabs(qblim) * w.Ab;
    if (qblim < QB / w.Ab)
        QB = std::fabs(qblim) * w.Ab;
    if (uplift)
        QB = 0;
    r.QB = QB;
    return r;
}

} // namespace engine
