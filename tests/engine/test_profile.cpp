// The profile model: default coefficients, normalisation and SI conversion, rounding of layer
// bottoms, the overburden at the top of the side zone and interpolation inside a layer.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "layer_fixtures.h"
#include "profile.h"

using namespace engine;
using namespace fixtures;

namespace {

Layer layer(int type, Real top, Real bottom, Real isand = 0)
{
    Layer L;
    L.TYPE = type;
    L.SOIL = static_cast<Real>(type);
    L.TOP = top;
    L.DEPTH = bottom;
    L.ISAND = isand;
    return L;
}

// Sand of 100 to 120 pcf from the surface to bottom1, then of 130 pcf down to bottom2 (ft).
ProjectInput twoSands(Real TOPLENG, Real WTD, Real bottom1, Real bottom2)
{
    ProjectInput p = project(1);
    p.TOPLENG = TOPLENG;
    p.WTD = WTD;
    LayerInput a = inputLayer(kSand, bottom1), b = inputLayer(kSand, bottom2);
    set(a.GAMMA, 100, 120);
    set(b.GAMMA, 130);
    p.layers = {a, b};
    p.NLAYER = 2;
    return p;
}

} // namespace

TEST(SideCoefficientDefault, ByTypeAndDepth)
{
    struct Case {
        const char *name;
        int type;
        Real isand, z, cu, blows, expected;
    };
    const Case cases[] = {
        {"clay cu 3000 (x 1.417)", 2, 0, 10, 3000, 0, 0.55f},
        {"clay cu 4000 (x 1.890)", 2, 0, 10, 4000, 0, 0.511f},
        {"clay cu 6000 (x 2.834)", 2, 0, 10, 6000, 0, 0.55f},
        {"shale between the limits", 3, 0, 10, 4233.6f, 0, 0.5f},
        {"sand K method takes the lower limit", 1, 1, 16, 0, 30, 0.25f},
        {"sand beta at 16 ft, N 30", 1, 2, 16, 0, 30, 0.96f},
        {"sand beta at 16 ft, N 10", 1, 2, 16, 0, 10, 0.64f},
        {"sand beta at the surface is limited", 1, 2, 0, 0, 30, 1.2f},
        {"gravelly sand at 10 ft", 8, 2, 10, 0, 30, 1.6541f},
        {"gravelly sand at the surface", 8, 2, 0, 0, 30, 1.8f},
        {"gravel at 10 ft", 9, 2, 10, 0, 30, 2.6243f},
        {"gravel at the surface is limited", 9, 2, 0, 0, 30, 3.0f},
        {"rock gets the lower limit", 7, 0, 10, 0, 0, 0.25f},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(defaultCoefficient(layer(c.type, 0, 20, c.isand), c.z, c.cu, c.blows), c.expected, 5e-4);
    }
}

TEST(Normalisation, DefaultsAndSwitches)
{
    ProjectInput p = project(1);
    p.RATIO = 1;
    LayerInput clay = inputLayer(2, 20);
    clay.CU[TOP] = clay.CU[BOTTOM] = 3000;
    LayerInput shale = inputLayer(3, 40);
    LayerInput given = inputLayer(2, 60);
    given.NC[TOP] = 7;
    given.NC[BOTTOM] = 8;
    given.COEF[TOP] = 0.4f;
    given.COEF[BOTTOM] = 0.5f;
    p.layers = {clay, shale, given};
    p.NLAYER = 3;
    const Profile pr = normaliseProfile(p);
    EXPECT_EQ(pr.run.RATIO, 0) << "a ratio of exactly 1 is a straight shaft";
    EXPECT_EQ(pr.run.DIALIM, 3) << "no largest diameter: the single diameter DSTART";
    EXPECT_TRUE(pr.ncComputed);
    EXPECT_NEAR(pr.layers[0].NC[TOP], 6.0, 1e-5);
    EXPECT_NEAR(pr.layers[0].NC[BOTTOM], 9.0, 1e-5) << "14.0 computed, limited to 9 in clay";
    EXPECT_NEAR(pr.layers[1].NC[TOP], 7.0, 1e-5) << "shale at 20 ft: 14.0 computed, limited to 7";
    EXPECT_EQ(pr.layers[2].NC[TOP], 7) << "given values stay";
    EXPECT_TRUE(pr.layers[0].coefComputed);
    EXPECT_NEAR(pr.layers[0].COEF[TOP], 0.55, 1e-6);
    EXPECT_FALSE(pr.layers[2].coefComputed);
    EXPECT_EQ(pr.layers[2].COEF[BOTTOM], 0.5f);
    EXPECT_EQ(pr.layers[1].TOP, 20);
    EXPECT_NEAR(pr.run.Ec, 3600000 * 0.072, 1) << "psi to tsf";
}

TEST(Normalisation, SiInputToInternalUnits)
{
    ProjectInput p = project(2);
    p.P = 100;
    p.WTD = 2;
    p.DSTART = 1;
    p.DIALIM = 2;
    p.TOPLENG = 1.5f;
    p.Ec = 2.0e7f;
    LayerInput sand = inputLayer(1, 10);
    sand.GAMMA[TOP] = 18;
    sand.CU[BOTTOM] = 50;
    sand.TRANLM[TOP] = 100;
    sand.QUR[TOP] = 1000;
    p.layers = {sand};
    p.NLAYER = 1;
    Profile pr = normaliseProfile(p);
    EXPECT_NEAR(pr.run.P, 11.24, 1e-4);
    // Lengths with 1 / 0.3048 ft per metre, to 0.0001 ft.
    EXPECT_NEAR(pr.run.WTD, 6.5617, 1e-5);
    EXPECT_NEAR(pr.run.DSTART, 3.2808, 1e-5);
    EXPECT_NEAR(pr.run.TOPLENG, 4.9213, 1e-5);
    EXPECT_NEAR(pr.layers[0].DEPTH, 32.8084, 1e-4);
    EXPECT_NEAR(pr.layers[0].GAMMA[TOP], 114.586, 1e-2);
    EXPECT_NEAR(pr.layers[0].CU[BOTTOM], 1044.25, 1e-2);
    EXPECT_NEAR(pr.layers[0].TRANLM[TOP], 2088.5, 1e-1);
    EXPECT_NEAR(pr.layers[0].TRANLM[BOTTOM], 1e10 * 20.885, 1e7) << "no limit stays far beyond any value";
    EXPECT_NEAR(pr.run.Ec, 2.0e7 * 20.885 / 2000, 10);
    EXPECT_EQ(pr.layers[0].QUR[TOP], 1000) << "rock values wait for the echo";
    convertRockAfterEcho(pr);
    EXPECT_NEAR(pr.layers[0].QUR[TOP], 20885, 1e-1);
}

TEST(Normalisation, LayerBottomsRoundHalfUpBelowTopPortion)
{
    struct Case {
        const char *name;
        Real bottom, expected;
    };
    const Case cases[] = {{"20.4 ft", 20.4f, 20}, {"20.5 ft", 20.5f, 21}, {"whole", 20, 20}, {"20.99", 20.99f, 21}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ProjectInput p = project(1);
        p.TOPLENG = 2.2f;
        p.layers = {inputLayer(2, 1.6f), inputLayer(2, c.bottom)};
        p.NLAYER = 2;
        Profile pr = normaliseProfile(p);
        roundLayerBottoms(pr);
        EXPECT_EQ(pr.layers[1].DEPTH, c.expected);
        EXPECT_EQ(pr.layers[0].DEPTH, 1.6f) << "above TOPLENG: not rounded";
        EXPECT_EQ(pr.layers[1].TOP, 1.6f);
    }
}

TEST(Normalisation, LayerBottomsBelowTheTopPortion)
{
    struct Case {
        const char *name;
        int units;
        Real topleng, bottom1, bottom2;
        Real expected1, expected2;
    };
    const Case cases[] = {
        {"a bottom at the top portion is not below it", 1, 5.6f, 5.6f, 12.5f, 5.6f, 13},
        {"a bottom just below the top portion is rounded", 1, 5.6f, 5.7f, 12.4f, 6, 12},
        {"half a foot rounds up", 1, 0, 7.5f, 8.49f, 8, 8},
        // 6.25 m = 20.505 ft and 3.05 m = 10.006 ft.
        {"SI bottoms are rounded in feet", 2, 0, 3.05f, 6.25f, 10, 21},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ProjectInput p = project(c.units);
        p.TOPLENG = c.topleng;
        p.layers = {inputLayer(2, c.bottom1), inputLayer(2, c.bottom2)};
        p.NLAYER = 2;
        Profile pr = normaliseProfile(p);
        roundLayerBottoms(pr);
        EXPECT_NEAR(pr.layers[0].DEPTH, c.expected1, 1e-5);
        EXPECT_NEAR(pr.layers[1].DEPTH, c.expected2, 1e-5);
        EXPECT_EQ(pr.layers[1].TOP, pr.layers[0].DEPTH) << "the top follows the rounded bottom above";
        roundLayerBottoms(pr);
        EXPECT_NEAR(pr.layers[1].DEPTH, c.expected2, 1e-5) << "rounding again changes nothing";
    }
}

TEST(Normalisation, GravelsTakeTheBetaMethod)
{
    ProjectInput p = project(1);
    LayerInput gsand = inputLayer(8, 10), gravel = inputLayer(9, 20);
    p.layers = {gsand, gravel};
    p.NLAYER = 2;
    const Profile pr = normaliseProfile(p);
    EXPECT_EQ(pr.layers[0].ISAND, 2);
    EXPECT_EQ(pr.layers[1].ISAND, 2);
    EXPECT_TRUE(pr.layers[0].coefComputed);
    // Gravelly sand at the surface: 2.0, limited to 1.8; at 10 ft 2 - 0.15 x 3.048^0.75 = 1.654.
    EXPECT_NEAR(pr.layers[0].COEF[TOP], 1.8, 1e-6);
    EXPECT_NEAR(pr.layers[0].COEF[BOTTOM], 1.65398, 1e-4);
    // Gravel at 10 ft: 3.4 exp(-0.25908) = 2.6240; at 20 ft 3.4 exp(-0.51816) = 2.0251.
    EXPECT_NEAR(pr.layers[1].COEF[TOP], 2.62399, 1e-4);
    EXPECT_NEAR(pr.layers[1].COEF[BOTTOM], 2.02509, 1e-4);
    EXPECT_TRUE(pr.ncComputed) << "layers without Nc set the run-wide flag whatever their type";
    EXPECT_EQ(pr.layers[0].NC[TOP], 0) << "only clay types get a default Nc";
}

TEST(Normalisation, SiLengthsOfWholeFeetStayWhole)
{
    // 1 / 0.3048 ft per metre, rounded to 0.0001 ft in double: a length entered as a whole
    // number of feet in metres reaches the engine as that number, so no whole-foot count falls
    // one short (3.2808 made 0.9144 m 2.99996 ft).
    struct Case {
        Real metres, feet;
    };
    const Case cases[] = {{0.3048f, 1},     {0.9144f, 3},       {1.524f, 5},      {14.6304f, 48},
                          {0.1524f, 0.5f},  {1.5f, 4.9213f},    {152.4f, 500},    {0, 0},
                          {3.048f, 10},     {30.48f, 100},      {1e-5f, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.metres);
        EXPECT_EQ(feetFromMetres(c.metres), c.feet);
    }
    EXPECT_EQ(feetFromMetres(FLT_MAX), HUGE_VALF) << "beyond single precision, as a product would be";
    EXPECT_EQ(metresFromFeet(48), 14.6304f);
    EXPECT_EQ(metresFromFeet(3), 0.9144f);

    ProjectInput p = project(2);
    p.DSTART = 0.9144f;
    p.DIALIM = 1.3716f;
    p.TOPLENG = 1.524f;
    p.BS = 0.9144f;
    p.WTD = 3.048f;
    p.DGH = 14.6304f;
    LayerInput clay = inputLayer(2, 4.572f);
    clay.CS[TOP] = 0.6096f;
    clay.DISCT[TOP] = 0.03048f;
    clay.BDS[BOTTOM] = 1.2192f;
    LayerInput rock = inputLayer(7, 14.6304f);
    p.layers = {clay, rock};
    p.NLAYER = 2;
    Profile pr = normaliseProfile(p);
    convertRockAfterEcho(pr);
    EXPECT_EQ(pr.run.DSTART, 3);
    EXPECT_EQ(pr.run.DIALIM, 4.5f);
    EXPECT_EQ(pr.run.TOPLENG, 5);
    EXPECT_EQ(pr.run.BS, 3);
    EXPECT_EQ(pr.run.WTD, 10);
    EXPECT_EQ(pr.run.DGH, 48);
    EXPECT_EQ(pr.layers[0].DEPTH, 15);
    EXPECT_EQ(pr.layers[1].TOP, 15);
    EXPECT_EQ(pr.layers[1].DEPTH, 48);
    EXPECT_EQ(pr.layers[0].CS[TOP], 2);
    EXPECT_EQ(pr.layers[0].DISCT[TOP], 0.1f);
    EXPECT_EQ(pr.layers[0].BDS[BOTTOM], 4);
    EXPECT_EQ(trialDiameterCount(pr.run.DSTART, pr.run.DIALIM), 4) << "3, 3.5, 4 and 4.5 ft";
}

TEST(Normalisation, SiHeaderAndLayerValues)
{
    ProjectInput p = project(2);
    p.DSTART = 0.9f;
    p.DIALIM = 0.5f;
    p.DGH = 10;
    p.BS = 0.3f;
    p.WTD = 1;
    p.Ec = 2.5e7f;
    LayerInput clay = inputLayer(2, 12);
    clay.CU[TOP] = clay.CU[BOTTOM] = 100;
    clay.QBLIM[TOP] = clay.QBLIM[BOTTOM] = -1000;
    clay.GAMMA[TOP] = clay.GAMMA[BOTTOM] = 19;
    clay.EL[TOP] = 1000;
    clay.QUR[TOP] = 500;
    clay.BDS[TOP] = 1;
    p.layers = {clay};
    p.NLAYER = 1;
    Profile pr = normaliseProfile(p);
    EXPECT_NEAR(pr.run.DSTART, 2.9528, 1e-5);
    EXPECT_NEAR(pr.run.DIALIM, 2.9528, 1e-5) << "the largest diameter follows the first";
    EXPECT_NEAR(pr.run.DGH, 32.8084, 1e-4);
    EXPECT_NEAR(pr.run.BS, 0.9843, 1e-5);
    EXPECT_NEAR(pr.run.WTD, 3.2808, 1e-5);
    EXPECT_NEAR(pr.run.Ec, 2.5e7 * 20.885 / 2000, 2);
    EXPECT_NEAR(pr.layers[0].QBLIM[TOP], -20885, 1e-1);
    EXPECT_NEAR(pr.layers[0].GAMMA[TOP], 120.9521, 1e-3);
    EXPECT_NEAR(pr.layers[0].EL[TOP], 1000 * 20.885 / 2000, 1e-3);
    EXPECT_NEAR(pr.layers[0].NC[BOTTOM], 9, 1e-6) << "6 (1 + 0.2 x 12 / 0.9) is limited to 9";
    EXPECT_EQ(pr.layers[0].QUR[TOP], 500);
    EXPECT_EQ(pr.layers[0].BDS[TOP], 1);
    convertRockAfterEcho(pr);
    EXPECT_NEAR(pr.layers[0].QUR[TOP], 10442.5, 1e-2);
    EXPECT_NEAR(pr.layers[0].BDS[TOP], 3.2808, 1e-5);
}

TEST(Normalisation, UnitTag)
{
    struct Case {
        const char *name;
        int units;
        const char *tag;
    };
    const Case cases[] = {{"English", 1, "EN"}, {"SI", 2, "SI"}, {"any other code reads as English", 3, "EN"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ProjectInput p = project(c.units);
        p.layers = {inputLayer(2, 10)};
        p.NLAYER = 1;
        EXPECT_STREQ(normaliseProfile(p).unitTag(), c.tag);
    }
}

TEST(Overburden, AtTheTopOfTheSideZone)
{
    struct Case {
        const char *name;
        Real topleng, wtd, expected;
    };
    // Layer 1: 0 to 10 ft, 100 to 120 pcf; layer 2: 10 to 20 ft, 130 pcf.
    const Case cases[] = {
        {"no top portion", 0, 0, 0},
        {"inside layer 1, dry", 5, 50, 5 * 105.0f},
        {"across a boundary, dry", 12, 50, 1100 + 260},
        {"water table at 8 ft", 12, 8, 1360 - 62.4f * 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Profile pr = normaliseProfile(twoSands(c.topleng, c.wtd, 10, 20));
        EXPECT_NEAR(initialSIGV(pr), c.expected, 1e-2);
    }
}

TEST(Overburden, NeverBelowZero)
{
    struct Case {
        const char *name;
        Real topleng, wtd, sandBottom, expected;
    };
    // Sand at 120 pcf to sandBottom, then rock without unit weight down to 20 ft.
    const Case cases[] = {
        {"rock under water from the surface", 6, 0, 0, 0},
        {"rock under water below 4 ft", 6, 4, 0, 0},
        {"2 ft of sand over rock under water", 6, 0, 2, 0},
        {"2 ft of sand over rock, water at 5 ft", 6, 5, 2, 240 - 62.4f},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ProjectInput p = project(1);
        p.TOPLENG = c.topleng;
        p.WTD = c.wtd;
        LayerInput rock = inputLayer(7, 20);
        if (c.sandBottom > 0) {
            LayerInput sand = inputLayer(1, c.sandBottom);
            sand.GAMMA[TOP] = sand.GAMMA[BOTTOM] = 120;
            p.layers = {sand, rock};
        } else {
            p.layers = {rock};
        }
        p.NLAYER = static_cast<int>(p.layers.size());
        const Profile pr = normaliseProfile(p);
        EXPECT_NEAR(initialSIGV(pr), c.expected, 1e-2);
    }
}

TEST(Overburden, StartOfTheSideZone)
{
    struct Case {
        const char *name;
        Real topleng, wtd, bottom1;
        Real expected;
    };
    // Layer 1: 0 to bottom1, 100 to 120 pcf; layer 2 down to 30 ft, 130 pcf.
    const Case cases[] = {
        // 3 ft of 100 to 106 pcf = 309 psf, less 62.4 x 3.
        {"water table at the surface", 3, 0, 10, 309 - 62.4f * 3},
        {"water table below the top portion", 3, 5, 10, 309},
        // After rounding 10.4 ft to 10 ft the unit weight at 5 ft is 110 pcf: 5 x 105.
        {"the rounded bottom sets the slope", 5, 50, 10.4f, 525},
        {"no top portion", 0, 0, 10, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Profile pr = normaliseProfile(twoSands(c.topleng, c.wtd, c.bottom1, 30));
        roundLayerBottoms(pr);
        EXPECT_NEAR(initialSIGV(pr), c.expected, 1e-2);
    }
}

TEST(LayerInterpolation, LinearInsideTheLayerTopValueWithoutThickness)
{
    struct Case {
        const char *name;
        Real top, bottom, FK, expected;
    };
    // Values 100 at the top and 200 at the bottom.
    const Case cases[] = {
        {"at the top", 10, 20, 0, 100},
        {"a quarter down", 10, 20, 2.5f, 125},
        {"at the bottom", 10, 20, 10, 200},
        {"past the bottom extrapolates", 10, 20, 11, 210},
        // Two bottoms rounded to the same foot leave a layer without thickness.
        {"no thickness", 20, 20, 0, 100},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Layer L;
        L.TOP = c.top;
        L.DEPTH = c.bottom;
        const Real v[2] = {100, 200};
        EXPECT_NEAR(interpolate(v, L, c.FK), c.expected, 1e-4);
    }
}
