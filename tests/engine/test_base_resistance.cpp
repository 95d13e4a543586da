// Unit base resistance of one depth step by material, its caps and uplift, and the weighted
// average of the stored base values below the tip.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "layer_fixtures.h"
#include "resistance.h"
#include "shaft_table.h"

using namespace engine;
using namespace fixtures;

TEST(ComputedNc, StrengthAndEmbedment)
{
    struct Case {
        const char *name;
        Real L, DB, cu, expected;
    };
    const Case cases[] = {
        {"soft", 30, 3, 400, 6.5f},
        {"cu 750", 30, 3, 750, 7.25f},
        {"cu 1500", 30, 3, 1500, 8.5f},
        {"cu 2000", 30, 3, 2000, 9},
        {"stiff", 30, 3, 5000, 9},
        {"shallow, r 1.5", 4.5f, 3, 2000, 9 * 0.6666667f * 1.25f},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(computedNc(c.L, c.DB, c.cu), c.expected, 1e-4);
    }
}

TEST(BaseResistance, SandRules)
{
    struct Case {
        const char *name;
        Real phiBottom, blows, DB;
        int sandTip;
        Real z, expected;
        bool warns;
    };
    const Real ab3 = kPi * 9 / 4, ab5 = kPi * 25 / 4;
    const Case cases[] = {
        {"phi 38, 3 ft base", 38, 0, 3, 0, 40, ab3 * 25.6f, false},
        {"phi 38, 5 ft base reduced", 38, 0, 5, 1, 60, ab5 * 25.6f * 50 / 60, false},
        {"phi 38, 5 ft base at 20 ft, depth reduction too", 38, 0, 5, 1, 20, ab5 * 25.6f * 50 / 60 * 20 / 50, false},
        {"phi 30: none", 30, 0, 3, 0, 40, 1e-5f, false},
        {"phi 33", 33, 0, 3, 0, 40, ab3 * 2.667f * 3, false},
        {"phi 42: 40 tsf", 42, 0, 3, 0, 40, ab3 * 40, false},
        {"N 60", 0, 60, 3, 0, 40, ab3 * 30, true},
        {"N 40", 0, 40, 3, 0, 40, ab3 * 24, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Layer L = sand(1, 0.5f, c.phiBottom);
        set(L.BLOWS, c.blows);
        const Outcome o = run(L, {.sandTip = c.sandTip, .DB = c.DB, .z = c.z});
        EXPECT_NEAR(o.r.QB, c.expected, c.expected * 1e-4);
        EXPECT_EQ(has(o.r.notes, StepMessage::SandBlowsOver50), c.warns);
    }
}

TEST(BaseResistance, ClayShaleAndRock)
{
    struct Case {
        const char *name;
        int type;
        Real cu, DB, z, expected;
    };
    const Real ab4 = kPi * 16 / 4, ab7 = kPi * 49 / 4;
    const Real a = 0.015f, b = 0.45f * std::sqrt(2.0f);
    const Case cases[] = {
        {"clay cu 1 tsf, 4 ft base", 2, 2000, 4, 30, ab4 * 9},
        {"7 ft base at 30 ft reduced", 2, 2000, 7, 30, ab7 * 9 * 2.5f / (12 * 7 * a + 2.5f * b)},
        {"clay limited to 40 tsf", 2, 10000, 4, 30, ab4 * 40},
        {"shale not limited", 3, 10000, 4, 30, ab4 * 45},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Layer L = uniform(c.type);
        set(L.CU, c.cu);
        set(L.NC, 9);
        set(L.COEF, 0.5f);
        EXPECT_NEAR(run(L, {.DB = c.DB, .z = c.z}).r.QB, c.expected, c.expected * 1e-4);
    }
    EXPECT_NEAR(2.5f / (12 * 7 * a + 2.5f * b), 0.877, 1e-3);

    const Layer strong = rock(kStrongRock, 1440000, 1e8f);
    const Outcome o = run(strong, {});
    EXPECT_NEAR(o.r.QB, 3 * (3.3333333 / 20) * 720 * 0.7854 * 9, 1.0) << "2545 tons";
    EXPECT_EQ(o.w.rockFlag, 0);
    EXPECT_EQ(o.w.zone, 6);
    EXPECT_NEAR(o.w.Ab, 0.7854 * 9, 1e-4);
    EXPECT_NEAR(o.rock.lastRockPsi, 10000, 1e-2);

    Layer weak4 = strong;
    weak4.TYPE = 4;
    set(weak4.QUR, 100000);
    EXPECT_EQ(run(weak4, {}).r.QB, 0) << "type 4 below 1000 psi carries side only";
}

TEST(BaseResistance, FixedUnitValue)
{
    Layer L = clay(2000, 0.5f);
    set(L.QBLIM, -40000);
    EXPECT_NEAR(run(L, {.DB = 4}).r.QB, kPi * 4 * 20, 1e-3);
    set(L.QBLIM, 10000);
    EXPECT_NEAR(run(L, {.DB = 4}).r.QB, kPi * 4 * 5, 1e-3) << "a cap of 5 tsf";
}

TEST(BaseResistance, LimitsAreNotExtrapolatedPastTheLayerBottom)
{
    // Below a fractional TOPLENG the last step of a layer ends past its bottom (FK 10.78 of
    // 10 ft). Extrapolating from "no limit" at the top to 40000 psf at the bottom would give
    // about -8E8 psf, a fixed unit base resistance of 4E5 tsf.
    Layer L = uniform(kSand, 10);
    L.ISAND = 1;
    set(L.BLOWS, 40);
    set(L.COEF, 0.5f);
    L.QBLIM[BOTTOM] = 40000;
    const Outcome o = run(L, {.z = 10.78f});
    // Single precision near 1E10 leaves the bottom value within 1024 psf.
    EXPECT_NEAR(o.r.QB, o.w.Ab * 20, o.w.Ab * 0.52) << "the bottom value caps 24 tsf at 20";
}

TEST(BaseResistance, NamedCases)
{
    struct Case {
        const char *name;
        std::function<Layer()> layer;
        StepSetup setup;
        Real QB;
    };
    const Real ab3 = kPi * 9 / 4; // 7.0695 ft²
    const Case cases[] = {
        // cu 1500 psf: Nc 8 + 0.5 = 8.5; r = 4.5 / 3 = 1.5 < 3: x 0.6666667 x 1.25; cu 0.75 tsf.
        {"clay Nc from strength and embedment",
         [] {
             Layer L = uniform(2);
             set(L.CU, 1500);
             set(L.COEF, 0.5f);
             return L;
         },
         {.z = 4.5f},
         ab3 * 0.75f * 8.5f * 0.6666667f * 1.25f},
        // No undrained strength: cu = N / 10 = 2 tsf, Nc 9.
        {"clay strength from the blow count",
         [] {
             Layer L = uniform(2);
             set(L.BLOWS, 20);
             set(L.COEF, 0.5f);
             set(L.NC, 9);
             return L;
         },
         StepSetup{}, ab3 * 18},
        // phi 38: 25.6 tsf, 15 ft < 10 x 3 ft: x 15 / 30; no large-base reduction at 3 ft.
        {"sand shallow-depth reduction only", [] { return sand(1, 0.5f, 38); }, {.sandTip = 1, .z = 15},
         ab3 * 25.6f * 15 / 30},
        {"sand blow count of exactly 50: 30 tsf",
         [] {
             Layer L = sand(1, 0.5f, 0);
             set(L.BLOWS, 50);
             return L;
         },
         StepSetup{}, ab3 * 30},
        // Ksp = (3 + 1/3) / (10 x 2) = 0.16667; 3 Ksp x 100 tsf x 0.7854 x 9.
        {"strong rock of type 4 above 1000 psi carries base",
         [] { return rock(kStrongRockSideOrBase, 200000, 200000); },
         StepSetup{}, 3 * (10.0f / 3 / 20) * 100 * 0.7854f * 9},
        // A fixed 20 tsf on the socket area 0.7854 x 2² = 3.1416 ft², not on the 3 ft base.
        {"fixed unit base on a rock socket uses the socket area",
         [] {
             Layer L = rock(kStrongRock, 1440000, 1e8f, 2);
             set(L.QBLIM, -40000);
             return L;
         },
         StepSetup{}, 20 * 0.7854f * 4},
        // Socket diameter taken as the 3 ft stem: 3 x 0.16667 x 720 x 7.0686 = 2545 tons.
        {"strong rock without a socket diameter uses the stem",
         [] { return rock(kStrongRock, 1440000, 1e8f, 0); },
         StepSetup{}, 3 * (10.0f / 3 / 20) * 720 * 0.7854f * 9},
        {"strong rock without a joint spacing gives no base",
         [] {
             Layer L = rock(kStrongRock, 1440000, 1e8f);
             set(L.CS, 0);
             return L;
         },
         StepSetup{}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome o = run(c.layer(), c.setup);
        EXPECT_TRUE(std::isfinite(o.r.QB));
        EXPECT_NEAR(o.r.QB, c.QB, std::fabs(c.QB) * 2e-5 + 1e-6);
    }
}

TEST(BaseResistance, RockSocketWithoutDiameterSetsAreaAndZoneFromTheStem)
{
    const Outcome o = run(rock(kStrongRock, 1440000, 1e8f, 0), StepSetup{});
    EXPECT_NEAR(o.w.Ab, 0.7854 * 9, 1e-4);
    EXPECT_EQ(o.w.zone, 6);
    EXPECT_EQ(o.w.rockFlag, 0);
}

TEST(BaseResistance, ALimitGivenOnlyAtTheBottomHoldsExactlyThere)
{
    // "No limit" (1E10 psf) at the top and a limit at the bottom: at the bottom step the limit is
    // the bottom value itself, not that value plus the rounding of 1E10 (1024 psf in single precision).
    struct Case {
        const char *name;
        Real z;        // the step; the layer is 0 to 10 ft
        Real f, QB;    // tsf, tons
    };
    const Real ab3 = kPi * 9 / 4;
    const Case cases[] = {
        // Clay cu 10000 psf, alpha 0.55: 2.75 tsf capped at 4000 / 2000 = 2.0 tsf; base 9 x 5 = 45
        // tsf capped at 40000 / 2000 = 20 tsf.
        {"at the layer bottom", 10, 2.0f, 20 * ab3},
        {"past the layer bottom (fractional top portion)", 10.6f, 2.0f, 20 * ab3},
        // Nine tenths of the way down the limit is still about 1E9 psf: no cap.
        {"inside the layer", 9, 2.75f, 40 * ab3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Layer L = uniform(kClay, 10);
        set(L.CU, 10000);
        set(L.COEF, 0.55f);
        set(L.NC, 9);
        set(L.TRANLM, NOLIMIT, 4000);
        set(L.QBLIM, NOLIMIT, 40000);
        // A tip 30 ft down: deep enough for no embedment reduction of Nc (given here anyway).
        const Outcome o = run(L, {.z = c.z, .L = 30});
        EXPECT_NEAR(o.r.f, c.f, 1e-6);
        EXPECT_NEAR(o.r.QB, c.QB, c.QB * 1e-6);
    }
}

TEST(BaseAverage, WeightsOverTwoBaseDiameters)
{
    ProjectInput run;
    run.DSTART = 2;
    const Shaft s = shaftGeometry(run, 2);
    DepthWalk walk;
    walk.state.zone = s.zone;
    walk.feet.resize(20);
    for (int m = 0; m < 20; ++m)
        walk.feet[m].base = static_cast<Real>(10 * m);
    // j = 5: m0 = 6, weights 0, 0.3, 0.6, 0.5 at m = 6 to 9.
    EXPECT_NEAR(averagedBase(walk, s, 0, 5), (0.3 * 70 + 0.6 * 80 + 0.5 * 90) / 1.4, 1e-3);

    for (int m = 8; m < 20; ++m)
        walk.feet[m].rockFlag = 0;
    EXPECT_NEAR(averagedBase(walk, s, 0, 5), (0.3 * 70 + 0.6 * 70 + 0.5 * 70) / 1.4, 1e-3)
        << "rock below sand takes the last sand value";

    walk.state.zone = 1;
    EXPECT_NEAR(averagedBase(walk, s, 0, 5), 60, 1e-4) << "a one-foot zone has only the zero weight";
}
