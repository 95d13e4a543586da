// What the load-transfer and load-settlement curves promise, over grids of shafts, materials and
// curve families: they start at the origin, carry no more than the ultimate resistance where the
// method's curves stay at or below it, and rise with movement where those curves do.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "geomaterial.h"
#include "project_input.h"
#include "strong_rock.h"
#include "tz.h"

using namespace engine;

namespace {

// Nondecreasing, allowing for the last bits of single precision.
template <class Values>
::testing::AssertionResult nondecreasing(const Values &values, std::size_t n)
{
    for (std::size_t i = 1; i < n; ++i)
        if (values[i] < values[i - 1] - 1e-6 * std::fabs(values[i - 1]))
            return ::testing::AssertionFailure() << "point " << i + 1 << " (" << values[i] << ") below point " << i
                                                 << " (" << values[i - 1] << ")";
    return ::testing::AssertionSuccess();
}

constexpr Real kRelative = 1e-5f; // single precision's share in a bound

// One column of the load-settlement table: loads Q, movements W.
struct Column {
    Real Q[15], W[15];
};
Column column(const SettlementTable &t, int c)
{
    Column out;
    for (int k = 0; k < 15; ++k) {
        out.Q[k] = t.QTOP[k][c];
        out.W[k] = t.WTOP[k][c];
    }
    return out;
}

// ---- t-z analysis -----------------------------------------------------------------------

// Shafts in one uniform layer 20 ft deeper than the tip: unit side resistance 0.5 tsf, unit
// base resistance 20 tsf; one segment per foot.
struct TzShaft {
    const char *name;
    Real D, DBASE, L; // ft
    Real Ec;          // psi, or kPa in SI
    Real TOPLENG;     // ft
    bool si;
};
constexpr TzShaft kTzShafts[] = {
    {"2 ft, 10 ft long", 2, 2, 10, 3600000, 0, false},
    {"3 ft, 30 ft long", 3, 3, 30, 3600000, 0, false},
    {"5 ft, 60 ft long", 5, 5, 60, 3600000, 0, false},
    {"3 ft, 30 ft, a soft shaft", 3, 3, 30, 300000, 0, false},
    {"3 ft, 30 ft, 5 ft ignored at the top", 3, 3, 30, 3600000, 5, false},
    {"3 ft belled to 7.5 ft, 40 ft", 3, 7.5f, 40, 3600000, 0, false},
    {"1 m in SI, 12 m long", 3.2808f, 3.2808f, 39, 25000000, 0, true},
};
constexpr Real kSideTsf = 0.5f, kBaseTsf = 20;
constexpr int kTzMaterials[] = {kSand, kClay, kClayShale, kGravellySand, kGravel};
constexpr int kFamilies[] = {kTrend, kUpperBound, kLowerBound};

TzInput tzInputFor(const TzShaft &s, int material)
{
    TzInput in;
    in.NROWS = static_cast<int>(s.L);
    in.D = s.D;
    in.DBASE = s.DBASE;
    in.EcEntered = s.Ec;
    in.si = s.si;
    in.layers = {{material, 0, s.L + 20, kSideTsf, kSideTsf, kBaseTsf, kBaseTsf}};
    in.L = s.L;
    in.HB = s.DBASE > s.D ? 3 : 0;
    in.QB = kBaseTsf * 3.1416f * s.DBASE * s.DBASE / 4;
    in.TOPLENG = s.TOPLENG;
    for (int j = 1; j <= in.NROWS; ++j)
        in.side.push_back({static_cast<Real>(j), kSideTsf});
    in.tipType = material;
    return in;
}

// What the curve tables promise for a family: the side curves of sand's upper bound rise to
// 1 and stay; the trend and lower-bound side curves and sand's upper bound stay at or below
// TMAX (clay's upper bound peaks at 1.02 TMAX). Clay's tip curves stay below the ultimate base
// resistance, the sand tip curves (also of gravelly sand and gravel) rise above it; the tip
// curves rise throughout but for clay's upper bound, which falls back after its peak.
struct TzPromise {
    bool sideRises, sideAtMostTmax, tipAtMostUltimate, tipRises;
};
TzPromise promiseOf(int material, int family)
{
    const bool sandSide = material == kSand;
    const bool sandTip = material == kSand || material > kStrongRock;
    return {sandSide && family == kUpperBound, family != kUpperBound || sandSide, !sandTip,
            sandTip || family != kUpperBound};
}

struct TzRun {
    std::string name;
    TzInput in;
    int family;
    TzResult r;
};

std::vector<TzRun> tzGrid()
{
    std::vector<TzRun> runs;
    for (const TzShaft &s : kTzShafts)
        for (int material : kTzMaterials)
            for (int family : kFamilies) {
                TzRun run{std::string(s.name) + ", material " + std::to_string(material) + ", family " +
                              std::to_string(family),
                          tzInputFor(s, material), family, {}};
                run.r = computeTz(run.in, family);
                runs.push_back(run);
            }
    return runs;
}

} // namespace

TEST(TzCurveProperties, TheGridIsSolved)
{
    for (const TzRun &run : tzGrid()) {
        SCOPED_TRACE(run.name);
        EXPECT_EQ(run.r.IERR, tarnel::ResultCode::kNormal);
        EXPECT_EQ(run.r.curves.size(), 5u);
    }
}

TEST(TzCurveProperties, CurvesStartAtTheOrigin)
{
    for (const TzRun &run : tzGrid()) {
        SCOPED_TRACE(run.name);
        for (const TzCurve &c : run.r.curves) {
            SCOPED_TRACE("t-z curve " + std::to_string(c.id));
            EXPECT_EQ(c.w[0], 0);
            EXPECT_EQ(c.t[0], 0);
        }
        EXPECT_EQ(run.r.tipW[0], 0);
        EXPECT_EQ(run.r.tipQ[0], 0);
        // The shaft's curve: at a tip movement of 1e-5 in the head has barely moved or loaded.
        EXPECT_LT(run.r.top[0], 1e-3 * run.r.top[14]);
        EXPECT_LT(run.r.topW[0], 1e-3 * run.r.topW[14]);
    }
}

TEST(TzCurveProperties, LoadNeverAboveTheUltimateWhereTheCurvesPromiseIt)
{
    int bounded = 0;
    for (const TzRun &run : tzGrid()) {
        SCOPED_TRACE(run.name);
        const TzPromise promise = promiseOf(run.in.tipType, run.family);
        const Real TMAX = kSideTsf * 2000 / 144;
        const Real QBP = run.in.QB * 2000;
        if (promise.sideAtMostTmax) {
            for (const TzCurve &c : run.r.curves) {
                EXPECT_FLOAT_EQ(c.TMAX, TMAX);
                EXPECT_LE(*std::max_element(c.t.begin(), c.t.end()), c.TMAX * (1 + kRelative)) << "curve " << c.id;
            }
        }
        if (promise.tipAtMostUltimate) {
            EXPECT_LE(*std::max_element(run.r.tipQ.begin(), run.r.tipQ.end()), QBP * (1 + kRelative));
        }
        if (promise.sideAtMostTmax && promise.tipAtMostUltimate) {
            // The head: base resistance plus TMAX over the whole shaft, lb.
            const Real ultimate = QBP + 3.1416f * 12 * run.in.D * 12 * run.in.L * TMAX;
            for (int k = 0; k < 15; ++k)
                EXPECT_LE(run.r.top[k], ultimate * (1 + kRelative)) << "point " << k + 1;
            ++bounded;
        }
    }
    EXPECT_GT(bounded, 0);
}

TEST(TzCurveProperties, RiseWithMovementWhereTheCurvesDo)
{
    int bothRise = 0;
    for (const TzRun &run : tzGrid()) {
        SCOPED_TRACE(run.name);
        const TzPromise promise = promiseOf(run.in.tipType, run.family);
        for (const TzCurve &c : run.r.curves) {
            EXPECT_TRUE(nondecreasing(c.w, 10)) << "movements of curve " << c.id;
            if (promise.sideRises) {
                EXPECT_TRUE(nondecreasing(c.t, 10)) << "curve " << c.id;
            }
        }
        EXPECT_TRUE(nondecreasing(run.r.tipW, 10));
        EXPECT_TRUE(nondecreasing(run.r.tipW15, 15));
        if (promise.tipRises) {
            EXPECT_TRUE(nondecreasing(run.r.tipQ, 10)) << "tip curve";
            EXPECT_TRUE(nondecreasing(run.r.tip, 15)) << "tip load of the 15 points";
        }
        if (promise.sideRises && promise.tipRises) {
            EXPECT_TRUE(nondecreasing(run.r.top, 15)) << "head load";
            EXPECT_TRUE(nondecreasing(run.r.topW, 15)) << "head movement";
            ++bothRise;
        }
    }
    EXPECT_GT(bothRise, 0);
}

namespace {

// ---- strong-rock socket -----------------------------------------------------------------

// One overburden layer 10 ft thick (sand or clay) over a socket of strong rock; or two, sand
// then clay, each 8 ft. Moduli and strengths in tsf, loads in tons.
struct StrongSocket {
    const char *name;
    bool twoLayersAbove;
    Real socketFt, BDS, DRATIO, D;
    Real EL, RQD, Ec;
    Real QB, QSabove, QSsocket;
};
constexpr StrongSocket kStrongSockets[] = {
    {"stiff socket, one layer above", false, 10, 3, 1, 3, 50000, 100, 300000, 500, 20, 300},
    {"jointed rock, one layer above", false, 10, 3, 1, 3, 50000, 60, 300000, 500, 20, 300},
    {"long socket, soft concrete", false, 30, 3, 1, 3, 30000, 90, 100000, 800, 40, 900},
    {"short wide socket", false, 4, 5, 1, 5, 80000, 95, 400000, 2000, 60, 400},
    {"socket of the second trial diameter", false, 10, 3, 3.5f / 3, 3.5f, 50000, 80, 300000, 600, 25, 350},
    {"two layers above, stiff", true, 10, 3, 1, 3, 50000, 100, 300000, 500, 60, 300},
    {"two layers above, jointed", true, 16, 2.5f, 1.2f, 3, 9000, 75, 300000, 400, 75, 225},
};

StrongRockInput strongInput(const StrongSocket &s, int above)
{
    StrongRockInput in;
    const Real QSabove = s.QSabove;
    if (s.twoLayersAbove) {
        in.NL = 3;
        in.depth = {0, 8, 16, 16 + s.socketFt};
        in.type = {0, kSand, kClay, kStrongRock};
        in.QSCUM = {0, QSabove / 3, QSabove, QSabove + s.QSsocket};
    } else {
        in.NL = 2;
        in.depth = {0, 10, 10 + s.socketFt};
        in.type = {0, above, kStrongRock};
        in.QSCUM = {0, QSabove, QSabove + s.QSsocket};
    }
    in.ELtop = in.ELbottom = std::vector<Real>(in.NL + 1, 0);
    in.RQDtop = in.RQDbottom = std::vector<Real>(in.NL + 1, 0);
    in.ELtop[in.NL] = in.ELbottom[in.NL] = s.EL;
    in.RQDtop[in.NL] = in.RQDbottom[in.NL] = s.RQD;
    in.BDS = s.BDS;
    in.DRATIO = s.DRATIO;
    in.D = s.D;
    in.Ec = s.Ec;
    in.QB = s.QB;
    return in;
}

} // namespace

TEST(StrongRockCurveProperties, OneLayerAboveTheSocket)
{
    // Both columns hold the upper-bound pass: the socket head, held to its capacity, plus the
    // overburden's side in proportion to the movement up to 0.017 ft.
    for (const StrongSocket &s : kStrongSockets) {
        if (s.twoLayersAbove)
            continue;
        for (int above : {kSand, kClay}) {
            SCOPED_TRACE(std::string(s.name) + (above == kSand ? ", sand" : ", clay") + " above");
            const StrongRockInput in = strongInput(s, above);
            SettlementTable t;
            ASSERT_TRUE(SETROCK(in, t).error.empty());
            const Real ultimate = in.QB + in.QSCUM[in.NL];
            for (int c = 0; c < 2; ++c) {
                SCOPED_TRACE("column " + std::to_string(c + 1));
                const auto [Q, W] = column(t, c);
                for (int k = 0; k < 15; ++k)
                    EXPECT_LE(Q[k], ultimate * (1 + kRelative)) << "point " << k + 1;
                EXPECT_TRUE(nondecreasing(Q, 15)) << "load";
                EXPECT_TRUE(nondecreasing(W, 15)) << "movement";
                // The first two levels lie on one line through the origin.
                EXPECT_GT(W[0], 0);
                EXPECT_NEAR(Q[0] / W[0], Q[1] / W[1], 1e-4 * Q[1] / W[1]);
            }
        }
    }
}

TEST(StrongRockCurveProperties, TheWalkOfTheLowerBoundStaysBelowTheUltimate)
{
    // Every lower-bound side curve stays below 1, and so do sand's upper-bound curves.
    for (const StrongSocket &s : kStrongSockets) {
        SCOPED_TRACE(s.name);
        const StrongRockInput in = strongInput(s, kSand);
        SettlementTable t;
        ASSERT_TRUE(SETROCK(in, t).error.empty());
        const Real ultimate = in.QB + in.QSCUM[in.NL];
        for (int k = 0; k < 15; ++k) {
            EXPECT_GT(t.QTOP[k][0], 0);
            EXPECT_GT(t.WTOP[k][0], 0);
            EXPECT_LE(t.QTOP[k][0], ultimate * (1 + kRelative)) << "lower bound, point " << k + 1;
            if (!s.twoLayersAbove) {
                EXPECT_LE(t.QTOP[k][1], ultimate * (1 + kRelative)) << "sand's upper bound, point " << k + 1;
            }
        }
    }
}

namespace {

// ---- weak rock ----------------------------------------------------------------------------

// Sockets from ZS to ZD ft in weak rock; strengths psf, moduli tsf, side resistance tons.
struct WeakSocket {
    const char *name;
    int ICOND;
    Real Ds, ZS, ZD, qu, RQD, EL, deltaDeg, slumpIn, Ec;
    Real QSabove, QS;
};
constexpr WeakSocket kWeakSockets[] = {
    {"rough, closed joints", 1, 3, 20, 40, 41660, 100, 20000, 30, 6.89f, 300000, 0, 800},
    {"smooth, closed joints", 2, 3, 20, 40, 41660, 80, 20000, 25, 6.89f, 300000, 0, 800},
    {"rough, open joints", 3, 2.5f, 15, 45, 60000, 60, 150000, 30, 6, 400000, 0, 600},
    {"smooth, open joints", 4, 2.5f, 15, 45, 60000, 60, 150000, 25, 6, 400000, 0, 600},
    {"rough, side above the socket", 1, 3, 10, 35, 20830, 90, 15000, 30, 8, 300000, 40, 700},
    {"smooth, narrow and long", 2, 1.5f, 10, 40, 104150, 70, 50000, 20, 8.86f, 300000, 30, 900},
};

WeakSettlementInput weakInput(const WeakSocket &s)
{
    WeakSettlementInput in;
    in.tip.Ds = s.Ds;
    in.tip.qu = s.qu;
    in.tip.RQD = s.RQD;
    in.tip.slumpIn = s.slumpIn;
    in.tip.deltaDeg = s.deltaDeg;
    in.tip.ICOND = s.ICOND;
    in.tip.EM0 = s.EL; // no running mean: the modulus of every level
    in.tip.ZD = s.ZD;
    in.tip.ZS = s.ZS;
    in.tip.Ec = s.Ec;
    in.QSabove = s.QSabove;
    in.QS = s.QS;
    return in;
}

} // namespace

TEST(WeakRockCurveProperties, NoResistanceAtNoMovement)
{
    for (const WeakSocket &s : kWeakSockets) {
        SCOPED_TRACE(s.name);
        WeakRockPoint p = weakInput(s).tip;
        p.L = s.ZD - s.ZS;
        p.wt = 0;
        const WeakRockRelations r = weakRockRelations(p);
        ASSERT_TRUE(r.error.empty()) << r.error;
        EXPECT_EQ(r.nr, 0);
        EXPECT_EQ(r.SHEAR, 0);
        EXPECT_EQ(r.qb, 0);
    }
}

TEST(WeakRockCurveProperties, LoadRisesToNoMoreThanTheUltimate)
{
    // Side capped at the shaft's side resistance, unit base at 2.5 qu.
    for (const WeakSocket &s : kWeakSockets) {
        SCOPED_TRACE(s.name);
        const WeakSettlementInput in = weakInput(s);
        SettlementTable t;
        ASSERT_TRUE(SETWEAK(in, t).error.empty());
        const auto [Q, W] = column(t, 0);
        const Real ultimate = s.QS + 2.5f * s.qu * 3.1416f * s.Ds * s.Ds / 4 / 2000;
        for (int k = 0; k < 15; ++k)
            EXPECT_LE(Q[k], ultimate * (1 + kRelative)) << "point " << k + 1;
        EXPECT_TRUE(nondecreasing(Q, 15)) << "load";
        EXPECT_TRUE(nondecreasing(W, 15)) << "movement";
        EXPECT_GT(W[0], 0);
        if (s.QSabove == 0) {
            // Through the origin and softening: the secant from the origin never steepens.
            Real secant[15];
            for (int k = 0; k < 15; ++k)
                secant[k] = -Q[k] / W[k];
            EXPECT_TRUE(nondecreasing(secant, 15)) << "negated secant load / movement";
        }
    }
}

namespace {

// ---- decomposed rock ------------------------------------------------------------------------

// Sockets in decomposed rock: effective stress psf, blow count, socket diameter and length ft,
// the gravel modulus top and bottom (tsf, 0 from the blow count), concrete tsf, side tons.
struct DecoSocket {
    const char *name;
    Real sigmaV, N, Ds, LS, EMODtop, EMODbottom, Ntop, Nbottom, Ec, QSCUM;
};
constexpr DecoSocket kDecoSockets[] = {
    {"N 40, modulus from the blow count", 3000, 40, 3, 15, 0, 0, 35, 45, 300000, 120},
    {"N 20, shallow", 1200, 20, 3, 10, 0, 0, 15, 25, 300000, 40},
    {"N 60, deep and wide", 6000, 60, 5, 30, 0, 0, 50, 70, 400000, 600},
    {"modulus given", 2500, 30, 3, 28, 1500, 2500, 20, 40, 300000, 150},
    {"modulus given, uniform", 4000, 50, 4, 20, 3000, 3000, 50, 50, 300000, 300},
};

DecoSettlementInput decoInput(const DecoSocket &s)
{
    DecoSettlementInput in;
    in.sigmaV = s.sigmaV;
    in.N = s.N;
    in.Ds = s.Ds;
    in.LS = s.LS;
    in.EMODtop = s.EMODtop;
    in.EMODbottom = s.EMODbottom;
    in.Ntop = s.Ntop;
    in.Nbottom = s.Nbottom;
    in.Ec = s.Ec;
    in.QSCUM = s.QSCUM;
    return in;
}

} // namespace

TEST(DecomposedRockCurveProperties, ElasticPartThroughTheOriginThenToTheUltimate)
{
    int rising = 0;
    for (const DecoSocket &s : kDecoSockets) {
        SCOPED_TRACE(s.name);
        SettlementTable t;
        const GeomaterialSettlement g = SETDECO(decoInput(s), t);
        ASSERT_TRUE(g.error.empty()) << g.error;
        const auto [Q, W] = column(t, 0);
        // Rows 1 to 10 on one line through the origin.
        for (int k = 1; k < 10; ++k) {
            EXPECT_NEAR(Q[k], Q[0] * (k + 1), 1e-5 * Q[k]) << "row " << k + 1;
            EXPECT_NEAR(W[k], W[0] * (k + 1), 1e-5 * W[k]) << "row " << k + 1;
        }
        // The curve ends at the ultimate load, base plus side.
        EXPECT_NEAR(Q[13], g.QBTOT + s.QSCUM, 1e-5 * Q[13]);
        EXPECT_EQ(Q[14], Q[13]);
        EXPECT_GT(W[14], W[13]);
        // Where the elastic part ends below the ultimate load, the curve rises to it and no higher.
        if (Q[9] <= Q[13]) {
            ++rising;
            for (int k = 0; k < 15; ++k)
                EXPECT_LE(Q[k], Q[13]) << "row " << k + 1;
            EXPECT_TRUE(nondecreasing(Q, 15)) << "load";
            EXPECT_TRUE(nondecreasing(W, 15)) << "movement";
        }
    }
    EXPECT_GT(rising, 0);
}
