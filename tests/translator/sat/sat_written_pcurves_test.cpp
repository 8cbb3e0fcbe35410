// The parameter-space curves of written SAT files, read from the written text: each pcurve ends,
// on its face's surface as written, at its coedge's vertices, whichever way the face and its
// surface were turned in the file read; and a file written, read back and written again is the
// same text.

#include "../../tools/sxconvert/sat_pcurve_loops.h"
#include "cv_temp_file.h"
#include "entry_point_objects.h"
#include "sat_processing.h"
#include "shell_samples.h"
#include "solid_samples.h"

#include "CvNlibCollectionBrep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using Records = std::map<int, std::vector<std::string>>;
using sat_pcurve_loops::Pointer;

// The pointers among the words of a record before its first sense word, and after it.
struct AroundSense {
    std::vector<int> before;
    std::vector<int> after;
};

AroundSense PointersAroundSense(const std::vector<std::string>& words) {
    AroundSense around;
    bool past = false;
    for (const std::string& word : words) {
        if (!past && (word == "forward" || word == "reversed")) {
            past = true;
            continue;
        }
        if (word.size() > 1 && word[0] == '$')
            (past ? around.after : around.before).push_back(Pointer(word));
    }
    return around;
}

// The value at t of the B-spline basis function i of degree p over knots.
double Basis(const std::vector<double>& knots, int i, int p, double t) {
    if (p == 0) {
        const bool last = t == knots.back() && knots[i] < t && knots[i + 1] == t;
        return (knots[i] <= t && t < knots[i + 1]) || last ? 1.0 : 0.0;
    }
    double value = 0.0;
    if (knots[i + p] > knots[i])
        value += (t - knots[i]) / (knots[i + p] - knots[i]) * Basis(knots, i, p - 1, t);
    if (knots[i + p + 1] > knots[i + 1])
        value += (knots[i + p + 1] - t) / (knots[i + p + 1] - knots[i + 1]) *
                 Basis(knots, i + 1, p - 1, t);
    return value;
}

// The knots of a direction from the words at k on (count, then value and multiplicity pairs),
// with the end knots once more as a reader takes them; k moves past them.
std::vector<double> Knots(const std::vector<std::string>& w, std::size_t count, std::size_t& k) {
    std::vector<double> knots;
    for (std::size_t i = 0; i < count; ++i, k += 2) {
        for (int m = std::atoi(w[k + 1].c_str()); m > 0; --m)
            knots.push_back(std::atof(w[k].c_str()));
    }
    knots.insert(knots.begin(), knots.front());
    knots.push_back(knots.back());
    return knots;
}

// The point at (u, v) of the exact surface in the words of a spline record, as they are written.
point SurfacePoint(const std::vector<std::string>& w, double u, double v) {
    std::size_t k = 0;
    while (k < w.size() && w[k] != "exactsur")
        ++k;
    EXPECT_LT(k, w.size());
    k += 2;
    const bool rational = w[k] == "nurbs";
    const int du = std::atoi(w[k + 1].c_str());
    const int dv = std::atoi(w[k + 2].c_str());
    // Closures and singularities, and for a rational one which way it is so.
    k += 3 + (rational ? 1 : 0) + 4;
    const std::size_t uCount = std::atoi(w[k].c_str());
    const std::size_t vCount = std::atoi(w[k + 1].c_str());
    k += 2;
    const std::vector<double> uKnots = Knots(w, uCount, k);
    const std::vector<double> vKnots = Knots(w, vCount, k);
    const int cu = static_cast<int>(uKnots.size()) - du - 1;
    const int cv = static_cast<int>(vKnots.size()) - dv - 1;
    double x = 0.0, y = 0.0, z = 0.0, weights = 0.0;
    for (int j = 0; j < cv; ++j) {
        for (int i = 0; i < cu; ++i, k += rational ? 4 : 3) {
            const double weight = rational ? std::atof(w[k + 3].c_str()) : 1.0;
            const double f = Basis(uKnots, i, du, u) * Basis(vKnots, j, dv, v) * weight;
            x += f * std::atof(w[k].c_str());
            y += f * std::atof(w[k + 1].c_str());
            z += f * std::atof(w[k + 2].c_str());
            weights += f;
        }
    }
    return CvMakePoint(x / weights, y / weights, z / weights);
}

// The position of a vertex record.
point VertexPosition(const Records& records, int vertex) {
    const std::vector<std::string>& p =
        records.at(PointersAroundSense(records.at(vertex)).before.back());
    const std::size_t n = p.size();
    return CvMakePoint(std::atof(p[n - 4].c_str()), std::atof(p[n - 3].c_str()),
                       std::atof(p[n - 2].c_str()));
}

// The words of a record, or where it gives its subtype as "{ ref N }", those of the file's N-th
// subtype written out in full (counted in record order) onwards.
std::vector<std::string> FollowingRef(const Records& records, const std::vector<std::string>& w) {
    const auto ref = std::find(w.begin(), w.end(), "ref");
    if (ref == w.end() || ref + 1 == w.end())
        return w;
    int n = std::atoi((ref + 1)->c_str());
    for (const auto& [index, words] : records) {
        for (std::size_t k = 0; k + 1 < words.size(); ++k) {
            if (words[k] == "{" && words[k + 1] != "ref" && n-- == 0)
                return std::vector<std::string>(words.begin() + k, words.end());
        }
    }
    return w;
}

// The records of a written SAT text.
Records WrittenRecords(const std::string& text) {
    return sat_pcurve_loops::Records(text.substr(text.find("\n-0 ") + 1));
}

// The pcurve of a coedge as written: the words of its record, its points (count per span) and
// the words of its face's surface.
struct WrittenPcurve {
    std::vector<std::string> words;
    SatLoopPolygon polygon;
    std::vector<std::string> surface;
};

// The pcurve of the coedge c; false for a coedge without one.
bool ReadPcurve(const Records& records, const AroundSense& c, int count, WrittenPcurve& out) {
    if (c.after.size() < 2 || c.after[1] < 0)
        return false;
    out.words = records.at(c.after[1]);
    const auto exppc = std::find(out.words.begin(), out.words.end(), "exppc");
    EXPECT_NE(exppc, out.words.end());
    const std::size_t at = exppc - out.words.begin() + 1;
    EXPECT_TRUE(sat_pcurve_loops::AppendSpline(out.words, at, count,
                                               out.words[at - 3] == "reversed", out.polygon));
    const int face = PointersAroundSense(records.at(c.after[0])).before.back();
    out.surface =
        FollowingRef(records, records.at(PointersAroundSense(records.at(face)).before.back()));
    return true;
}

// For each coedge of the SAT text with an explicit pcurve, how far its pcurve's ends, on its
// face's surface as written, lie from the coedge's start and end vertices.
std::vector<double> PcurveEndGaps(const std::string& text) {
    const Records records = WrittenRecords(text);
    std::vector<double> gaps;
    for (const auto& [index, coedge] : records) {
        if (coedge[0] != "coedge")
            continue;
        const AroundSense c = PointersAroundSense(coedge);
        const bool reversed = std::find(coedge.begin(), coedge.end(), "reversed") != coedge.end();
        WrittenPcurve pcurve;
        if (!ReadPcurve(records, c, 1, pcurve))
            continue;
        const SatLoopPolygon& polygon = pcurve.polygon;
        const std::vector<std::string>& surface = pcurve.surface;
        const std::vector<int> edge = PointersAroundSense(records.at(c.before.back())).before;
        point start = VertexPosition(records, edge[edge.size() - 4]);
        point end = VertexPosition(records, edge[edge.size() - 3]);
        if (reversed)
            std::swap(start, end);
        gaps.push_back(
            std::max(Distance(SurfacePoint(surface, polygon.u.front(), polygon.v.front()), start),
                     Distance(SurfacePoint(surface, polygon.u.back(), polygon.v.back()), end)));
    }
    return gaps;
}

// The text of a SAT file without its date line.
std::string WithoutDate(const std::string& text) {
    const std::size_t second = text.find('\n') + 1;
    return text.substr(0, second) + text.substr(text.find('\n', second));
}

// Reads the SAT at path and writes what it gives at version to a scratch file named after name;
// the text written.
std::string Rewrite(const std::string& path, int version, const std::string& name) {
    EntryPointObjects read;
    EXPECT_EQ(read.ReadSat(path), 1000) << path;
    CvExportOptions options;
    options.satVersion = version;
    const std::string written = CvTempPath(name + ".sat");
    EXPECT_EQ(CvNlibSatWrite(written.c_str(), 1e-6, options, read.points, read.curves,
                             read.surfaces, read.trimmed, read.breps, nullptr),
              1000);
    return CvReadWholeFile(written);
}

// A face on the plane through the corners, bounded by them, each use with the straight line
// between its ends in the plane's parameters.
void AddFaceWithPcurves(CvNlibSolidComponents& store, const Corners& corners) {
    CvNlibPlane* plane = PlaneThrough(corners);
    std::vector<unsigned> vertices;
    std::vector<point> uv;
    for (const point& p : corners) {
        unsigned v = 0;
        ASSERT_EQ(store.FindOrAddVertex(p, 1e-6, v), 1000);
        vertices.push_back(v);
        uv.emplace_back();
        ASSERT_EQ(plane->DropPoint(p, uv.back().x, uv.back().y), 1000);
    }
    unsigned loop = 0;
    ASSERT_EQ(store.AddLoop(loop), 1000);
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const std::size_t next = (i + 1) % vertices.size();
        unsigned edge = 0;
        bool sameSense = false;
        ASSERT_EQ(store.FindOrAddStraightEdge(vertices[i], vertices[next], 1e-6, edge, sameSense),
                  1000);
        CvStdVector<CvNlibCurve*> curves;
        curves.push_back(new CvNlibStraight(uv[i].x, uv[i].y, 0, uv[next].x, uv[next].y, 0));
        ASSERT_EQ(curves.IsOkay(), 1000);
        ASSERT_EQ(store.AddLoopEdge(loop, true, edge, sameSense, curves, true), 1000);
    }
    CvStdVector<unsigned> loops;
    loops.push_back(loop);
    ASSERT_EQ(loops.IsOkay(), 1000);
    unsigned face = 0;
    ASSERT_EQ(store.AddNewFace(plane, true, true, loops, 1e-6, nullptr, face), 1000);
}

} // namespace

// A 10 x 10 patch whose two tolerant coedges carry pcurves, read with its face and its spline each
// forward or reversed: a reversed one is read as the surface turned inside out, whose form runs
// its u the other way, and the pcurves are written where the edges are on the surface as written.
TEST(SatWrittenPcurves, EndAtTheirVerticesWhicheverWayFaceAndSplineRun) {
    const std::string fixture = SatFixtureText("sat_tolerant_edge_pcurves_v700.sat");
    const std::string face = "$5 forward single";
    const std::string spline = "-5 spline-surface $-1 -1 $-1 forward";
    ASSERT_NE(fixture.find(face), std::string::npos);
    ASSERT_NE(fixture.find(spline), std::string::npos);
    const auto reverse = [](std::string text, const std::string& what) {
        const std::size_t at = text.find(what);
        const std::size_t word = text.find("forward", at);
        return text.replace(word, 7, "reversed");
    };
    const struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"both forward", fixture},
        {"face reversed", reverse(fixture, face)},
        {"spline reversed", reverse(fixture, spline)},
        {"both reversed", reverse(reverse(fixture, face), spline)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string in = CvWriteTempFile("written_pcurves_in.sat", c.text);
        for (const int version : {500, 700}) {
            const std::string written = Rewrite(in, version, "written_pcurves_out");
            const std::vector<double> gaps = PcurveEndGaps(written);
            ASSERT_EQ(gaps.size(), 2u) << version;
            for (const double gap : gaps)
                EXPECT_LT(gap, 1e-9) << version;
        }
    }
}

// A closed box whose every edge use carries its pcurve, written at versions 700 and above, read
// back and written again: the same text but for the date, its pcurves at their vertices.
TEST(SatWrittenPcurves, BoxWrittenReadAndWrittenAgainIsTheSameText) {
    CvNlibSolidComponents store;
    for (const Corners& corners : CubeFaces())
        AddFaceWithPcurves(store, corners);
    CvNlibBrep cube(store);
    ASSERT_EQ(cube.Create(NewShell(store, FaceRange(0, 6)), true, false), 1000);
    for (const int version : {700, 1100, 1900}) {
        SCOPED_TRACE(version);
        CvStdVector<CvNlibBrep*> breps;
        breps.push_back(&cube);
        ASSERT_EQ(breps.IsOkay(), 1000);
        CvExportOptions options;
        options.satVersion = version;
        const std::string first = CvTempPath("written_box_first.sat");
        ASSERT_EQ(CvNlibSatWrite(first.c_str(), 1e-6, options, {}, {}, {}, {}, breps, nullptr),
                  1000);
        const std::string text = CvReadWholeFile(first);
        const std::vector<double> gaps = PcurveEndGaps(text);
        ASSERT_EQ(gaps.size(), 24u);
        for (const double gap : gaps)
            EXPECT_LT(gap, 1e-9);
        EXPECT_EQ(WithoutDate(Rewrite(first, version, "written_box_again")), WithoutDate(text));
    }
}

// A band of a cylinder of radius 2000 and height 100 (a surface of revolution) trimmed by straight
// lines in its own parameters (along the generatrix, round the axis), so by two arcs and two
// helices: the writer carries the loop onto the parameters of the cylinder's NURBS form, where it
// is no longer straight and is fitted. Read from the written text, the pcurve's image on the
// surface stays within the fit tolerance its record gives of the band's sides, which, unrolled
// about the axis, are the sides of a parallelogram.
TEST(SatWrittenPcurves, CarriedPcurveStaysWithinItsWrittenFitTolerance) {
    const double radius = 2000.0;
    const double height = 100.0;
    // The loop's corners in the cylinder's own parameters, as the fixture gives them.
    const double corners[4][2] = {{0.2, 1.0}, {0.2, 1.5}, {0.8, 1.8}, {0.8, 1.3}};
    EntryPointObjects read;
    ASSERT_EQ(
        read.ReadIges(std::string(SX_FIXTURES_DIR "/") + "iges_revolved_patch_helical_trims.igs"),
        1000);
    ASSERT_EQ(read.trimmed.size(), 1u);
    CvExportOptions options;
    options.satVersion = 700;
    const std::string path = CvTempPath("written_helical_band.sat");
    ASSERT_EQ(CvNlibSatWrite(path.c_str(), 1e-6, options, {}, {}, {}, read.trimmed, {}, nullptr),
              1000);
    const std::string text = CvReadWholeFile(path);
    const Records records = WrittenRecords(text);
    // The distance of a point of the cylinder, unrolled, from the nearest side.
    const auto fromSides = [&](const point& p) {
        const double x = radius * std::atan2(p.y, p.x);
        double nearest = 1e300;
        for (int i = 0; i < 4; ++i) {
            const double* a = corners[i];
            const double* b = corners[(i + 1) % 4];
            const double ax = radius * a[1], ay = height * a[0];
            const double dx = radius * b[1] - ax, dy = height * b[0] - ay;
            const double s =
                std::clamp(((x - ax) * dx + (p.z - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
            nearest = std::min(nearest, std::hypot(x - ax - s * dx, p.z - ay - s * dy));
        }
        return nearest;
    };
    int pcurves = 0;
    for (const auto& [index, coedge] : records) {
        if (coedge[0] != "coedge")
            continue;
        WrittenPcurve pcurve;
        ASSERT_TRUE(ReadPcurve(records, PointersAroundSense(coedge), 8, pcurve))
            << "a coedge without its pcurve";
        // The fit tolerance comes last before the surface the pcurve lies on.
        const auto spline = std::find(pcurve.words.begin(), pcurve.words.end(), "spline");
        ASSERT_NE(spline, pcurve.words.end());
        const double fitTolerance = std::atof((spline - 1)->c_str());
        EXPECT_GT(fitTolerance, 0.0);
        const SatLoopPolygon& polygon = pcurve.polygon;
        double farthest = 0.0;
        for (std::size_t i = 0; i < polygon.u.size(); ++i)
            farthest = std::max(
                farthest, fromSides(SurfacePoint(pcurve.surface, polygon.u[i], polygon.v[i])));
        EXPECT_LE(farthest, fitTolerance) << "coedge " << index;
        ++pcurves;
    }
    EXPECT_GT(pcurves, 0);
}

// A patch of a sphere of radius 10 (a half circle turned about its diameter) at its pole, between
// two meridians 0.7 degrees apart, whose loop in the sphere's own parameters comes up the one
// meridian to the pole at the seam, starts again on the seam's other side and runs along the pole
// nearly all the way round to the other meridian, as senders write a stretch along a pole: with
// the straight across the seam that closes it there, the loop runs round the pole and back in the
// parameters, and a reader of them takes it for the cap round the pole. The pcurve written goes
// along the pole the short way, round the axis no farther than the face.
TEST(SatWrittenPcurves, StretchAlongAPoleRunsTheShortWay) {
    EntryPointObjects read;
    ASSERT_EQ(
        read.ReadIges(std::string(SX_FIXTURES_DIR "/") + "iges_sphere_pole_stretch_long_way.igs"),
        1000);
    ASSERT_EQ(read.trimmed.size(), 1u);
    const std::string path = CvTempPath("written_pole_stretch.sat");
    ASSERT_EQ(CvNlibSatWrite(path.c_str(), 1e-6, CvExportOptions(), {}, {}, {}, read.trimmed, {},
                             nullptr),
              1000);
    const std::vector<std::vector<SatLoopPolygon>> faces = SatPcurveLoops(CvReadWholeFile(path));
    ASSERT_EQ(faces.size(), 1u);
    ASSERT_EQ(faces[0].size(), 1u);
    const std::vector<double>& v = faces[0][0].v;
    ASSERT_FALSE(v.empty());
    // The sphere's form runs round the axis in degrees.
    EXPECT_LT(*std::max_element(v.begin(), v.end()) - *std::min_element(v.begin(), v.end()), 1.0);
}
