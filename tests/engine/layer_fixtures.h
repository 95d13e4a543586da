#pragma once

// Layers, projects and single depth steps built in code, for the profile and resistance tests.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "profile.h"
#include "reader.h"
#include "resistance.h"
#include "shaft_table.h"

namespace fixtures {

using engine::Real;

inline void set(Real (&v)[2], Real top, Real bottom)
{
    v[engine::TOP] = top;
    v[engine::BOTTOM] = bottom;
}

inline void set(Real (&v)[2], Real value) { set(v, value, value); }

/// A layer as the project file gives it: no side or base limit, everything else 0.
inline engine::LayerInput inputLayer(int type, Real bottom)
{
    engine::LayerInput L;
    L.TYPE = type;
    L.SOIL = static_cast<Real>(type);
    L.DEPTH = bottom;
    set(L.TRANLM, engine::NOLIMIT);
    set(L.QBLIM, engine::NOLIMIT);
    return L;
}

/// Allowable-stress design of a 3 ft shaft to a proposed depth of 10 (ft or m), no layers.
inline engine::ProjectInput project(int units)
{
    engine::ProjectInput p;
    p.IUNIT = units;
    p.IDESIGN = 2;
    p.IMETHOD = 2;
    p.DSTART = 3;
    p.DIALIM = 0;
    p.DGH = 10;
    p.FST = 2;
    p.FSB = 3;
    p.Ec = 3600000;
    return p;
}

/// A normalised layer from the surface to bottom ft at 120 pcf, no limits, LRFD factors 1.
inline engine::Layer uniform(int type, Real bottom = 50)
{
    engine::Layer L;
    L.TYPE = type;
    L.SOIL = static_cast<Real>(type);
    L.DEPTH = bottom;
    L.RFSIDE = L.RFTIP = 1;
    set(L.TRANLM, engine::NOLIMIT);
    set(L.QBLIM, engine::NOLIMIT);
    set(L.GAMMA, 120);
    return L;
}

/// Clay by alpha with Nc 9.
inline engine::Layer clay(Real cuPsf, Real alpha)
{
    engine::Layer L = uniform(engine::kClay);
    set(L.CU, cuPsf);
    set(L.COEF, alpha);
    set(L.NC, 9);
    return L;
}

/// Sand by the K method (ISAND 1) or by beta (ISAND 2).
inline engine::Layer sand(Real isand, Real coef, Real phiDeg)
{
    engine::Layer L = uniform(engine::kSand);
    L.ISAND = isand;
    set(L.COEF, coef);
    set(L.PHI, phiDeg);
    return L;
}

/// Strong rock (or weak rock by type) with joints 1 ft apart and 0.01 ft open; a socket
/// diameter of 0 leaves it not given.
inline engine::Layer rock(int type, Real quPsf, Real concretePsf, Real socketFt = 3, Real bottom = 50)
{
    engine::Layer L = uniform(type, bottom);
    set(L.QUR, quPsf);
    set(L.QUCON, concretePsf);
    set(L.BDS, socketFt);
    set(L.CS, 1);
    set(L.DISCT, 0.01f);
    return L;
}

/// One depth step in a one-layer English profile; the defaults are a dry 3 ft straight shaft
/// in compression, the step 10 ft down.
struct StepSetup {
    Real WTD = 100;
    int load = 1;
    Real UPRED = 1, RATIO = 0;
    int sandTip = 0;
    Real D = 3, DB = 3, DRATIO = 1;
    Real SIGV = 0;
    Real z = 10;   // ZSIDE and FK (one layer from the surface)
    Real L = -1;   // tip depth, z when negative
};

struct Outcome {
    engine::StepResult r;
    engine::WalkState w;
    engine::RunRock rock;
};

inline Outcome run(const engine::Layer &layer, const StepSetup &s)
{
    engine::Profile pr;
    pr.run.IUNIT = 1;
    pr.run.IDESIGN = 2;
    pr.run.ILOAD = s.load;
    pr.run.UPRED = s.UPRED;
    pr.run.RATIO = s.RATIO;
    pr.run.ISANDTIP = s.sandTip;
    pr.run.WTD = s.WTD;
    pr.run.DSTART = 3;
    pr.input = pr.run;
    pr.layers = {layer};
    Outcome o;
    o.w.D = s.D;
    o.w.DB = s.DB;
    o.w.DRATIO = s.DRATIO;
    o.w.Ab = engine::kPi * s.DB * s.DB / 4;
    o.w.zone = static_cast<int>(2 * s.DB);
    o.w.SIGV = s.SIGV;
    o.r = engine::evaluateStep(pr, 0, s.z, s.z, s.L < 0 ? s.z : s.L, o.w, o.rock);
    return o;
}

inline bool has(const std::vector<engine::StepNote> &notes, engine::StepMessage kind)
{
    for (const engine::StepNote &n : notes)
        if (n.kind == kind)
            return true;
    return false;
}

/// The depth walk of the first trial diameter of a project in the test data.
inline engine::DepthWalk walkOf(const std::string &project, engine::Profile &pr)
{
    std::ifstream in(std::string(TARNEL_TEST_DATA) + "/" + project, std::ios::binary);
    const engine::ReadResult read = engine::readProject(in);
    EXPECT_FALSE(read.failure.has_value()) << project;
    pr = engine::normaliseProfile(read.project);
    engine::convertRockAfterEcho(pr);
    engine::RunRock rock;
    return engine::walkProfile(pr, engine::shaftGeometry(pr.run, pr.run.DSTART), rock);
}

} // namespace fixtures
