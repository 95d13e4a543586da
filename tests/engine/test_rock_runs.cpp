// Whole analyses with rock and geomaterial tips. The settlement table of each report must be
// the rock method applied to the inputs worked out by hand from the project, with the side and
// base resistance read from the same report's capacity table.
#include <gtest/gtest.h>

#include <cmath>

#include "geomaterial.h"
#include "result_print.h"
#include "strong_rock.h"
#include "whole_run.h"

using namespace wholerun;
using engine::Real;

namespace {

// The capacity-table row of a length.
std::vector<double> rowAt(const std::string &report, double length)
{
    for (const auto &row : tableAfterHeads(report))
        if (!row.empty() && std::fabs(row[0] - length) < 1e-6)
            return row;
    ADD_FAILURE() << "no row at " << length;
    return std::vector<double>(8, 0);
}

void expectTable(const std::vector<std::vector<double>> &got, const engine::SettlementTable &expected)
{
    ASSERT_EQ(got.size(), 15u);
    for (int k = 0; k < 15; ++k) {
        SCOPED_TRACE("row " + std::to_string(k + 1));
        ASSERT_EQ(got[k].size(), 2u);
        EXPECT_NEAR(got[k][0], expected.QTOP[k][0], 1e-3 * std::fabs(expected.QTOP[k][0]) + 1e-6);
        EXPECT_NEAR(got[k][1], expected.WTOP[k][0], 1e-3 * std::fabs(expected.WTOP[k][0]) + 1e-6);
    }
}

constexpr Real kEcTsf = 4000000 * 144.0f / 2000; // the projects' concrete, psi to tsf

// A row of a settlement table worked out by hand: load (tons or kN), movement (in or m).
struct HandRow {
    const char *name;
    int row; // 1..15
    double load, movement;
};

// The table's 15 rows hold the given ones, each within 6e-4 of its value.
void expectHandRows(const std::vector<std::vector<double>> &rows, std::initializer_list<HandRow> expected)
{
    ASSERT_EQ(rows.size(), 15u);
    for (const HandRow &e : expected) {
        SCOPED_TRACE(e.name);
        ASSERT_EQ(rows[e.row - 1].size(), 2u);
        EXPECT_NEAR(rows[e.row - 1][0], e.load, 6e-4 * e.load);
        EXPECT_NEAR(rows[e.row - 1][1], e.movement, 6e-4 * e.movement);
    }
}

} // namespace

TEST(RockRun, StrongRockSocketBelowClay)
{
    const RunOutput r = analyse("rock-strong-dc2.tnd");
    EXPECT_EQ(r.result, tarnel::ResultCode::kNormal);
    EXPECT_NE(r.report.find("                      LOAD SETTLEMENT RELATIONSHIP      \n"
                            "               ------------------------------------------   \n"),
              std::string::npos);
    // Clay 0-10 ft over strong rock; the proposed depth of 20 ft puts 10 ft of socket in rock.
    engine::StrongRockInput in;
    in.NL = 2;
    in.depth = {0, 10, 20};
    in.type = {0, 2, 7};
    in.ELtop = in.ELbottom = {0, 0, 2000000 * 144.0f / 2000};
    in.RQDtop = in.RQDbottom = {0, 0, 80};
    const auto top = rowAt(r.report, 10), tip = rowAt(r.report, 20);
    in.QSCUM = {0, static_cast<Real>(top[2]), static_cast<Real>(tip[2])};
    in.QB = static_cast<Real>(tip[3]);
    in.BDS = 3;
    in.D = 3;
    in.Ec = kEcTsf;
    engine::SettlementTable expected;
    ASSERT_TRUE(engine::SETROCK(in, expected).error.empty());
    expectTable(settlementTable(r.report), expected);
}

TEST(RockRun, WeakRockSocketBelowClay)
{
    const RunOutput r = analyse("rock-weak-dc2.tnd");
    EXPECT_EQ(r.result, tarnel::ResultCode::kNormal);
    EXPECT_EQ(r.report.find("ERROR MESSAGE"), std::string::npos) << "a socket within every validity range";
    // The weak-rock layer carries side resistance from its first step on.
    EXPECT_GT(rowAt(r.report, 11)[2], rowAt(r.report, 10)[2] + 50);
    engine::WeakSettlementInput in;
    in.tip.Ds = 3;
    in.tip.qu = 41660;
    in.tip.RQD = 100;
    in.tip.slumpIn = 7;
    in.tip.deltaDeg = 30;
    in.tip.ICOND = 1;
    in.tip.ZD = 20;
    in.tip.ZS = 10;
    in.tip.Ec = kEcTsf;
    engine::ModulusMean mean; // cleared before the method: the mean is the tip's own modulus
    in.mean = &mean;
    in.ELtip = 277777.78f * 144 / 2000;
    in.QSabove = static_cast<Real>(rowAt(r.report, 11)[2]); // QS after the first weak-rock step
    in.QS = static_cast<Real>(rowAt(r.report, 20)[2]);
    engine::SettlementTable expected;
    ASSERT_TRUE(engine::SETWEAK(in, expected).error.empty());
    expectTable(settlementTable(r.report), expected);
}

TEST(RockRun, NarrowWeakRockSocketWarnsAtEveryStep)
{
    std::string project = readFile(std::string(TARNEL_TEST_DATA) + "/rock-weak-dc2.tnd");
    // A 1.5 ft socket diameter on both lines of the weak-rock layer.
    for (std::size_t at = project.find(" 30 3 0 "); at != std::string::npos; at = project.find(" 30 3 0 ", at + 1))
        project.replace(at, 8, " 30 1.5 0 ");
    ScratchDir dir;
    writeFile(dir.file("n.tnd"), project);
    const engine::RunFiles files{engine::versionField(tarnel::kVersion), dir.file("n.tnd"), dir.file("n.tno"),
                                 dir.file("n.tnp"), dir.file("n.tnr")};
    EXPECT_EQ(engine::runWithFiles(files, engine::Console{}), tarnel::ResultCode::kNormal);
    const std::string report = readFile(dir.file("n.tno")), runtime = readFile(dir.file("n.tnr"));
    const std::string block = "                     ERROR MESSAGE                \n"
                              "   ------------------------------------------------------------\n"
                              "Diameter (FT) =      1.50\n"
                              "     SOCKET DIAMETER SHOULD BE GREATER THAN 0.5 m or 1.64 ft\n"
                              "     AND LESS THAN 1.53 m or 5 ft.\n\n";
    EXPECT_EQ(count(report, block), 30u) << "each of the 30 steps in the weak-rock layer";
    EXPECT_EQ(count(runtime, block), 30u);
}

TEST(RockRun, DecomposedRockBelowSand)
{
    const RunOutput r = analyse("rock-decomposed-dc2.tnd");
    EXPECT_EQ(r.result, tarnel::ResultCode::kNormal);
    EXPECT_NE(r.report.find("LOAD SETTLEMENT RELATIONSHIP"), std::string::npos);
    EXPECT_GT(rowAt(r.report, 11)[2], rowAt(r.report, 10)[2] + 1) << "the geomaterial carries side resistance";
    // Effective stress at the tip layer: 10 ft of sand at 120 pcf and half of the 30 ft layer at
    // 130 pcf (thickness times the sum of the end values over 4); water far below.
    engine::DecoSettlementInput in;
    in.sigmaV = 10 * 120 + 30 * (130 + 130) / 4.0f;
    in.N = 50 + 20 * 10 / 30.0f; // at the tip, 10 ft into the layer
    in.Ds = 3;
    in.LS = 20;                  // the tip less the top of the layer above the tip layer
    in.Ntop = 50;
    in.Nbottom = 70;
    in.Ec = kEcTsf;
    in.QSCUM = static_cast<Real>(rowAt(r.report, 20)[2]);
    engine::SettlementTable expected;
    ASSERT_TRUE(engine::SETDECO(in, expected).error.empty());
    expectTable(settlementTable(r.report), expected);
}

TEST(RockRun, DecomposedTipWithoutSocketDiameterKeepsTheLayeredStress)
{
    // Sand 0-10 ft over decomposed rock to 40 ft without a socket diameter; tip proposed at
    // 35 ft, the walk reaching 40 ft. The stress test uses the socket diameter as entered (0):
    // 35 ft is not below 40 ft, so sigma'v = 10 x 120 + 30 x 260 / 4 = 3150 psf. Only then is
    // the stem diameter taken for the socket.
    const RunOutput r = analyse("rock-decomposed-nobds.tnd");
    EXPECT_EQ(r.result, tarnel::ResultCode::kNormal);
    const auto rows = settlementTable(r.report);
    expectHandRows(rows, {
        {"row 1, elastic part", 1, 30.81817580597422, 0.018966908501012153},
        {"row 14, at the ultimate load", 14, 431.70323256518196, 1.6138652584799345},
        {"row 15", 15, 431.70323256518196, 1.9366383101759213},
    });
}

TEST(RockRun, StrongRockSocketInDesignControlOneEndsAtTheBaseOfTheSideZone)
{
    // Clay 0-10 ft over strong rock; design load 1500 tons stops the shaft at L = 17 ft with the
    // bottom foot ignored, so the socket runs from 10 ft to L - BS = 16 ft: TROCK 6, LD 2.
    // RQD (80 + 60) / 2 = 70 gives Em = 0.2 x 144000 tsf; Ec/Em = 10 gives IF = I10(2) = 0.44.
    // QS at the clay bottom 47.13, at the stop 690.97 and QB 3540.70 tons, as the table shows.
    const RunOutput r = analyse("rock-strong-dc1.tnd");
    EXPECT_EQ(r.result, tarnel::ResultCode::kNormal);
    EXPECT_NE(r.report.find("   17.0     4.45   690.97  3540.70"), std::string::npos);
    const auto rows = settlementTable(r.report);
    expectHandRows(rows, {
        {"level 1", 1, 109.84388879047974, 0.016480694492673104},
        {"level 6", 6, 834.1270305027053, 0.1251502738037364},
        {"level 10", 10, 4123.5240340909095, 0.6335732611314155},
        {"level 11, capped", 11, 4231.669999999999, 0.6503818404115855},
        {"level 15, capped", 15, 4231.669999999999, 0.6503818404115855},
    });
}

TEST(RockRun, StrongRockSocketInSiHasNoHeadingAndKilonewtonMetreRows)
{
    // The SI twin of a clay-over-rock project: 0.9144 m = 3 ft socket and stem, rock
    // modulus 13789500 kPa = 143996.85 tsf (RQD 80: Em = 0.47 of it), concrete 287993.7 tsf;
    // rock side 2.5 x 144 sqrt(qu / 144) / 2000 = 4.32 tsf with qu = 3971.4 kPa x 20.885, clay
    // 0.5 x 1999.95 psf; base 4563.5 kN from the report's table (averaged over 6 ft below the
    // tip); movements ft x 0.3048 m.
    const RunOutput r = analyse("rock-strong-si.tnd");
    EXPECT_EQ(r.result, tarnel::ResultCode::kNormal);
    EXPECT_EQ(r.report.find("LOAD SETTLEMENT RELATIONSHIP"), std::string::npos);
    EXPECT_NE(r.report.find("TOP  LOAD     TOP MOVEMENT        \n"), std::string::npos);
    const auto rows = settlementTable(r.report);
    expectHandRows(rows, {{"row 1", 1, 2457.013830427966, 0.000965367121578565},
                            {"row 4", 4, 8292.421677694387, 0.0032581140353276574},
                            {"row 5", 5, 8454.311728208848, 0.0033217210570472425},
                            {"row 15", 15, 8454.311728208848, 0.0033217210570472425}});
}

TEST(RockRun, WeakRockSocketInSiKeepsItsHeading)
{
    // SI twin of a clay-over-weak-rock project: slump 0.1778 m = 7 in, qu 1994.7 kPa =
    // 41659.3 psf, EL 19999.5 tsf, socket top 10 ft, tip 19.99976 ft. The side above the socket
    // is QS after the first weak-rock step, 143.271 tons; the shaft's QS at 20 ft, 1001.071 tons,
    // caps the side load of the last levels.
    const RunOutput r = analyse("rock-weak-si.tnd");
    EXPECT_EQ(r.result, tarnel::ResultCode::kNormal);
    EXPECT_NE(r.report.find("                      LOAD SETTLEMENT RELATIONSHIP      \n"
                            "               ------------------------------------------   \n"),
              std::string::npos);
    const auto rows = settlementTable(r.report);
    expectHandRows(rows, {{"row 1", 1, 1862.403783637809, 0.0003957603749638099},
                            {"row 10", 10, 9540.105729178125, 0.004769446260284861},
                            {"row 13", 13, 12053.727857056236, 0.013458783608523213},
                            {"row 14", 14, 12179.983962623048, 0.024910033990188332},
                            {"row 15", 15, 12179.983962623048, 0.04777003399018834}});
}

TEST(RockRun, DecomposedTipInDesignControlOneUsesTheLayersMidDepth)
{
    // Design load 60 tons stops the shaft at 14 ft (QS 49.79 tons), but the settlement reads
    // ZD = DGH = (10 + 40) / 2 = 25 ft, set at the geomaterial steps: N = 60 at FK 15, LS 25 ft,
    // sigma'v 3150 psf (25 + 2 x 3 lies above the walk's 40 ft).
    const RunOutput r = analyse("rock-decomposed-dc1.tnd");
    EXPECT_EQ(r.result, tarnel::ResultCode::kNormal);
    const auto rows = settlementTable(r.report);
    expectHandRows(rows, {{"row 1", 1, 5.2662955351185134, 0.003859621443480126},
                            {"row 10", 10, 52.66295535118513, 0.038596214434801254},
                            {"row 14", 14, 176.63789566432894, 1.597008622539659},
                            {"row 15", 15, 176.63789566432894, 1.9164103470475906}});
}

TEST(RockRun, StrongRockWalkThroughSandAndClayInReportAndPlot)
{
    // Sand 0-8 ft, clay 8-16 ft, strong rock below; tip proposed at 26 ft. The layers' side
    // resistances are QS at their bottoms, 6.36 and 44.07 tons, and 1117.14 tons at the tip;
    // QB 3540.70 tons. Ec/Em = 288000 / (0.47 x 144000) = 4.26, LD = 10 / 3: IF = 0.41.
    const RunOutput r = analyse("rock-strong-walk.tnd");
    EXPECT_EQ(r.result, tarnel::ResultCode::kNormal);
    EXPECT_NE(r.report.find("   26.0     6.81  1117.14  3540.70"), std::string::npos);
    struct Row {
        int row;
        double q1, w1, q2, w2;
    };
    const Row expected[] = {
        {1, 283.45481753919046, 0.04746455346661947, 303.40080424800885, 0.07578472355085444},
        {5, 1397.8763414634145, 0.24028930192476106, 1398.5365572577539, 0.37189514083303943},
        {8, 4613.166402439024, 0.8109763939960686, 4610.1496024390235, 1.2454772949230812},
        {9, 4657.84, 0.8189055838983634, 4654.8232, 1.2576198224557391},
        {15, 4657.84, 0.8189055838983634, 4654.8232, 1.2576198224557391},
    };
    const auto rows = settlementTable(r.report);
    ASSERT_EQ(rows.size(), 15u);
    // One trial diameter: the plot file ends with the 15 settlement records.
    const auto plotLines = lines(r.plot);
    ASSERT_GE(plotLines.size(), 15u);
    for (const Row &e : expected) {
        SCOPED_TRACE(e.row);
        ASSERT_EQ(rows[e.row - 1].size(), 2u);
        EXPECT_NEAR(rows[e.row - 1][0], e.q1, 6e-4 * e.q1) << "report, column 1 load";
        EXPECT_NEAR(rows[e.row - 1][1], e.w1, 6e-4 * e.w1) << "report, column 1 movement";
        const auto rec = numbers(plotLines[plotLines.size() - 15 + e.row - 1]);
        ASSERT_EQ(rec.size(), 4u);
        EXPECT_NEAR(rec[2], e.q2, 6e-3 * e.q2) << "plot, column 2 (upper-bound) load";
        EXPECT_NEAR(rec[3], e.w2, 6e-3 * e.w2) << "plot, column 2 (upper-bound) movement";
    }
}

TEST(RockRun, StrongRockSocketGrowsWithTheTrialDiameter)
{
    // The same profile tried at 3.5 ft as well: DRATIO 3.5 / 3 makes the socket 3.5 ft. The
    // second block's QS 7.42, 51.41, 1303.33 and QB 4694.10 tons come from its own table.
    const RunOutput r = analyse("rock-strong-two.tnd");
    EXPECT_EQ(r.result, tarnel::ResultCode::kNormal);
    EXPECT_NE(r.report.find("   26.0     9.27  1303.33  4694.10"), std::string::npos);
    const auto rows = settlementTable(r.report, 1);
    expectHandRows(rows, {{"row 1", 1, 373.1737265773474, 0.04750080422723188},
                            {"row 5", 5, 1847.163497453311, 0.2404728214003614},
                            {"row 8", 8, 5997.43, 0.7962430297536718},
                            {"row 15", 15, 5997.43, 0.7962430297536718}});
}

TEST(RockRun, WeakRockModulusIsTheRunningMeanOfTheSteps)
{
    // Weak rock 10-40 ft with EL from 200000 to 400000 psi: each depth step uses the mean of the
    // moduli of all weak-rock steps so far; the settlement curve, after the clear, the tip's own
    // modulus (266666.7 psi at 20 ft). Side above the socket: QS after the 11 ft step.
    const RunOutput r = analyse("rock-weak-modulus.tnd");
    EXPECT_EQ(r.result, tarnel::ResultCode::kNormal);
    struct Qs {
        const char *row;
        double tons;
    };
    const Qs table[] = {{"   11.0     2.88   142.60", 142.59753031034768},
                        {"   15.0     3.93   523.86", 523.8585621180606},
                        {"   20.0     5.24   994.82", 994.8233614809262}};
    for (const Qs &q : table)
        EXPECT_NE(r.report.find(q.row), std::string::npos) << q.row << " (" << q.tons << " tons)";
    const auto rows = settlementTable(r.report);
    expectHandRows(rows, {{"row 1", 1, 206.2597506733761, 0.015398215598643772},
                            {"row 10", 10, 1051.8276460595168, 0.18655766129708717},
                            {"row 15", 15, 1362.9207064809264, 1.8803389111988777}});
}

TEST(RockRun, WeakRockModulusMeanCarriesTheSettlementEvaluationsIntoTheNextDiameter)
{
    // Second trial diameter 3.5 ft: the mean is cleared only before the first diameter's
    // settlement curve, whose 15 evaluations of the tip modulus stay in it, so the second walk
    // starts from 15 values of 19200 tsf. The side above the socket is the second diameter's own.
    // QS at 20 ft is 1168.0675 by hand, a rounding edge: only its first decimal is compared.
    const RunOutput r = analyse("rock-weak-two.tnd");
    EXPECT_EQ(r.result, tarnel::ResultCode::kNormal);
    for (const char *row : {"   11.0     3.92   167.17", "   15.0     5.35   614.81", "   20.0     7.13  1168.0"})
        EXPECT_NE(r.report.find(row), std::string::npos) << row;
    const auto rows = settlementTable(r.report, 1);
    expectHandRows(rows, {{"row 1", 1, 252.7079825965625, 0.01472411715320598},
                            {"row 10", 10, 1331.8794160361615, 0.20299608809068428},
                            {"row 15", 15, 1669.0888914099596, 2.1722838439016283}});
}
