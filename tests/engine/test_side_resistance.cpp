// Unit side resistance of one depth step by material, the friction angle from blow counts, and
// the effective stress the depth walk carries through rock under water.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "geomaterial.h"
#include "layer_fixtures.h"
#include "resistance.h"

using namespace engine;
using namespace fixtures;

TEST(FrictionAngleFromBlowCount, ThreeOverburdenCurves)
{
    struct Case {
        const char *name;
        Real N, sigvPsf, expected;
    };
    const Case cases[] = {
        {"N 20 at the surface", 20, 0, 45},
        {"N 20 at 20 psi", 20, 2880, 36},
        {"N 30 at 30 psi", 30, 4320, 37.5f},
        {"N 5 at 40 psi", 5, 5760, 15},
        {"N 8 at 10 psi, between B and A", 8, 1440, 37 - 0.5f * (37 - 31)},
        {"N 3 at 10 psi, below 6", 3, 1440, 33 - 0.5f * 3},
        {"N 40 at 10 psi", 40, 1440, 41 + 10 * 4 / 20.0f},
        {"N 60 at 10 psi", 60, 1440, 45},
        {"N 70 at 30 psi", 70, 4320, 42 + 10 * 3 / 20.0f},
        {"N 8 at 30 psi", 8, 4320, 31},
        {"N 95 at 30 psi", 95, 4320, 45},
        {"N 50 at 50 psi", 50, 7200, 39},
        {"N 95 at 50 psi", 95, 7200, 45},
        {"negative N counts as zero", -3, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(PHIFROMN(c.N, c.sigvPsf), c.expected, 1e-4);
    }
}

TEST(FrictionAngleFromBlowCount, CurveBoundaries)
{
    struct Case {
        const char *name;
        Real N, psi, expected;
    };
    const Case cases[] = {
        {"N 0 at 10 psi lies on the way to 30", 0, 10, 15},
        {"N 6 at 20 psi is curve A", 6, 20, 30},
        {"N 21 at 10 psi", 21, 10, 36.2f + 10 * 8.8f / 20},
        {"N 55 at 20 psi", 55, 20, 45},
        {"N 56 at 20 psi", 56, 20, 45},
        {"N 6 at 30 psi", 6, 30, 30},
        {"N 10 at 30 psi, between A and C", 10, 30, 32 - 0.5f * (32 - 31)},
        {"N 55 at 30 psi", 55, 30, 45 - 0.5f * (45 - 39)},
        {"N 56 at 30 psi, C towards 45", 56, 30, 39.2f + 10 * (45 - 39.2f) / 20},
        {"N 90 at 30 psi", 90, 30, 44 + 10 * 1 / 20.0f},
        {"N 10 at 40 psi", 10, 40, 30},
        {"N 11 at 40 psi is curve C", 11, 40, 31.2f},
        {"N 90 at 60 psi", 90, 60, 44},
        {"N 91 at 60 psi", 91, 60, 45},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(PHIFROMN(c.N, c.psi * 144), c.expected, 1e-4);
    }
}

TEST(SideResistance, ClayAlphaAndLimit)
{
    Layer L = clay(1000, 0.55f);
    Outcome o = run(L, {});
    EXPECT_NEAR(o.r.f, 0.275, 1e-6);
    EXPECT_NEAR(o.w.QS, 3.142 * 3 * 0.275, 1e-4) << "2.59 tons for one foot";

    set(L.TRANLM, 400);
    o = run(L, {});
    EXPECT_NEAR(o.r.f, 0.2, 1e-6);
}

TEST(SideResistance, ClayFromBlowCountWarns)
{
    Layer L = uniform(kClay);
    set(L.BLOWS, 10);
    set(L.COEF, 0.5f);
    set(L.NC, 9);
    const Outcome o = run(L, {});
    EXPECT_NEAR(o.r.f, 10 * 0.1 * 2000 * 0.5 / 2000, 1e-6);
    EXPECT_TRUE(has(o.r.notes, StepMessage::ClayFromBlowCount));
}

TEST(SideResistance, RockTerm)
{
    struct Case {
        const char *name;
        int type, load;
        Real qu, expected;
    };
    const Case cases[] = {
        {"soft rock: 0.15 qu", 7, 1, 40000, 3.0f},
        {"400 psi: 2.5 sqrt(qu)", 7, 1, 57600, 3.6f},
        {"type 4 above 1000 psi carries base only", 4, 1, 200000, 0},
        {"type 4 in uplift keeps its side", 4, 2, 200000, 2.5f * 144 * std::sqrt(200000.0f / 144) / 2000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(run(rock(c.type, c.qu, 1e7f), {.load = c.load}).r.f, c.expected, 1e-4);
    }
}

TEST(SideResistance, BetaLimitsAndUplift)
{
    // sigma at mid-step: 500 ft of 120 pcf is more than enough for the 2.1 tsf limit.
    const Layer beta = sand(2, 1.0f, 35);
    EXPECT_NEAR(run(beta, {.SIGV = 6000}).r.f, 2.1, 1e-6);

    Layer gravel = uniform(kGravel);
    gravel.ISAND = 2;
    set(gravel.COEF, 1.0f);
    set(gravel.BLOWS, 40);
    EXPECT_NEAR(run(gravel, {.SIGV = 6000}).r.f, (6000 + 60) / 2000.0, 1e-4) << "gravel is not limited";

    const Outcome u = run(clay(1000, 0.5f), {.load = 2, .UPRED = 0.8f, .RATIO = 2.5f});
    EXPECT_NEAR(u.r.f, 1000 * 0.8 * 2.5 * 0.5 / 2000, 1e-5) << "alpha shear times UPRED and RATIO";
    EXPECT_EQ(u.r.QB, 0) << "no base resistance in uplift";

    EXPECT_NEAR(run(beta, {.load = 2, .UPRED = 0.8f, .RATIO = 2.5f, .SIGV = 1000}).r.f, (1000 + 60) / 2000.0 * 0.8,
                1e-5)
        << "beta stress times UPRED only";
}

TEST(SideResistance, SandByKWithDefaultCoefficient)
{
    Layer L = sand(1, 0.25f, 30);
    L.coefComputed = true;
    // SIGV after the step: 1000 + 120 psf.
    EXPECT_NEAR(run(L, {.SIGV = 1000}).r.f, 0.25 * std::tan(30 / 57.29578) * 1120 / 2000, 1e-5);
}

TEST(SideResistance, MissingDataMessages)
{
    Layer L = sand(1, 0.5f, 0);
    set(L.GAMMA, 40);
    const Outcome o = run(L, {});
    EXPECT_TRUE(has(o.r.notes, StepMessage::MissingUnitWeight));
    EXPECT_TRUE(has(o.r.notes, StepMessage::MissingSandStrength));

    Layer gravel = uniform(kGravellySand);
    gravel.ISAND = 2;
    gravel.coefComputed = true;
    set(gravel.BLOWS, 25);
    EXPECT_TRUE(has(run(gravel, {}).r.notes, StepMessage::GravelBlowCount)) << "25 blows or fewer";
    set(gravel.BLOWS, 26);
    EXPECT_FALSE(has(run(gravel, {}).r.notes, StepMessage::GravelBlowCount));
}

TEST(SideResistance, NamedCases)
{
    struct Case {
        const char *name;
        std::function<Layer()> layer;
        StepSetup setup;
        Real f, QS, SIGV;
    };
    const Real perimeter3 = kPi * 3; // 9.426 ft
    const Case cases[] = {
        // SIGV 1000 + (120 - 62.4) = 1057.6; at mid-step 1057.6 - 28.8 = 1028.8; f = 0.514 x 0.8.
        {"sand beta below the water table", [] { return sand(2, 0.8f, 35); }, {.WTD = 10, .SIGV = 1000, .z = 20},
         0.41152f, 3.878988f, 1057.6f},
        {"sand beta above the water table", [] { return sand(2, 0.8f, 35); }, {.SIGV = 1000, .z = 20}, 0.424f,
         3.996624f, 1120},
        // 40 pcf under water is 22.4 pcf lighter than water: the step adds nothing, so SIGV stays
        // 1000 and so does the mid-step stress; f = 1000 / 2000 x 0.8 = 0.4.
        {"sand beta lighter than water adds no stress",
         [] {
             Layer L = sand(2, 0.8f, 35);
             set(L.GAMMA, 40);
             return L;
         },
         {.WTD = 10, .SIGV = 1000, .z = 20}, 0.4f, 0.4f * perimeter3, 1000},
        // Rock carries no unit weight: under water SIGV keeps its 500 psf.
        {"rock step under water keeps the stress",
         [] {
             Layer L = rock(kStrongRock, 40000, 400000);
             set(L.GAMMA, 0);
             return L;
         },
         {.WTD = 0, .SIGV = 500}, 3.0f, 3.0f * perimeter3, 500},
        // SIGV 2880 psf = 20 psi, N 20: 45 - (45 - 36) x 20 / 20 = 36 deg; f = 0.5 tan 36 x 2880 / 2000.
        {"sand K with the angle from the blow count",
         [] {
             Layer L = sand(1, 0.5f, 0);
             set(L.BLOWS, 20);
             return L;
         },
         {.SIGV = 2760}, 0.5231106f, 0.5231106f * perimeter3, 2880},
        // Shear 53 x 2000 / 53 = 2000 psf, alpha 0.5.
        {"shale strength from the blow count",
         [] {
             Layer L = uniform(kClayShale);
             set(L.BLOWS, 53);
             set(L.COEF, 0.5f);
             set(L.NC, 7);
             return L;
         },
         StepSetup{}, 0.5f, 0.5f * perimeter3, 120},
        // The lesser strength, 57600 psf = 400 psi: 2.5 x 144 x 20 / 2000.
        {"rock with weaker concrete", [] { return rock(kStrongRock, 100000, 57600); }, StepSetup{}, 3.6f,
         3.6f * perimeter3, 120},
        // FK 12 in a 10 ft layer: 50000 - 10000 x 1.2 = 38000 lies below both ends, the top 50000
        // is used: 2.5 x 144 sqrt(347.22) / 2000 = 3.3541.
        {"rock strength below both ends takes the top value",
         [] {
             Layer L = rock(kStrongRock, 50000, 1e7f, 3, 10);
             set(L.QUR, 50000, 40000);
             return L;
         },
         {.z = 12}, 3.354102f, 31.61577f, 120},
        // Socket 1.5 x 2 = 3 ft: 0.15 x 40000 / 2000 = 3 tsf on 9.426 ft.
        {"socket diameter scales with the trial diameter", [] { return rock(kStrongRock, 40000, 1e7f, 2); },
         {.D = 4.5f, .DB = 4.5f, .DRATIO = 1.5f}, 3.0f, 28.278f, 120},
        {"rock without a socket diameter uses the stem perimeter", [] { return rock(kStrongRock, 40000, 1e7f, 0); },
         StepSetup{}, 3.0f, 28.278f, 120},
        // Recomputed at 10 ft: 2 - 0.15 x 3.048^0.75 = 1.65398; sigma at mid-step 60 psf.
        {"gravelly sand with the computed coefficient",
         [] {
             Layer L = uniform(kGravellySand);
             L.ISAND = 2;
             L.coefComputed = true;
             set(L.COEF, 1.8f, 1.5f);
             set(L.BLOWS, 30);
             return L;
         },
         {.SIGV = 0}, 0.0496194f, 0.0496194f * perimeter3, 120},
        // At 30 ft: 3.4 exp(-0.085 x 9.144) = 1.56289; (10000 + 120 - 60) / 2000 x 1.56289, no 2.1 limit.
        {"gravel with the computed coefficient is not limited",
         [] {
             Layer L = uniform(kGravel);
             L.ISAND = 2;
             L.coefComputed = true;
             set(L.COEF, 3.0f, 1.0f);
             set(L.BLOWS, 40);
             return L;
         },
         {.SIGV = 10000, .z = 30}, 7.861327f, 7.861327f * perimeter3, 10120},
        // tan 30 x 1000 x 0.7 x 2.5 x 0.5 / 2000.
        {"uplift on a bell scales the K shear", [] { return sand(1, 0.5f, 30); },
         {.load = 2, .UPRED = 0.7f, .RATIO = 2.5f, .SIGV = 880}, 0.2525907f, 0.2525907f * perimeter3, 1000},
        {"a coefficient at one end only adds nothing",
         [] {
             Layer L = clay(1000, 0.5f);
             set(L.COEF, 0.5f, 0);
             return L;
         },
         StepSetup{}, 0, 1e-10f, 120},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome o = run(c.layer(), c.setup);
        EXPECT_NEAR(o.r.f, c.f, std::fabs(c.f) * 2e-5 + 1e-7);
        EXPECT_NEAR(o.w.QS, c.QS, std::fabs(c.QS) * 2e-5 + 1e-12);
        EXPECT_NEAR(o.w.SIGV, c.SIGV, 1e-2);
    }
}

TEST(SideResistance, LrfdSumUsesTheLayerFactor)
{
    Layer L = clay(1000, 0.55f);
    L.RFSIDE = 0.6f;
    const Outcome o = run(L, StepSetup{});
    EXPECT_NEAR(o.w.QS, 9.426 * 0.275, 1e-4);
    EXPECT_NEAR(o.w.QSLRFD, 9.426 * 0.275 * 0.6, 1e-4) << "1.5553 tons";
}

TEST(EffectiveStress, NeverFallsThroughRockUnderWater)
{
    // Water at the surface, weak rock 0 to 40 ft (no unit weight), sand 40 to 80 ft at 120 pcf
    // (18.85 kN/cu m = 119.997 pcf in SI) by beta 0.5, 3 ft shaft. The rock steps add nothing,
    // so the sand starts from 0 and each of its steps adds GAMMA - 62.4: at the k-th sand step
    // the mid-step stress is (GAMMA - 62.4)(k - 0.5) and f = that / 2000 x 0.5, QS rising.
    struct Case {
        const char *name;
        const char *project;
        double gamma;
    };
    const Case cases[] = {{"English", "cap-sand-below-weak-rock.tnd", 120},
                          {"SI", "cap-sand-below-weak-rock-si.tnd", 18.85 * 6.3659}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Profile pr;
        const DepthWalk walk = walkOf(c.project, pr);
        ASSERT_EQ(walk.lastTip, 80);
        double previousQS = walk.at(40).QS;
        for (int k = 1; k <= 40; ++k) {
            SCOPED_TRACE("sand step " + std::to_string(k));
            const FootRecord &rec = walk.at(40 + k);
            ASSERT_TRUE(rec.stored);
            const double f = (c.gamma - 62.4) * (k - 0.5) / 2000 * 0.5;
            EXPECT_NEAR(rec.f, f, 1e-4 * f + 1e-6);
            EXPECT_GT(rec.QS, previousQS);
            EXPECT_NEAR(rec.QS - previousQS, 3.142 * 3 * f, 2e-3 * f + 1e-3);
            previousQS = rec.QS;
        }
        EXPECT_NEAR(walk.state.SIGV, (c.gamma - 62.4) * 40, 0.05);
    }
}

TEST(EffectiveStress, DecomposedRockBelowStrongRockUnderWater)
{
    // Water at the surface, strong rock 0 to 20 ft, decomposed rock 20 to 60 ft at 130 pcf,
    // N 50, a 3 ft socket; proposed depth 50 ft. Above 50 + 2 x 3 = 56 ft each step takes the
    // walk's stress, which starts from 0 below the rock: 67.6 k psf at the k-th step. Side and
    // base of the step follow from it.
    Profile pr;
    const DepthWalk walk = walkOf("rock-decomposed-below-strong.tnd", pr);
    ASSERT_GE(walk.lastTip, 55);
    double previousQS = walk.at(20).QS;
    for (int k = 1; k <= 35; ++k) {
        SCOPED_TRACE("decomposed-rock step " + std::to_string(k));
        const FootRecord &rec = walk.at(20 + k);
        ASSERT_TRUE(rec.stored);
        const GeomaterialValues v = decomposedStep(static_cast<Real>(67.6 * k), 50, 3);
        ASSERT_GT(v.SHEAR, 0);
        EXPECT_NEAR(rec.f, v.SHEAR / 2000, 1e-4 * v.SHEAR / 2000);
        EXPECT_NEAR(rec.base, v.QBTOT, 1e-4 * v.QBTOT);
        EXPECT_GT(rec.QS, previousQS);
        previousQS = rec.QS;
    }
}
