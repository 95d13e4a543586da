// The SOIL INFORMATION echo of the report: every material type's block, in both unit systems,
// and the column the labels close at.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "layer_fixtures.h"
#include "profile.h"

using namespace engine;
using namespace fixtures;

namespace {

// Takes the same path as the report: the input is normalised first, so the echo shows the computed
// beta, alpha and Nc values. The text then goes through a ReportWriter into a string that the
// tests compare character for character.
std::string echoOf(const ProjectInput &p)
{
    std::ostringstream text;
    ReportWriter out(&text);
    writeSoilEcho(out, normaliseProfile(p));
    return text.str();
}

// getline drops the empty piece after a final newline, so "a\n\nb\n" gives {"a", "", "b"}. A
// trailing newline therefore leaves no trace in the result.
std::vector<std::string> split(const std::string &s)
{
    std::vector<std::string> out;
    std::istringstream in(s);
    for (std::string l; std::getline(in, l);)
        out.push_back(l);
    return out;
}

// Reports each differing line with its 1-based number, then a count mismatch. The whole-string
// check at the end catches what split hides, such as a missing or extra final newline.
void expectSameLines(const std::string &actual, const std::string &expected)
{
    const std::vector<std::string> a = split(actual), e = split(expected);
    // Stops at the shorter list, so extra lines on either side are reported by the size check
    // instead of by indexing past the end.
    for (std::size_t i = 0; i < a.size() && i < e.size(); ++i)
        EXPECT_EQ(a[i], e[i]) << "line " << i + 1;
    EXPECT_EQ(a.size(), e.size());
    EXPECT_EQ(actual, expected);
}

// The labels that differ between the unit systems.
struct Labels {
    // Each field is the text written before the padding. socket and weakSocket are kept apart
    // because the SI echo writes "DIAMETER OF SOCKET,M" for strong rock and "DIAMETER OF SOCKET,
    // M" for weak rock, while the English texts agree.
    const char *cu, *gamma, *transfer, *depth;
    const char *socket, *spacing, *thickness, *rockStrength, *concreteStrength, *rockModulus;
    const char *gravelModulus, *weakSocket, *slump;
};
// The longest English label, the concrete strength at 50 characters, still fits the 51 characters
// a rock row allows before "=".
constexpr Labels kEnglish{"UNDRAINED SHEAR STRENGTH, LB/SQ FT",
                          "SOIL UNIT WEIGHT, LB/CU FT",
                          "MAXIMUM LOAD TRANSFER FOR SOIL, LB/SQ FT",
                          "DEPTH, FT",
                          "DIAMETER OF SOCKET, FT",
                          "SPACING OF DISCONTINUITIES,FT",
                          "THICKNESS OF INDIVIDUAL DISCONTINUITIES,FT",
                          "UNIAXIAL COMPRESSION STRENGTH OF ROCK,LB/SQ FT",
                          "UNIAXIAL COMPRESSION STRENGTH OF CONCRETE,LB/SQ FT",
                          "ELASTIC MODULUS FOR THE INTACT ROCK, LB/SQ IN.",
                          "ELASTIC MODULUS OF GRAVEL, LB/SQ IN",
                          "DIAMETER OF SOCKET, FT",
                          "SLUMP OF CONCRETE, IN"};
// Used with values echoed in the units they were entered in; here the slump label reads metres
// where the English one reads inches.
constexpr Labels kSi{"UNDRAINED SHEAR STRENGTH, KN/SQ M",
                     "SOIL UNIT WEIGHT, KN/CU M",
                     "MAXIMUM LOAD TRANSFER FOR SOIL, KN/SQ M",
                     "DEPTH, M",
                     "DIAMETER OF SOCKET,M",
                     "SPACING OF DISCONTINUITIES,M",
                     "THICKNESS OF INDIVIDUAL DISCONTINUITIES,M",
                     "UNIAXIAL COMPRESSION STRENGTH OF ROCK,KN/SQ M",
                     "UNIAXIAL COMPRESSION STRENGTH OF CONCRETE,KN/SQ M",
                     "ELASTIC MODULUS FOR THE INTACT ROCK, KN/SQ M",
                     "ELASTIC MODULUS OF GRAVEL, KN/SQ M",
                     "DIAMETER OF SOCKET, M",
                     "SLUMP OF CONCRETE, M"};

// Labels that read the same in both unit systems.
constexpr const char *kPhi = "INTERNAL FRICTION ANGLE, DEG.", *kBlows = "BLOWS PER FOOT FROM STANDARD PENETRATION TEST",
                     *kRqd = "ROCK QUALITY DESIGNATION (RQD) %";

// The expected echo, line by line: 7 blanks, the label padded so that "=" closes 51 (soils,
// gravels, coefficients, LRFD factors) or 52 (strong and weak rock) characters, then E10.3.
class Echo {
public:
    // Writes the heading that every echo starts with: two blank lines, the title, its dashes and
    // one blank line, matching the first five lines of the sand test's expected text.
    explicit Echo(const Labels &labels) : m_l(labels)
    {
        blank();
        blank();
        add("     SOIL INFORMATION");
        add("     ---------------");
        blank();
    }
    // Titles are passed whole because sand, clay and shale titles start with 5 spaces and "LAYER
    // NO 1". The titles of types 4 to 9 start with 4 spaces and right-align the number in two
    // columns, as in "    LAYER NO  4".
    void title(const std::string &t)
    {
        add(t);
        blank();
        add("       AT THE TOP");
        blank();
    }
    void bottom()
    {
        add("       AT THE BOTTOM");
        blank();
    }
    // Clay and shale ends open with alpha and Nc rows and sands and gravels with a beta row. The
    // rock and decomposed rock blocks have no coefficient row.
    void alpha(const char *alpha, const char *nc)
    {
        row("STRENGTH REDUCTION FACTOR-ALPHA", 51, alpha);
        row("END BEARING COEFFICIENT-Nc", 51, nc);
    }
    void beta(const char *beta) { row("SKIN FRICTION COEFFICIENT- BETA", 51, beta); }
    // The trailing blank separates the top block from "AT THE BOTTOM", and the bottom block from
    // the LRFD rows or the next title.
    void soil(const char *cu, const char *phi, const char *n, const char *g, const char *t, const char *d)
    {
        row(m_l.cu, 51, cu);
        row(kPhi, 51, phi);
        row(kBlows, 51, n);
        row(m_l.gamma, 51, g);
        row(m_l.transfer, 51, t);
        row(m_l.depth, 51, d);
        blank();
    }
    // Strong rock rows, closed at width 52. The parameters follow the row order: socket, spacing,
    // discontinuity thickness, rock strength, concrete strength, modulus, RQD, depth.
    void rock(const char *bds, const char *cs, const char *td, const char *qu, const char *qc, const char *el,
              const char *rqd, const char *d)
    {
        row(m_l.socket, 52, bds);
        row(m_l.spacing, 52, cs);
        row(m_l.thickness, 52, td);
        row(m_l.rockStrength, 52, qu);
        row(m_l.concreteStrength, 52, qc);
        row(m_l.rockModulus, 52, el);
        row(kRqd, 52, rqd);
        row(m_l.depth, 52, d);
        blank();
    }
    // Decomposed rock uses the gravel modulus and Poisson labels at the soil width of 51, even
    // though its title is in the rock style.
    void decomposed(const char *em, const char *nu, const char *n, const char *g, const char *t, const char *d)
    {
        row(m_l.gravelModulus, 51, em);
        row("POISSION RATIO OF GRAVEL", 51, nu);
        row(kBlows, 51, n);
        row(m_l.gamma, 51, g);
        row(m_l.transfer, 51, t);
        row(m_l.depth, 51, d);
        blank();
    }
    // Weak rock also closes at 52. It has slump and interface friction angle where strong rock has
    // spacing, thickness and concrete strength.
    void weak(const char *bds, const char *slump, const char *delta, const char *qu, const char *el, const char *rqd,
              const char *d)
    {
        row(m_l.weakSocket, 52, bds);
        row(m_l.slump, 52, slump);
        row("ANGLE OF INTERFACE FRICTION, DEG.", 52, delta);
        row(m_l.rockStrength, 52, qu);
        row(m_l.rockModulus, 52, el);
        row(kRqd, 52, rqd);
        row(m_l.depth, 52, d);
        blank();
    }
    // After its beta row, a gravelly sand or gravel end has only blow count, unit weight, load
    // transfer and depth.
    void gravels(const char *n, const char *g, const char *t, const char *d)
    {
        row(kBlows, 51, n);
        row(m_l.gamma, 51, g);
        row(m_l.transfer, 51, t);
        row(m_l.depth, 51, d);
        blank();
    }
    // The SI all-types test calls this for no layer and expects no LRFD rows.
    void lrfd(const char *side, const char *tip)
    {
        row("LRFD RESISTANCE FACTOR (SIDE FRICTION)", 51, side);
        row("LRFD RESISTANCE FACTOR (TIP RESISTANCE)", 51, tip);
        blank();
    }
    // Every line, blank ones included, gets a newline. An echo that closes with blank() therefore
    // ends in "\n\n", as the sand test's expected text does.
    std::string text() const
    {
        std::string s;
        for (const std::string &l : m_lines)
            s += l + "\n";
        return s;
    }

private:
    void add(const std::string &s) { m_lines.push_back(s); }
    void blank() { m_lines.emplace_back(); }
    // The label must be shorter than width. Padding puts "=" at index 7 + width - 1, so width 51
    // gives index 57, column 58. The value brings its own leading space, giving 10 characters such
    // as " 0.550E+00".
    void row(const std::string &label, std::size_t width, const char *value)
    {
        add("       " + label + std::string(width - 1 - label.size(), ' ') + "=" + value);
    }

    // Held by reference; every Echo here is built from kEnglish or kSi, which outlive it.
    const Labels &m_l;
    std::vector<std::string> m_lines;
};

// One layer of each material type 1 to 9 in English units, mostly with different top and bottom
// values, so a swapped end or a wrong field shows in the echo. The second argument of inputLayer
// matches the depth echoed at the layer's bottom, and the top depth echoed is the previous layer's
// bottom.
ProjectInput nineTypesEnglish()
{
    ProjectInput p;
    p.IUNIT = 1;
    p.IMETHOD = 1;
    p.IDESIGN = 2;
    // This 5 is the divisor in the expected Nc values 6 (1 + 0.2 z / 5); the SI project's DSTART
    // of 1.5 appears in the same place.
    p.DSTART = 5;
    p.DGH = 40;
    p.Ec = 3600000;

    LayerInput shale = inputLayer(3, 5);
    set(shale.CU, 2000, 2000);
    set(shale.PHI, 10, 10);
    set(shale.BLOWS, 20, 25);
    set(shale.GAMMA, 125, 125);
    shale.RFSIDE = 0.5f;
    shale.RFTIP = 0.4f;

    LayerInput clay = inputLayer(2, 15);
    set(clay.CU, 4000, 6000);
    set(clay.GAMMA, 120, 122.5f);
    set(clay.TRANLM, 4000, 4500);
    clay.RFSIDE = 0.45f;
    clay.RFTIP = 0.4f;

    LayerInput sand = inputLayer(1, 25);
    // With ISAND 2 the layer is expected with beta rows. N 30 at the top and N 12 at the bottom
    // give the two different beta relations traced in the test.
    sand.ISAND = 2;
    set(sand.BLOWS, 30, 12);
    set(sand.GAMMA, 118, 118);
    sand.RFSIDE = 0.55f;
    sand.RFTIP = 0.5f;

    LayerInput rock4 = inputLayer(4, 30);
    set(rock4.BDS, 3, 3);
    set(rock4.CS, 1, 2);
    set(rock4.DISCT, 0.01f, 0.02f);
    set(rock4.QUR, 150000, 160000);
    set(rock4.QUCON, 500000, 500000);
    set(rock4.EL, 1000000, 1200000);
    set(rock4.RQD, 80, 90);
    rock4.RFSIDE = 0.55f;
    rock4.RFTIP = 0.5f;

    // Load transfer is left unset here and is expected as 0.100E+11 at both ends.
    LayerInput deco = inputLayer(5, 35);
    set(deco.EL, 20000, 25000);
    set(deco.POISSON, 0.3f, 0.35f);
    set(deco.BLOWS, 50, 60);
    set(deco.GAMMA, 130, 135);
    deco.RFSIDE = 0.6f;
    deco.RFTIP = 0.55f;

    LayerInput weak = inputLayer(6, 40);
    set(weak.BDS, 2.5f, 2.5f);
    set(weak.SLUMP, 7, 8);
    set(weak.DELTA, 30, 32);
    set(weak.QUR, 20000, 30000);
    set(weak.EL, 500000, 600000);
    set(weak.RQD, 50, 60);
    weak.RFSIDE = 0.55f;
    weak.RFTIP = 0.5f;

    LayerInput rock7 = inputLayer(7, 45);
    set(rock7.BDS, 2, 2.2f);
    set(rock7.CS, 0.5f, 0.6f);
    set(rock7.DISCT, 0.001f, 0.002f);
    set(rock7.QUR, 1440000, 1500000);
    set(rock7.QUCON, 576000, 576000);
    set(rock7.EL, 2000000, 2500000);
    set(rock7.RQD, 95, 100);
    rock7.RFSIDE = 0.55f;
    rock7.RFTIP = 0.5f;

    LayerInput gsand = inputLayer(8, 50);
    set(gsand.BLOWS, 30, 35);
    set(gsand.GAMMA, 125, 128);
    gsand.RFSIDE = 0.55f;
    gsand.RFTIP = 0.5f;

    // COEF is given at both ends, so 0.9 and 1.1 are expected unchanged, while the gravelly sand
    // above has no COEF and is expected with computed values.
    LayerInput gravel = inputLayer(9, 60);
    set(gravel.COEF, 0.9f, 1.1f);
    set(gravel.BLOWS, 40, 45);
    set(gravel.GAMMA, 130, 130);
    gravel.RFSIDE = 0.55f;
    gravel.RFTIP = 0.5f;

    // NLAYER is kept equal to the vector's size, as in every project built in these tests.
    p.layers = {shale, clay, sand, rock4, deco, weak, rock7, gsand, gravel};
    p.NLAYER = 9;
    return p;
}

} // namespace

// Full expected text for a layer with only some ends set. Unset values echo as zero and an unset
// load transfer as 0.100E+11. The top beta is expected at 1.2, although 1.5 - 0.135 sqrt(z) gives
// 1.5 at zero depth.
TEST(SoilEcho, SandLayerInEnglishUnits)
{
    // project(1) gives the English labels (LB/SQ FT, FT) expected below.
    ProjectInput p = project(1);
    p.IMETHOD = 1;
    LayerInput sand = inputLayer(1, 15);
    sand.ISAND = 2;
    sand.GAMMA[TOP] = 115;
    sand.GAMMA[BOTTOM] = 120;
    sand.PHI[TOP] = 32;
    sand.BLOWS[TOP] = 30;
    sand.RFSIDE = 0.55f;
    sand.RFTIP = 0.5f;
    p.layers = {sand};
    p.NLAYER = 1;
    const std::string expected = "\n\n"
                                 "     SOIL INFORMATION\n"
                                 "     ---------------\n"
                                 "\n"
                                 "     LAYER NO 1----SAND\n"
                                 "\n"
                                 "       AT THE TOP\n"
                                 "\n"
                                 "       SKIN FRICTION COEFFICIENT- BETA                   = 0.120E+01\n"
                                 "       UNDRAINED SHEAR STRENGTH, LB/SQ FT                = 0.000E+00\n"
                                 "       INTERNAL FRICTION ANGLE, DEG.                     = 0.320E+02\n"
                                 "       BLOWS PER FOOT FROM STANDARD PENETRATION TEST     = 0.300E+02\n"
                                 "       SOIL UNIT WEIGHT, LB/CU FT                        = 0.115E+03\n"
                                 "       MAXIMUM LOAD TRANSFER FOR SOIL, LB/SQ FT          = 0.100E+11\n"
                                 "       DEPTH, FT                                         = 0.000E+00\n"
                                 "\n"
                                 "       AT THE BOTTOM\n"
                                 "\n"
                                 // 1.5 - 0.135 sqrt(15) = 0.977
                                 "       SKIN FRICTION COEFFICIENT- BETA                   = 0.977E+00\n"
                                 "       UNDRAINED SHEAR STRENGTH, LB/SQ FT                = 0.000E+00\n"
                                 "       INTERNAL FRICTION ANGLE, DEG.                     = 0.000E+00\n"
                                 "       BLOWS PER FOOT FROM STANDARD PENETRATION TEST     = 0.000E+00\n"
                                 "       SOIL UNIT WEIGHT, LB/CU FT                        = 0.120E+03\n"
                                 "       MAXIMUM LOAD TRANSFER FOR SOIL, LB/SQ FT          = 0.100E+11\n"
                                 "       DEPTH, FT                                         = 0.150E+02\n"
                                 "\n"
                                 "       LRFD RESISTANCE FACTOR (SIDE FRICTION)            = 0.550E+00\n"
                                 "       LRFD RESISTANCE FACTOR (TIP RESISTANCE)           = 0.500E+00\n"
                                 "\n";
    EXPECT_EQ(echoOf(p), expected);
}

// Checks single lines of an SI echo. Rock rows close at 52 with the comma-joined socket label,
// decomposed rock rows close at 51, and values left unset echo as zero.
TEST(SoilEcho, RockAndGeomaterialTitlesAndSiLabels)
{
    ProjectInput p = project(2);
    LayerInput rock = inputLayer(7, 10);
    rock.BDS[TOP] = 1.2f;
    rock.QUR[TOP] = 50000;
    LayerInput weak = inputLayer(6, 12);
    LayerInput deco = inputLayer(5, 14);
    deco.GAMMA[TOP] = 19;
    p.layers = {rock, weak, deco};
    p.NLAYER = 3;
    const std::string s = echoOf(p);
    for (const char *line : {
             "    LAYER NO  1----STRONG ROCK\n",
             "       DIAMETER OF SOCKET,M                               = 0.120E+01\n",
             "       UNIAXIAL COMPRESSION STRENGTH OF ROCK,KN/SQ M      = 0.500E+05\n",
             "       DEPTH, M                                           = 0.100E+02\n",
             "    LAYER NO  2----WEAK ROCK\n",
             "       SLUMP OF CONCRETE, M                               = 0.000E+00\n",
             "    LAYER NO  3----DECOMPOSED ROCK\n",
             "       POISSION RATIO OF GRAVEL                          = 0.000E+00\n",
             "       SOIL UNIT WEIGHT, KN/CU M                         = 0.190E+02\n",
         }) {
        SCOPED_TRACE(line);
        // Each searched line keeps its newline, so a wider value or extra text after it makes the
        // search fail.
        EXPECT_NE(s.find(line), std::string::npos);
    }
}

// Builds the whole expected echo in the writer's order: for each layer the title and top block,
// the bottom block, then the two LRFD rows.
TEST(SoilEchoAllTypes, EnglishUnitsWithLrfd)
{
    Echo e(kEnglish);

    // Shale 0 to 5 ft: cu / pa = 0.945, alpha 0.55; Nc 6 (1 + 0.2 z / 5) = 6.0 and 7.2, limited to 7.
    // The friction angle of clay types is echoed as zero.
    e.title("     LAYER NO 1----CLAY SHALE");
    e.alpha(" 0.550E+00", " 0.600E+01");
    e.soil(" 0.200E+04", " 0.000E+00", " 0.200E+02", " 0.125E+03", " 0.100E+11", " 0.000E+00");
    e.bottom();
    e.alpha(" 0.550E+00", " 0.700E+01");
    e.soil(" 0.200E+04", " 0.000E+00", " 0.250E+02", " 0.125E+03", " 0.100E+11", " 0.500E+01");
    e.lrfd(" 0.500E+00", " 0.400E+00");

    // Clay 5 to 15 ft: cu 4000 gives 0.55 - 0.1 (1.890 - 1.5) = 0.511, cu 6000 (x 2.83) 0.55;
    // Nc 6 x 1.2 = 7.2 and 6 x 1.6 = 9.6, limited to 9.
    e.title("     LAYER NO 2----CLAY");
    e.alpha(" 0.511E+00", " 0.720E+01");
    e.soil(" 0.400E+04", " 0.000E+00", " 0.000E+00", " 0.120E+03", " 0.400E+04", " 0.500E+01");
    e.bottom();
    e.alpha(" 0.550E+00", " 0.900E+01");
    e.soil(" 0.600E+04", " 0.000E+00", " 0.000E+00", " 0.122E+03", " 0.450E+04", " 0.150E+02");
    e.lrfd(" 0.450E+00", " 0.400E+00");

    // Sand by beta, 15 to 25 ft: 1.5 - 0.135 sqrt(15) = 0.977 (N 30); (1.5 - 0.675) x 12 / 15 = 0.660.
    e.title("     LAYER NO 3----SAND");
    e.beta(" 0.977E+00");
    e.soil(" 0.000E+00", " 0.000E+00", " 0.300E+02", " 0.118E+03", " 0.100E+11", " 0.150E+02");
    e.bottom();
    e.beta(" 0.660E+00");
    e.soil(" 0.000E+00", " 0.000E+00", " 0.120E+02", " 0.118E+03", " 0.100E+11", " 0.250E+02");
    e.lrfd(" 0.550E+00", " 0.500E+00");

    // Strong rock: no coefficient lines, labels closed by "=" in 52 characters; the modulus as entered.
    e.title("    LAYER NO  4----STRONG ROCK");
    e.rock(" 0.300E+01", " 0.100E+01", " 0.100E-01", " 0.150E+06", " 0.500E+06", " 0.100E+07", " 0.800E+02",
           " 0.250E+02");
    e.bottom();
    e.rock(" 0.300E+01", " 0.200E+01", " 0.200E-01", " 0.160E+06", " 0.500E+06", " 0.120E+07", " 0.900E+02",
           " 0.300E+02");
    e.lrfd(" 0.550E+00", " 0.500E+00");

    // Decomposed rock: gravel labels in 51 characters.
    e.title("    LAYER NO  5----DECOMPOSED ROCK");
    e.decomposed(" 0.200E+05", " 0.300E+00", " 0.500E+02", " 0.130E+03", " 0.100E+11", " 0.300E+02");
    e.bottom();
    e.decomposed(" 0.250E+05", " 0.350E+00", " 0.600E+02", " 0.135E+03", " 0.100E+11", " 0.350E+02");
    e.lrfd(" 0.600E+00", " 0.550E+00");

    e.title("    LAYER NO  6----WEAK ROCK");
    e.weak(" 0.250E+01", " 0.700E+01", " 0.300E+02", " 0.200E+05", " 0.500E+06", " 0.500E+02", " 0.350E+02");
    e.bottom();
    e.weak(" 0.250E+01", " 0.800E+01", " 0.320E+02", " 0.300E+05", " 0.600E+06", " 0.600E+02", " 0.400E+02");
    e.lrfd(" 0.550E+00", " 0.500E+00");

    e.title("    LAYER NO  7----STRONG ROCK");
    e.rock(" 0.200E+01", " 0.500E+00", " 0.100E-02", " 0.144E+07", " 0.576E+06", " 0.200E+07", " 0.950E+02",
           " 0.400E+02");
    e.bottom();
    e.rock(" 0.220E+01", " 0.600E+00", " 0.200E-02", " 0.150E+07", " 0.576E+06", " 0.250E+07", " 0.100E+03",
           " 0.450E+02");
    e.lrfd(" 0.550E+00", " 0.500E+00");

    // Gravelly sand 45 to 50 ft: 2.0 - 0.15 (0.3048 z)^0.75 = 0.931 and 0.843.
    e.title("    LAYER NO  8----GRAVELLEY SAND");
    e.beta(" 0.931E+00");
    e.gravels(" 0.300E+02", " 0.125E+03", " 0.100E+11", " 0.450E+02");
    e.bottom();
    e.beta(" 0.843E+00");
    e.gravels(" 0.350E+02", " 0.128E+03", " 0.100E+11", " 0.500E+02");
    e.lrfd(" 0.550E+00", " 0.500E+00");

    // Gravel with its coefficient given: echoed as given.
    e.title("    LAYER NO  9----GRAVEL");
    e.beta(" 0.900E+00");
    e.gravels(" 0.400E+02", " 0.130E+03", " 0.100E+11", " 0.500E+02");
    e.bottom();
    e.beta(" 0.110E+01");
    e.gravels(" 0.450E+02", " 0.130E+03", " 0.100E+11", " 0.600E+02");
    e.lrfd(" 0.550E+00", " 0.500E+00");

    // Compared line by line, so a failure names the first wrong row.
    expectSameLines(echoOf(nineTypesEnglish()), e.text());
}

TEST(SoilEchoAllTypes, LabelsCloseAtTheirColumn)
{
    // The "=" sits in column 58 (7 + 51) for soil, gravel, coefficient and LRFD labels and in
    // column 59 (7 + 52) for strong and weak rock; the value follows in 10 columns.
    int rockLayer = 0, layerNo = 0;
    for (const std::string &l : split(echoOf(nineTypesEnglish()))) {
        if (l.find("LAYER NO") != std::string::npos) {
            ++layerNo;
            // The flag is set when a title is read and kept until the next one, so it covers both
            // ends of layers 4, 6 and 7. Decomposed rock, layer 5, stays at width 51.
            rockLayer = (layerNo == 4 || layerNo == 6 || layerNo == 7) ? 1 : 0;
        }
        const std::size_t eq = l.find('=');
        if (eq == std::string::npos)
            continue;
        SCOPED_TRACE(l);
        const bool lrfdLine = l.find("LRFD") != std::string::npos;
        // LRFD rows close at index 57 even inside rock layers, so they override the rock flag.
        EXPECT_EQ(eq, static_cast<std::size_t>(lrfdLine ? 57 : 57 + rockLayer));
        // Exactly 10 characters follow "=", so nothing is written after the E10.3 value.
        EXPECT_EQ(l.size(), eq + 1 + 10);
    }
    // Nine title lines, one per layer; a missing or repeated title fails here.
    EXPECT_EQ(layerNo, 9);
}

// IMETHOD 2 with no LRFD factors set, so no LRFD rows are expected. Entered values are echoed
// unchanged, while the coefficient rows come from relations traced in the comments below.
TEST(SoilEchoAllTypes, SiUnitsShowTheValuesAsEntered)
{
    ProjectInput p;
    p.IUNIT = 2;
    p.IMETHOD = 2;
    p.IDESIGN = 2;
    p.DSTART = 1.5f;
    p.DGH = 12;
    p.Ec = 2.5e7f;

    LayerInput sand = inputLayer(1, 3);
    sand.ISAND = 2;
    set(sand.PHI, 30, 32);
    set(sand.BLOWS, 10, 20);
    set(sand.GAMMA, 18, 19);
    set(sand.TRANLM, 100, 150);
    LayerInput clay = inputLayer(2, 6);
    set(clay.CU, 150, 200);
    set(clay.GAMMA, 19, 19.5f);
    // NC and COEF are given, so 0.4 and 7 at the top and 0.5 and 8 at the bottom are expected as
    // given. The 8 exceeds the 7 that the English project's computed shale Nc is held to.
    LayerInput shale = inputLayer(3, 9);
    set(shale.NC, 7, 8);
    set(shale.COEF, 0.4f, 0.5f);
    set(shale.CU, 300, 300);
    set(shale.GAMMA, 20, 20);
    LayerInput rock4 = inputLayer(4, 10.5f);
    set(rock4.BDS, 1, 1);
    set(rock4.CS, 0.3f, 0.3f);
    set(rock4.DISCT, 0.003f, 0.003f);
    set(rock4.QUR, 20000, 25000);
    set(rock4.QUCON, 30000, 30000);
    set(rock4.EL, 2e7f, 2.5e7f);
    set(rock4.RQD, 70, 75);
    LayerInput deco = inputLayer(5, 12);
    set(deco.EL, 150000, 200000);
    set(deco.POISSON, 0.3f, 0.3f);
    set(deco.BLOWS, 60, 70);
    set(deco.GAMMA, 20, 21);
    LayerInput weak = inputLayer(6, 13.5f);
    set(weak.BDS, 0.9f, 0.9f);
    set(weak.SLUMP, 0.18f, 0.2f);
    set(weak.DELTA, 30, 30);
    set(weak.QUR, 5000, 6000);
    set(weak.EL, 1e6f, 1.2e6f);
    set(weak.RQD, 40, 45);
    LayerInput rock7 = inputLayer(7, 15);
    set(rock7.BDS, 0.8f, 0.8f);
    set(rock7.CS, 0.2f, 0.25f);
    set(rock7.DISCT, 0.001f, 0.001f);
    set(rock7.QUR, 60000, 65000);
    set(rock7.QUCON, 40000, 40000);
    set(rock7.EL, 3e7f, 3e7f);
    set(rock7.RQD, 90, 95);
    LayerInput gsand = inputLayer(8, 18);
    set(gsand.BLOWS, 30, 35);
    set(gsand.GAMMA, 20, 20.5f);
    set(gsand.TRANLM, 200, 200);
    LayerInput gravel = inputLayer(9, 21);
    set(gravel.BLOWS, 40, 45);
    set(gravel.GAMMA, 21, 21);
    p.layers = {sand, clay, shale, rock4, deco, weak, rock7, gsand, gravel};
    p.NLAYER = 9;

    Echo e(kSi);
    // Sand by beta, z in feet: at the surface 1.5 x 10 / 15 = 1.0; at 3 m (9.842 ft)
    // 1.5 - 0.135 x 3.137 = 1.076 (N 20, no reduction).
    e.title("     LAYER NO 1----SAND");
    e.beta(" 0.100E+01");
    e.soil(" 0.000E+00", " 0.300E+02", " 0.100E+02", " 0.180E+02", " 0.100E+03", " 0.000E+00");
    e.bottom();
    e.beta(" 0.108E+01");
    e.soil(" 0.000E+00", " 0.320E+02", " 0.200E+02", " 0.190E+02", " 0.150E+03", " 0.300E+01");

    // Clay: 150 kN/m2 = 3133 psf (x 1.480) gives 0.55; 200 = 4177 psf (x 1.973) gives 0.503.
    // Nc 6 (1 + 0.2 x 3 / 1.5) = 8.4 and 6 x 1.8 = 10.8, limited to 9.
    e.title("     LAYER NO 2----CLAY");
    e.alpha(" 0.550E+00", " 0.840E+01");
    e.soil(" 0.150E+03", " 0.000E+00", " 0.000E+00", " 0.190E+02", " 0.100E+11", " 0.300E+01");
    e.bottom();
    e.alpha(" 0.503E+00", " 0.900E+01");
    e.soil(" 0.200E+03", " 0.000E+00", " 0.000E+00", " 0.195E+02", " 0.100E+11", " 0.600E+01");

    e.title("     LAYER NO 3----CLAY SHALE");
    e.alpha(" 0.400E+00", " 0.700E+01");
    e.soil(" 0.300E+03", " 0.000E+00", " 0.000E+00", " 0.200E+02", " 0.100E+11", " 0.600E+01");
    e.bottom();
    e.alpha(" 0.500E+00", " 0.800E+01");
    e.soil(" 0.300E+03", " 0.000E+00", " 0.000E+00", " 0.200E+02", " 0.100E+11", " 0.900E+01");

    // Rock strengths, spacings and socket diameters are converted only after the echo.
    e.title("    LAYER NO  4----STRONG ROCK");
    e.rock(" 0.100E+01", " 0.300E+00", " 0.300E-02", " 0.200E+05", " 0.300E+05", " 0.200E+08", " 0.700E+02",
           " 0.900E+01");
    e.bottom();
    e.rock(" 0.100E+01", " 0.300E+00", " 0.300E-02", " 0.250E+05", " 0.300E+05", " 0.250E+08", " 0.750E+02",
           " 0.105E+02");

    e.title("    LAYER NO  5----DECOMPOSED ROCK");
    e.decomposed(" 0.150E+06", " 0.300E+00", " 0.600E+02", " 0.200E+02", " 0.100E+11", " 0.105E+02");
    e.bottom();
    e.decomposed(" 0.200E+06", " 0.300E+00", " 0.700E+02", " 0.210E+02", " 0.100E+11", " 0.120E+02");

    e.title("    LAYER NO  6----WEAK ROCK");
    e.weak(" 0.900E+00", " 0.180E+00", " 0.300E+02", " 0.500E+04", " 0.100E+07", " 0.400E+02", " 0.120E+02");
    e.bottom();
    e.weak(" 0.900E+00", " 0.200E+00", " 0.300E+02", " 0.600E+04", " 0.120E+07", " 0.450E+02", " 0.135E+02");

    e.title("    LAYER NO  7----STRONG ROCK");
    e.rock(" 0.800E+00", " 0.200E+00", " 0.100E-02", " 0.600E+05", " 0.400E+05", " 0.300E+08", " 0.900E+02",
           " 0.135E+02");
    e.bottom();
    e.rock(" 0.800E+00", " 0.250E+00", " 0.100E-02", " 0.650E+05", " 0.400E+05", " 0.300E+08", " 0.950E+02",
           " 0.150E+02");

    // Depth in feet for the gravel relations: 15 m = 49.21 ft, 18 m = 59.05 ft, 21 m = 68.90 ft.
    e.title("    LAYER NO  8----GRAVELLEY SAND");
    // 2.0 - 0.15 x 15^0.75 = 2.0 - 0.15 x 7.62 = 0.857, and at 18 the same relation gives 0.689.
    // Taking 0.3048 of 49.21 ft and 59.05 ft brings z back to 15 and 18.
    e.beta(" 0.857E+00");
    e.gravels(" 0.300E+02", " 0.200E+02", " 0.200E+03", " 0.150E+02");
    e.bottom();
    e.beta(" 0.689E+00");
    e.gravels(" 0.350E+02", " 0.205E+02", " 0.200E+03", " 0.180E+02");

    e.title("    LAYER NO  9----GRAVEL");
    // No COEF is set, so both ends are computed: 3.4 exp(-0.085 x 18) = 3.4 x 0.2165 = 0.736 and
    // 3.4 exp(-0.085 x 21) = 0.571, with the depth again back at the metres entered.
    e.beta(" 0.736E+00");
    e.gravels(" 0.400E+02", " 0.210E+02", " 0.100E+11", " 0.180E+02");
    e.bottom();
    e.beta(" 0.571E+00");
    e.gravels(" 0.450E+02", " 0.210E+02", " 0.100E+11", " 0.210E+02");

    expectSameLines(echoOf(p), e.text());
}
