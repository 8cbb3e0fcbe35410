// Faces on a sphere and on tori bounded by circles, one side or the other of them as the loops'
// senses and the face's sense say, through the program: read, written to IGES, to SAT and from
// that IGES to SAT, and measured each time.

#include "converted_files.h"
#include "converter_run.h"
#include "cv_temp_file.h"
#include "iges_parameter_loops.h"
#include "read_objects.h"
#include "sat_pcurve_loops.h"

#include "CvNlibCollectionTrimLoop.h"
#include "CvNlibCurveComposite.h"
#include "CvNlibIgesRead.h"
#include "CvNlibSat.h"
#include "CvNlibStack.h"
#include "CvPointFunctions.h"
#include "CvPointerVectorGuard.h"
#include "CvTranslationOptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace {

using sx::test::ProgramRun;
using sx::test::RunConverter;

// A circle of radius r at height z about the Z axis, running counterclockwise seen from above
// when n is 1 and clockwise when it is -1, its vertex in the direction (vx, vy) from the axis.
struct Circle {
    double z;
    double r;
    int n;
    double vx = -1.0;
    double vy = 0.0;
};

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// A SAT body of one face on surface (a SAT surface record without its index), bounded by the
// circles, each a loop of one coedge on a closed edge with one vertex.
std::string OneFaceBody(const std::string& surface, const std::vector<Circle>& circles,
                        const char* sense) {
    std::vector<std::string> records = {
        "body $-1 -1 $-1 $1 $-1 $-1 #", "lump $-1 -1 $-1 $-1 $2 $0 #",
        "shell $-1 -1 $-1 $-1 $-1 $3 $-1 $1 #",
        "face $-1 -1 $-1 $-1 $5 $2 $-1 $4 " + std::string(sense) + " single #", surface};
    for (std::size_t i = 0; i < circles.size(); ++i) {
        const Circle& c = circles[i];
        const auto at = [&](int k) { return "$" + std::to_string(5 + 6 * i + k); };
        const std::string next = i + 1 < circles.size() ? at(6) : "$-1";
        const std::string z = Number(c.z);
        records.push_back("loop $-1 -1 $-1 " + next + " " + at(1) + " $3 #");
        records.push_back("coedge $-1 -1 $-1 " + at(1) + " " + at(1) + " $-1 " + at(2) +
                          " forward " + at(0) + " $-1 #");
        records.push_back("edge $-1 -1 $-1 " + at(3) + " -3.141592653589793 " + at(3) +
                          " 3.141592653589793 " + at(1) + " " + at(4) + " forward @7 unknown #");
        records.push_back("vertex $-1 -1 $-1 " + at(2) + " " + at(5) + " #");
        // The curve starts and ends at the vertex, half a turn from its major axis.
        records.push_back("ellipse-curve $-1 -1 $-1 0 0 " + z + " 0 0 " + std::to_string(c.n) +
                          " " + Number(0.0 - c.r * c.vx) + " " + Number(0.0 - c.r * c.vy) +
                          " 0 1 I I #");
        records.push_back("point $-1 -1 $-1 " + Number(c.r * c.vx) + " " + Number(c.r * c.vy) +
                          " " + z + " #");
    }
    std::string text = "700 0 1 0\n12 Hand written 7 ACIS 7 24 Wed Dec 16 05:15:00 2026\n"
                       "1 9.9999999999999995e-07 1e-10\n";
    for (std::size_t i = 0; i < records.size(); ++i)
        text += "-" + std::to_string(i) + " " + records[i] + "\n";
    return text + "End-of-ACIS-data\n";
}

// The area and the centre's height of the one face --areas prints for path.
void MeasureFace(const std::string& path, double& area, double& z) {
    const ProgramRun run = RunConverter({"--areas", path});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    double x = 0.0, y = 0.0;
    const std::size_t at = run.out.find("face 1 of object 1: area ");
    ASSERT_NE(at, std::string::npos) << run.out;
    ASSERT_EQ(std::sscanf(run.out.c_str() + at, "face 1 of object 1: area %lf centre %lf %lf %lf",
                          &area, &x, &y, &z),
              4)
        << run.out;
}

// The outer loop flag of the one face (510) of an IGES file: 1 when its first loop bounds it
// from outside, 0 when its loops are holes in the surface's whole domain; and how many loops the
// face lists.
int OuterLoopFlag(const std::string& iges, int* listed = nullptr) {
    const std::size_t at = iges.find("\n510,");
    if (at == std::string::npos)
        return -1;
    int surface = 0, loops = 0, flag = -1;
    if (std::sscanf(iges.c_str() + at + 1, "510,%d,%d,%d", &surface, &loops, &flag) != 3)
        return -1;
    if (listed)
        *listed = loops;
    return flag;
}

// The outer loop flag as the region of the loops read tells it: a first loop that runs only
// along the surface's seams and poles bounds its whole parameter range, which the reader keeps
// as a face without it, the others its holes.
int RegionFlag(const std::string& iges, std::size_t loopsRead) {
    int listed = 0;
    const int flag = OuterLoopFlag(iges, &listed);
    return flag == 1 && static_cast<std::size_t>(listed) == loopsRead + 1 ? 0 : flag;
}

// Whether at, or at moved by a period of u, lies inside the closed polygon by the even-odd rule.
bool InsidePolygon(const std::vector<point>& polygon, const point& at, double period) {
    for (const double shift : {0.0, -period, period}) {
        bool inside = false;
        const double x = at.x + shift;
        for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
            const point& a = polygon[i];
            const point& b = polygon[j];
            if ((a.y > at.y) != (b.y > at.y) && x < a.x + (at.y - a.y) * (b.x - a.x) / (b.y - a.y))
                inside = !inside;
        }
        if (inside)
            return true;
    }
    return false;
}

// A surface's parameter range and how far along u (v) a point is the same point again, 0 where
// the surface does not close that way.
struct ParameterFrame {
    double umin = 0.0, umax = 0.0, vmin = 0.0, vmax = 0.0;
    double periodU = 0.0, periodV = 0.0;
};

void ReadParameterFrame(const CvNlibSurface& surface, ParameterFrame& frame) {
    ASSERT_EQ(surface.GetParameterRange(frame.umin, frame.umax, frame.vmin, frame.vmax), 1000);
    bool closedU = false, closedV = false;
    ASSERT_EQ(surface.IsClosed(closedU, closedV), 1000);
    frame.periodU = closedU ? frame.umax - frame.umin : 0.0;
    frame.periodV = closedV ? frame.vmax - frame.vmin : 0.0;
}

// Reads an IGES file's objects into read: its B-reps whole where keepBreps, else as their faces
// among the trimmed surfaces.
void ReadIges(const std::string& iges, bool keepBreps, CvNlibStack& workspace,
              CvReadObjects& read) {
    double tolerance = 0.0;
    const long status =
        keepBreps ? CvNlibIgesRead(iges.c_str(), workspace(), false, tolerance, read.points,
                                   read.curves, read.surfaces, read.trimmed, read.breps, nullptr)
                  : CvNlibIgesRead(iges.c_str(), workspace(), false, tolerance, read.points,
                                   read.curves, read.surfaces, read.trimmed, nullptr);
    ASSERT_EQ(status, 1000);
}

// A pole of a surface: an end of its v range where the surface closes to one point.
struct Pole {
    double v;
    point at;
};

// The poles of surface at the ends of its v range.
std::vector<Pole> Poles(const CvNlibSurface& surface, double umin, double umax, double vmin,
                        double vmax) {
    std::vector<Pole> poles;
    for (const double v : {vmin, vmax}) {
        point a{}, b{};
        EXPECT_EQ(surface.Evaluate(umin, v, a), 1000);
        EXPECT_EQ(surface.Evaluate(0.5 * (umin + umax), v, b), 1000);
        if (Distance(a, b) < 1e-6)
            poles.push_back(Pole{v, a});
    }
    return poles;
}

// Checks that the face's region, in the parameters of surface, holds each point of inside and
// none of outside: the region inside the first polygon and outside the others when the outer
// loop flag names the first loop, else the whole parameter range outside every polygon. holds
// tells whether a polygon holds a point of the parameters.
template <class Holds>
void ExpectRegion(const CvNlibSurface& surface, int flag,
                  const std::vector<std::vector<point>>& polygons, const std::vector<point>& inside,
                  const std::vector<point>& outside, Holds holds) {
    const auto inRegion = [&](const point& p) {
        point uv{};
        EXPECT_EQ(surface.DropPoint(p, uv.x, uv.y), 1000);
        bool in = flag == 0 || holds(polygons[0], uv);
        for (std::size_t i = flag == 1 ? 1 : 0; i < polygons.size(); ++i)
            in = in && !holds(polygons[i], uv);
        return in;
    };
    for (const point& p : inside)
        EXPECT_TRUE(inRegion(p)) << p.x << " " << p.y << " " << p.z;
    for (const point& p : outside)
        EXPECT_FALSE(inRegion(p)) << p.x << " " << p.y << " " << p.z;
}

// Reads the one face of an IGES file as an outside reader would: its surface, its loops'
// model-space curves dropped into the surface's parameters, and the outer loop flag. The loops
// must close in the parameters without crossing the surface's seam (along a pole either), or else
// run once round in u between two poles, and, taken as polygons there, bound the region that holds
// each inside point and no outside point: the first loop less the others when the flag names it the
// outer loop, else the whole parameter range less every loop. The face lies on the left of its
// loops in the parameters (the surface carries the face's normal): a loop that runs round closes
// along the pole on its left when it is the outer loop, along the one on its right when it bounds a
// hole. Where a loop passes through a pole, the u of its point there says nothing (every u is right
// at a pole): the loop travels along the pole from the u it comes in at to the u it leaves at, the
// way that keeps what it bounds on the same side, that is towards lower u along the pole at the
// top of v and higher u along the one at the bottom when it is the outer loop, the other way
// when it bounds a hole.
void CheckParameterLoops(const std::string& iges, const std::vector<point>& inside,
                         const std::vector<point>& outside) {
    CvNlibStack workspace;
    CvReadObjects read;
    ReadIges(iges, false, workspace, read);
    ASSERT_EQ(read.trimmed.size(), 1u);
    const CvNlibTrimmedSurface& face = *read.trimmed[0];
    const CvNlibSurface& surface = *face.GetSurface();
    ASSERT_TRUE(surface.CanDropPoint());
    ParameterFrame frame;
    ReadParameterFrame(surface, frame);
    const double umin = frame.umin, umax = frame.umax, vmin = frame.vmin, vmax = frame.vmax;
    const double period = frame.periodU;
    const std::vector<Pole> poles = Poles(surface, umin, umax, vmin, vmax);
    const int flag = RegionFlag(CvReadWholeFile(iges), face.GetTrimLoops().size());
    ASSERT_TRUE(flag == 0 || flag == 1);
    std::vector<std::vector<point>> polygons;
    for (const CvNlibTrimLoop* loop : face.GetTrimLoops()) {
        ASSERT_EQ(loop->GetModelSpaceLoop()->GetMinorType(), CvNlibCurveMinorComposite);
        const auto* chain = static_cast<const CvNlibCompositeCurve*>(loop->GetModelSpaceLoop());
        // The loop's points in the parameters, each with the pole it lies at, if any.
        std::vector<std::pair<point, const Pole*>> dropped;
        for (const CvNlibCurve* const* member = chain->Begin(); member != chain->End(); ++member) {
            double t0 = 0.0, t1 = 0.0;
            ASSERT_EQ((*member)->GetParameterRange(t0, t1), 1000);
            for (int k = 0; k < 360; ++k) {
                point p{}, uv{};
                ASSERT_EQ((*member)->Evaluate(t0 + k * (t1 - t0) / 360.0, p), 1000);
                ASSERT_EQ(surface.DropPoint(p, uv.x, uv.y), 1000);
                const Pole* at = nullptr;
                for (const Pole& pole : poles)
                    at = Distance(p, pole.at) < 1e-6 ? &pole : at;
                dropped.emplace_back(uv, at);
            }
        }
        // Walked from a point off the poles round to it again, u kept continuous across the
        // seam; a loop that is only a pole's point bounds nothing.
        std::size_t start = 0;
        while (start < dropped.size() && dropped[start].second != nullptr)
            ++start;
        if (start == dropped.size()) {
            polygons.emplace_back();
            continue;
        }
        const bool outerLoop = flag == 1 && polygons.empty();
        // Where the loop leaves pole for a point at u = to, having come in at u = from: at to, or
        // at its copy a whole number of periods along that lies the loop's way along the pole.
        const auto leave = [&](const Pole& pole, double from, double to) {
            if (period == 0.0)
                return point{to, pole.v, 0.0};
            const double turns = (to - from) / period;
            const bool towardsLower = (pole.v == vmax) == outerLoop;
            return point{to - period * (towardsLower ? std::ceil(turns) : std::floor(turns)),
                         pole.v, 0.0};
        };
        std::vector<point> polygon{dropped[start].first};
        bool acrossSeam = false;
        const Pole* along = nullptr;
        for (std::size_t n = 1; n < dropped.size(); ++n) {
            const auto& [at, pole] = dropped[(start + n) % dropped.size()];
            if (pole != nullptr) {
                if (along == nullptr)
                    polygon.push_back(point{polygon.back().x, pole->v, 0.0});
                along = pole;
                continue;
            }
            point uv = at;
            const point before = polygon.back();
            if (along != nullptr) {
                polygon.push_back(leave(*along, before.x, uv.x));
                uv.x = polygon.back().x;
                along = nullptr;
            } else if (period > 0.0 && std::fabs(uv.x - before.x) > 0.5 * period) {
                uv.x -= period * std::round((uv.x - before.x) / period);
                acrossSeam = true;
            }
            EXPECT_LT(std::fabs(uv.x - polygon.back().x), 0.25 * (umax - umin)) << "seam";
            EXPECT_LT(std::fabs(uv.y - polygon.back().y), 0.25 * (vmax - vmin)) << "seam";
            polygon.push_back(uv);
        }
        if (along != nullptr)
            polygon.push_back(leave(*along, polygon.back().x, polygon.front().x));
        const point first = polygon.front();
        const point last = polygon.back();
        if (period > 0.0 && std::fabs(std::fabs(last.x - first.x) - period) < 0.02 * period) {
            const bool forward = last.x > first.x;
            const double v = forward == outerLoop ? vmax : vmin;
            ASSERT_TRUE(std::any_of(poles.begin(), poles.end(), [&](const Pole& pole) {
                return pole.v == v;
            })) << "no pole to close the loop along";
            const double end = first.x + (forward ? period : -period);
            polygon.push_back(point{end, first.y, 0.0});
            polygon.push_back(point{end, v, 0.0});
            polygon.push_back(point{first.x, v, 0.0});
        } else {
            EXPECT_FALSE(acrossSeam) << "seam";
        }
        polygons.push_back(polygon);
    }
    ExpectRegion(surface, flag, polygons, inside, outside,
                 [&](const std::vector<point>& polygon, const point& uv) {
                     return InsidePolygon(polygon, uv, period);
                 });
}

// How many times the closed polygon winds counterclockwise round at.
int Winding(const std::vector<point>& polygon, const point& at) {
    int winding = 0;
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const point& a = polygon[j];
        const point& b = polygon[i];
        const double side = (b.x - a.x) * (at.y - a.y) - (at.x - a.x) * (b.y - a.y);
        if (a.y <= at.y && at.y < b.y && side > 0.0)
            ++winding;
        else if (b.y <= at.y && at.y < a.y && side < 0.0)
            --winding;
    }
    return winding;
}

// Reads the one face of a SAT file as a reader that works in its surface's parameters does: the
// face lies on the left of each loop's pcurves, which must lie in the parameters of the surface
// written, on the loop's edges. Its loops, taken with their copies a period along where the
// surface closes, must then wind once round each point of the face and not round a point off it.
void CheckSatLoopSides(const std::string& sat, const std::vector<point>& inside,
                       const std::vector<point>& outside) {
    const ConvertedFile file(sat);
    ASSERT_EQ(file.status, 1000);
    const std::vector<const CvNlibBrep*> breps = file.Breps();
    ASSERT_EQ(breps.size(), 1u);
    CvStdVector<CvNlibTrimmedSurface*> faces;
    const CvPointerVectorGuard<CvNlibTrimmedSurface> guard(faces);
    ASSERT_EQ(breps[0]->MakeTrimmedSurfaces(faces), 1000);
    ASSERT_EQ(faces.IsOkay(), 1000);
    ASSERT_EQ(faces.size(), 1u);
    const CvNlibSurface& surface = *faces[0]->GetSurface();
    ASSERT_NE(surface.GetMinorType(), CvNlibSurfaceMinorInverted);
    ParameterFrame frame;
    ReadParameterFrame(surface, frame);
    const double periodU = frame.periodU;
    const double periodV = frame.periodV;
    const std::vector<std::vector<SatLoopPolygon>> read = SatPcurveLoops(CvReadWholeFile(sat));
    ASSERT_EQ(read.size(), 1u);
    ASSERT_EQ(read[0].size(), faces[0]->GetTrimLoops().size());
    std::vector<std::vector<point>> polygons;
    for (std::size_t i = 0; i < read[0].size(); ++i) {
        const SatLoopPolygon& loop = read[0][i];
        ASSERT_FALSE(loop.u.empty()) << "a loop without pcurves";
        polygons.emplace_back();
        for (std::size_t k = 0; k < loop.u.size(); ++k)
            polygons.back().push_back(point{loop.u[k], loop.v[k], 0.0});
        point start{}, end{}, lifted{};
        ASSERT_EQ(faces[0]->GetTrimLoops()[i]->GetModelSpaceLoop()->GetEndPoints(start, end), 1000);
        ASSERT_EQ(surface.Evaluate(loop.u[0], loop.v[0], lifted), 1000);
        EXPECT_LT(Distance(start, lifted), 1e-3) << "a pcurve off its edge";
    }
    const auto winding = [&](const point& p) {
        point uv{};
        EXPECT_EQ(surface.DropPoint(p, uv.x, uv.y), 1000);
        int total = 0;
        for (const std::vector<point>& polygon : polygons) {
            for (int i = -1; i <= 1; ++i) {
                for (int j = -1; j <= 1; ++j) {
                    if ((i == 0 || periodU > 0.0) && (j == 0 || periodV > 0.0))
                        total +=
                            Winding(polygon, point{uv.x + i * periodU, uv.y + j * periodV, 0.0});
                }
            }
        }
        return total;
    };
    for (const point& p : inside)
        EXPECT_EQ(winding(p), 1) << p.x << " " << p.y << " " << p.z;
    for (const point& p : outside)
        EXPECT_EQ(winding(p), 0) << p.x << " " << p.y << " " << p.z;
}

// Appends the points of c (a model-space curve when surface is given, dropped into its
// parameters, else a curve of the parameter plane), from its start to its end, or backwards;
// a chain member by member.
void AppendCurvePoints(const CvNlibCurve& c, const CvNlibSurface* surface, bool forward,
                       std::vector<point>& polygon) {
    if (c.GetMinorType() == CvNlibCurveMinorComposite) {
        const auto& chain = static_cast<const CvNlibCompositeCurve&>(c);
        const std::ptrdiff_t count = chain.End() - chain.Begin();
        for (std::ptrdiff_t i = 0; i < count; ++i)
            AppendCurvePoints(*chain.Begin()[forward ? i : count - 1 - i], surface, forward,
                              polygon);
        return;
    }
    double t0 = 0.0, t1 = 0.0;
    ASSERT_EQ(c.GetParameterRange(t0, t1), 1000);
    for (int k = 0; k <= 256; ++k) {
        const double t = forward ? t0 + k * (t1 - t0) / 256.0 : t1 - k * (t1 - t0) / 256.0;
        point p{}, uv{};
        ASSERT_EQ(c.Evaluate(t, p), 1000);
        if (surface) {
            ASSERT_EQ(surface->DropPoint(p, uv.x, uv.y), 1000);
        }
        polygon.push_back(surface ? uv : point{p.x, p.y, 0.0});
    }
}

// Reads the one face of an IGES B-rep as a reader that works only in its surface's parameters
// does: the outer loop flag, and each loop in (u, v), from its edge uses' parameter-space curves
// where the loop lists them, else from its edges dropped into the parameters. Each loop must run
// there without a jump, and close, or end on a side of the parameter range that the surface
// collapses to a pole, which closes it. The face is then the region inside the first loop and
// outside the others when the flag names the outer loop, else the whole parameter range outside
// every loop; it must hold each point of inside and none of outside, a point a period along where
// the surface closes being the same point.
void CheckIgesParameterRegion(const std::string& iges, const std::vector<point>& inside,
                              const std::vector<point>& outside) {
    CvNlibStack workspace;
    CvReadObjects read;
    ReadIges(iges, true, workspace, read);
    ASSERT_EQ(read.breps.size(), 1u);
    const CvNlibSolidComponents& store = read.breps[0]->GetComponents();
    ASSERT_EQ(store.GetNumberFaces(), 1u);
    const CvNlibSolidFace& face = *store.GetFace(0);
    const CvNlibSurface& surface = *face.m_surface;
    ASSERT_TRUE(surface.CanDropPoint());
    ParameterFrame frame;
    ReadParameterFrame(surface, frame);
    const double periodU = frame.periodU;
    const double periodV = frame.periodV;
    const int flag = RegionFlag(CvReadWholeFile(iges), face.m_loops.size());
    ASSERT_TRUE(flag == 0 || flag == 1);
    std::vector<std::vector<point>> polygons;
    for (const unsigned index : face.m_loops) {
        std::vector<point> polygon;
        for (const CvNlibSolidEdgeUse* use : *store.GetLoop(index)) {
            for (const CvNlibCurve* uv : use->m_parameterCurves)
                AppendCurvePoints(*uv, nullptr, true, polygon);
            if (use->m_isEdge && use->m_parameterCurves.size() == 0)
                AppendCurvePoints(*store.GetEdge(use->m_index).curve, &surface, use->m_forward,
                                  polygon);
        }
        ASSERT_FALSE(polygon.empty());
        for (std::size_t k = 1; k < polygon.size(); ++k) {
            ASSERT_LT(std::fabs(polygon[k].x - polygon[k - 1].x), 0.25 * (frame.umax - frame.umin))
                << "a loop jumps across the seam";
            ASSERT_LT(std::fabs(polygon[k].y - polygon[k - 1].y), 0.25 * (frame.vmax - frame.vmin))
                << "a loop jumps across the seam";
        }
        point first{}, last{};
        ASSERT_EQ(surface.Evaluate(polygon.front().x, polygon.front().y, first), 1000);
        ASSERT_EQ(surface.Evaluate(polygon.back().x, polygon.back().y, last), 1000);
        ASSERT_LT(Distance(first, last), 1e-6) << "a loop that does not close";
        polygons.push_back(polygon);
    }
    ExpectRegion(
        surface, flag, polygons, inside, outside,
        [&](const std::vector<point>& polygon, const point& uv) {
            for (int i = -1; i <= 1; ++i)
                for (int j = -1; j <= 1; ++j)
                    if ((i == 0 || periodU > 0.0) && (j == 0 || periodV > 0.0) &&
                        Winding(polygon, point{uv.x + i * periodU, uv.y + j * periodV, 0.0}) != 0)
                        return true;
            return false;
        });
}

// Reads the one face of an IGES file from its text, as a reader that works only in its surface's
// parameters does: each loop, use by use from the paths its 508 lists (or, for a use that lists
// none, its edge dropped onto the surface), must run in (u, v) without a jump and join up end to
// end into a closed polygon; the first loop, named the outer loop, less the others must then hold
// each point of inside and none of outside, a point a period along where the surface closes being
// the same point.
void CheckWrittenParameterLoops(const std::string& iges, const std::vector<point>& inside,
                                const std::vector<point>& outside) {
    using iges_parameter_loops::Point;
    const iges_parameter_loops::Face face(CvReadWholeFile(iges));
    ASSERT_EQ(face.FaceCount(), 1u);
    ASSERT_EQ(face.OuterFlag(), 1);
    const double spanU = face.Range(1) - face.Range(0);
    const double spanV = face.Range(3) - face.Range(2);
    const auto apart = [](const Point& a, const Point& b) {
        return std::hypot(a.x - b.x, a.y - b.y);
    };
    std::vector<std::vector<point>> polygons;
    for (const std::vector<iges_parameter_loops::UsePath>& loop : face.Loops()) {
        std::vector<point> polygon;
        for (std::size_t i = 0; i < loop.size(); ++i) {
            const std::vector<Point>& path = loop[i].points;
            ASSERT_FALSE(path.empty());
            const Point& next = loop[(i + 1) % loop.size()].points.front();
            EXPECT_LT(apart(path.back(), next), 1e-6 * (spanU + spanV))
                << "a loop that does not join up";
            for (std::size_t k = 0; k < path.size(); ++k) {
                ASSERT_FALSE(std::isnan(path[k].x)) << "a curve the reader does not know";
                // An edge dropped onto the surface must not jump across a seam.
                if (k > 0 && loop[i].dropped) {
                    EXPECT_LT(std::fabs(path[k].x - path[k - 1].x), 0.25 * spanU) << "a jump";
                    EXPECT_LT(std::fabs(path[k].y - path[k - 1].y), 0.25 * spanV) << "a jump";
                }
                polygon.push_back(point{path[k].x, path[k].y, 0.0});
            }
        }
        polygons.push_back(polygon);
    }
    const double periodU = face.ClosesU() ? spanU : 0.0;
    const double periodV = face.ClosesV() ? spanV : 0.0;
    const auto winds = [&](const std::vector<point>& polygon, const Point& uv) {
        for (int i = -1; i <= 1; ++i)
            for (int j = -1; j <= 1; ++j)
                if ((i == 0 || periodU > 0.0) && (j == 0 || periodV > 0.0) &&
                    Winding(polygon, point{uv.x + i * periodU, uv.y + j * periodV, 0.0}) != 0)
                    return true;
        return false;
    };
    const auto onFace = [&](const point& p) {
        const Point uv = face.Drop(Point{p.x, p.y, p.z});
        bool in = winds(polygons[0], uv);
        for (std::size_t i = 1; i < polygons.size(); ++i)
            in = in && !winds(polygons[i], uv);
        return in;
    };
    for (const point& p : inside)
        EXPECT_TRUE(onFace(p)) << p.x << " " << p.y << " " << p.z;
    for (const point& p : outside)
        EXPECT_FALSE(onFace(p)) << p.x << " " << p.y << " " << p.z;
}

constexpr char kSphere[] = "sphere-surface $-1 -1 $-1 0 0 15 20 1 0 0 0 0 1 forward_v I I I I #";
constexpr char kTorus[] = "torus-surface $-1 -1 $-1 0 0 0 0 0 1 20 5 1 0 0 forward_v I I I I #";

// The top and the bottom of the sphere of centre (0, 0, 15) and radius 20.
constexpr point kTop{0.0, 0.0, 35.0};
constexpr point kBottom{0.0, 0.0, -5.0};

// On that sphere, the radius of the circle at height z.
double OnSphere(double z) {
    return std::sqrt(400.0 - (z - 15.0) * (z - 15.0));
}

// Tubes of radius 5 whose centre circle, of radius 3, lies about the Z axis through the origin:
// the lemon (a negative major radius) is the part of the tube inside the axis, the apple (a
// positive one) the part outside it. Both meet the axis at heights -4 and 4, each running from
// one of those points to the other.
constexpr char kLemon[] = "torus-surface $-1 -1 $-1 0 0 0 0 0 1 -3 5 1 0 0 forward_v I I I I #";
constexpr char kApple[] = "torus-surface $-1 -1 $-1 0 0 0 0 0 1 3 5 1 0 0 forward_v I I I I #";

// The radius of the circle at height z on the lemon, and on the apple.
double OnLemon(double z) {
    return std::sqrt(25.0 - z * z) - 3.0;
}
double OnApple(double z) {
    return std::sqrt(25.0 - z * z) + 3.0;
}

// On the lemon, a point near its top and one on its widest circle.
const point kNearLemonTop{OnLemon(3.5), 0.0, 3.5};
constexpr point kLemonWaist{0.0, -2.0, 0.0};

// How a case's IGES face is told apart in its surface's parameters: from the written file's
// text, where every loop must close there, or as our reader reads it, which also closes a loop
// that runs once round the surface between its poles along the pole on the face's side.
enum Reading { kNotRead, kFromText, kReadBack };

// Points on the torus of radii 20 and 5 about the Z axis: at angle u about the axis and v round
// the tube from its outer side.
point OnTorus(double u, double v) {
    const double rho = 20.0 + 5.0 * std::cos(v);
    return point{rho * std::cos(u), rho * std::sin(u), 5.0 * std::sin(v)};
}

TEST(ClosedSurfaceSides, FacesKeepTheirSideThroughIgesAndSat) {
    // On the sphere, the radii of the circles half a unit and 10 from the centre's height.
    const double nearCentre = OnSphere(15.5);
    const double band = OnSphere(5.0);
    // Points of the sphere's halves above and below its centre's height.
    const std::vector<point> north = {kTop,
                                      {0.0, 16.0, 27.0},
                                      {-12.0, -12.0, 15.0 + std::sqrt(112.0)},
                                      {nearCentre, 0.0, 15.5},
                                      {-nearCentre, 0.0, 15.5}};
    const std::vector<point> south = {kBottom,
                                      {0.0, -16.0, 3.0},
                                      {12.0, 12.0, 15.0 - std::sqrt(112.0)},
                                      {nearCentre, 0.0, 14.5},
                                      {-nearCentre, 0.0, 14.5}};
    // The lemon's circles at height 3 and at heights -2 and 2; the apple's at height 3, on the
    // outer side of its tube.
    const double lemonCap = OnLemon(3.0);
    const double lemonBand = OnLemon(2.0);
    const double appleTop = OnApple(3.0);
    // On the torus, points over the top of the tube, between its circles at height 3, and points
    // off that strip; points of the quarter between u = 0 and u = pi / 2, and off it, some beside
    // its circles.
    const double pi = std::numbers::pi;
    const std::vector<point> stripTop = {OnTorus(0.3, pi / 2.0), OnTorus(3.5, 1.0),
                                         OnTorus(5.0, 2.2)};
    const std::vector<point> stripOff = {OnTorus(0.3, 0.0), OnTorus(3.5, pi),
                                         OnTorus(5.0, -pi / 2.0), OnTorus(1.0, 0.5)};
    const std::vector<point> quarter = {OnTorus(pi / 4.0, 0.0), OnTorus(pi / 4.0, pi),
                                        OnTorus(0.05, 1.0), OnTorus(pi / 2.0 - 0.05, -2.0)};
    const std::vector<point> patch = {OnTorus(0.6, 0.5), OnTorus(1.4, -0.7), OnTorus(1.0, 0.6)};
    const std::vector<point> offPatch = {OnTorus(1.0, 0.0), OnTorus(0.3, 0.0), OnTorus(1.0, 1.2),
                                         OnTorus(4.0, 3.0)};
    const std::vector<point> restOfQuarter = {OnTorus(pi, 0.0), OnTorus(-0.05, 1.0),
                                              OnTorus(pi / 2.0 + 0.05, -2.0),
                                              OnTorus(-pi / 2.0, pi)};
    const struct Case {
        const char* name;
        const char* surface;
        std::vector<Circle> circles;
        const char* sense;
        double area;
        double z;
        // Whether the written IGES face names its first loop as its outer boundary: a loop of
        // its own or, where its loops are all holes in the surface's whole domain, one along the
        // seams and poles of the surface written.
        int outerFlag;
        // How the IGES face's loops are to tell points of the face from points off it in its
        // surface's parameters.
        Reading reading = kNotRead;
        std::vector<point> inside{};
        std::vector<point> outside{};
        // A fixture read in place of the face made of surface and circles (a copy, so that no
        // log is left among the fixtures).
        const char* fixture = nullptr;
    } cases[] = {
        // clang-format off
        // A circle just above or below the centre bounds a cap or the larger part of the sphere.
        {"cap above", kSphere, {{15.5, nearCentre, 1}}, "forward", 2450.44, 25.25, 1, kFromText,
         {kTop}, {kBottom}},
        {"part below", kSphere, {{15.5, nearCentre, -1}}, "forward", 2576.11, 5.25, 1, kFromText,
         {kBottom}, {kTop}},
        {"part above", kSphere, {{14.5, nearCentre, 1}}, "forward", 2576.11, 24.75, 1, kFromText,
         {kTop}, {kBottom}},
        {"cap below", kSphere, {{14.5, nearCentre, -1}}, "forward", 2450.44, 4.75, 1, kFromText,
         {kBottom}, {kTop}},
        {"part below, reversed", kSphere, {{15.5, nearCentre, 1}}, "reversed", 2576.11, 5.25, 1,
         kFromText, {kBottom}, {kTop}},
        // The equator bounds a half, which its loop goes round from pole to pole once the
        // sphere is turned, along the poles in the parameters: told apart from the other half
        // at the top or bottom, at mid-latitude and beside where the loop meets the poles.
        {"north half", kSphere, {{15.0, 20.0, 1}}, "forward", 2513.27, 25.0, 1, kFromText,
         north, south},
        {"south half", kSphere, {{15.0, 20.0, -1}}, "forward", 2513.27, 5.0, 1, kFromText,
         south, north},
        {"north half, reversed", kSphere, {{15.0, 20.0, -1}}, "reversed", 2513.27, 25.0, 1,
         kFromText, north, south},
        // Two circles around both poles: the band between them.
        {"band", kSphere, {{5.0, band, 1}, {25.0, band, -1}}, "forward", 2513.27, 15.0, 1,
         kFromText, {point{12.0, 16.0, 15.0}}, {kTop}},
        // Two circles at height 3 on a torus of radii 20 and 5: the strip over the top of the
        // tube between them, or the rest of the torus.
        {"torus strip", kTorus, {{3.0, 24.0, 1}, {3.0, 16.0, -1}}, "forward", 1165.27, 4.31362, 1,
         kFromText, stripTop, stripOff},
        {"torus less the strip", kTorus, {{3.0, 24.0, -1}, {3.0, 16.0, 1}}, "forward", 2782.57,
         -1.80640, 1, kFromText, stripOff, stripTop},
        {"torus strip, reversed", kTorus, {{3.0, 24.0, -1}, {3.0, 16.0, 1}}, "reversed", 1165.27,
         4.31362, 1, kFromText, stripTop, stripOff},
        // The same strips with the inner circle's vertex at u = 1, clear of the outer one's at
        // u = pi: the seam from the outer circle's vertex meets the inner circle between.
        {"torus strip, vertices apart", kTorus,
         {{3.0, 24.0, 1}, {3.0, 16.0, -1, std::cos(1.0), std::sin(1.0)}}, "forward", 1165.27,
         4.31362, 1, kFromText, stripTop, stripOff},
        {"torus less the strip, vertices apart", kTorus,
         {{3.0, 24.0, -1}, {3.0, 16.0, 1, std::cos(1.0), std::sin(1.0)}}, "forward", 2782.57,
         -1.80640, 1, kFromText, stripOff, stripTop},
        {"torus strip, vertices apart, reversed", kTorus,
         {{3.0, 24.0, -1}, {3.0, 16.0, 1, std::cos(1.0), std::sin(1.0)}}, "reversed", 1165.27,
         4.31362, 1, kFromText, stripTop, stripOff},
        // The same face on the torus's NURBS form, reversed, as a reversed face: the two turns
        // of the normal cancel.
        {"torus less the strip, reversed spline", nullptr, {}, "reversed", 2782.57, -1.80640, 0,
         kNotRead, {}, {}, "sat_spline_torus_reversed_v700.sat"},
        // Two circles round the tube, a quarter turn apart, bound the quarter of the torus
        // between them, of area 100 pi^2, or the rest of it.
        {"torus quarter", nullptr, {}, "forward", 986.960, 0.0, 1, kFromText, quarter,
         restOfQuarter, "sat_torus_quarter_v700.sat"},
        {"torus less a quarter", nullptr, {}, "forward", 2960.88, 0.0, 1, kFromText,
         restOfQuarter, quarter, "sat_torus_less_quarter_v700.sat"},
        // The quarter with the vertex of its circle at u = pi / 2 on the top of the tube, a
        // quarter turn round it from the other's on its inner side.
        {"torus quarter, vertices apart", nullptr, {}, "forward", 986.960, 0.0, 1, kFromText,
         quarter, restOfQuarter, "sat_torus_quarter_vertices_apart_v700.sat"},
        // A patch between u = 0.5 and 1.5 and v = -0.8 and 0.8 on the torus, across the outer
        // circle where the torus's NURBS form starts its tube, less a hole between u = 0.8 and 1.2
        // and v = -0.3 and 0.3, each bounded by four arcs of the torus's circles.
        {"torus patch with a hole", nullptr, {}, "forward", 165.957, 0.0, 1, kFromText,
         patch, offPatch, "sat_torus_patch_hole_v700.sat"},
        // On the lemon, the circle at height 3 bounds the cap round its top point, of area
        // 10 pi (1 - 3 (acos 0.6 - acos 0.8)), or the rest of it. Every loop runs round the
        // lemon's NURBS form between its poles, wherever its seam lies: the outer loop is named.
        {"lemon cap", kLemon, {{3.0, lemonCap, 1}}, "forward", 4.66896, 3.36434, 1, kReadBack,
         {kNearLemonTop}, {kLemonWaist}},
        {"lemon less the cap", kLemon, {{3.0, lemonCap, -1}}, "forward", 71.8674, -0.218569, 1,
         kReadBack, {kLemonWaist}, {kNearLemonTop}},
        // The same cap with its top point a loop of its own.
        {"lemon cap and apex", nullptr, {}, "forward", 4.66896, 3.36434, 1, kReadBack,
         {kNearLemonTop}, {kLemonWaist}, "sat_lemon_torus_cap_v700.sat"},
        {"lemon cap, reversed", kLemon, {{3.0, lemonCap, -1}}, "reversed", 4.66896, 3.36434, 1,
         kReadBack, {kNearLemonTop}, {kLemonWaist}},
        // Between two circles: both bound it, neither from outside.
        {"lemon band", kLemon, {{-2.0, lemonBand, 1}, {2.0, lemonBand, -1}}, "forward", 48.0946,
         0.0, 0, kReadBack, {kLemonWaist}, {kNearLemonTop}},
        // The apple less the part over its top, down to the circle at height 3 and radius 7.
        {"apple less its top", kApple, {{3.0, appleTop, -1}}, "forward", 489.253, -1.57320, 1,
         kReadBack, {point{0.0, 8.0, 0.0}}, {point{0.0, 3.0, 5.0}}},
        // clang-format on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string stem = std::string("side_") + std::to_string(&c - cases);
        const std::string input = CvWriteTempFile(
            stem + ".sat", c.fixture ? CvReadWholeFile(SX_FIXTURES_DIR "/" + std::string(c.fixture))
                                     : OneFaceBody(c.surface, c.circles, c.sense));
        const std::string iges = CvTempPath(stem + "_out.igs");
        const std::string sat = CvTempPath(stem + "_out.sat");
        const std::string back = CvTempPath(stem + "_back.sat");
        for (const auto& [from, to] : {std::pair{input, iges}, {input, sat}, {iges, back}}) {
            const ProgramRun run = RunConverter({from, to});
            ASSERT_EQ(run.exitStatus, 0) << run.err;
        }
        for (const std::string& path : {input, iges, sat, back}) {
            SCOPED_TRACE(path);
            double area = 0.0, z = 0.0;
            MeasureFace(path, area, z);
            EXPECT_NEAR(area, c.area, 1e-3 * c.area);
            EXPECT_NEAR(z, c.z, 1e-3 * (std::fabs(c.z) + 1.0));
        }
        EXPECT_EQ(OuterLoopFlag(CvReadWholeFile(iges)), c.outerFlag);
        if (c.reading == kFromText)
            CheckWrittenParameterLoops(iges, c.inside, c.outside);
        if (c.reading == kReadBack)
            CheckParameterLoops(iges, c.inside, c.outside);
    }
}

// Solids with a quarter of the torus's tube, the vertices of its circles a quarter turn apart
// round the tube. The torus face's seam from the one circle's vertex meets the other circle
// between its ends: the IGES written cuts that circle there, the torus face and the other face
// it bounds both use the two pieces, the torus face's loops join up into its named outer loop
// (the face is written first), and the solid reads back closed, of the same area. A circle that a
// face on a closed surface shares is not cut, the other one is.
TEST(ClosedSurfaceSides, CircleCutForATorusBandKeepsTheSolidClosed) {
    const double pi = std::numbers::pi;
    const struct Case {
        const char* name;
        const char* fixture;
        unsigned faces;
        double area;
    } cases[] = {
        // Closed by a disk at each end: 100 pi^2 and two disks of radius 5.
        {"quarter", "sat_torus_quarter_solid_v700.sat", 3, 100.0 * pi * pi + 50.0 * pi},
        // The second circle bounds a cylinder of length 10 on, closed by a disk.
        {"quarter and arm", "sat_torus_quarter_arm_v700.sat", 4, 100.0 * pi * pi + 150.0 * pi},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string stem = std::string("cut_") + std::to_string(&c - cases);
        const std::string input = CvWriteTempFile(
            stem + ".sat", CvReadWholeFile(SX_FIXTURES_DIR "/" + std::string(c.fixture)));
        const std::string iges = CvTempPath(stem + "_out.igs");
        const ProgramRun run = RunConverter({input, iges});
        ASSERT_EQ(run.exitStatus, 0) << run.err;
        EXPECT_EQ(OuterLoopFlag(CvReadWholeFile(iges)), 1);
        for (const std::string& path : {input, iges}) {
            SCOPED_TRACE(path);
            const ProgramRun measured = RunConverter({"--areas", path});
            ASSERT_EQ(measured.exitStatus, 0) << measured.err;
            const std::size_t at = measured.out.find("areas:");
            ASSERT_NE(at, std::string::npos) << measured.out;
            unsigned faces = 0;
            double total = 0.0;
            ASSERT_EQ(
                std::sscanf(measured.out.c_str() + at, "areas: %u faces, area %lf", &faces, &total),
                2);
            EXPECT_EQ(faces, c.faces);
            EXPECT_NEAR(total, c.area, 1e-3 * c.area);
        }
        CvNlibStack workspace;
        CvReadObjects read;
        ReadIges(iges, true, workspace, read);
        ASSERT_EQ(read.breps.size(), 1u);
        EXPECT_FALSE(read.breps[0]->IsOpenShell());
        EXPECT_EQ(read.breps[0]->GetClosedShells().size(), 1u);
        EXPECT_EQ(read.breps[0]->CountFaces(), c.faces);
    }
}

// A whole sphere, a face without a loop, goes to SAT as that and to IGES bounded by one loop
// along its seam and poles, named as its outer loop; both come back whole. A SAT writer that
// could not write it wrote nothing and still succeeded: a conversion that writes none of what it
// read fails.
TEST(ClosedSurfaceSides, WholeSphereIsWrittenToBothFormats) {
    const std::string input = CvWriteTempFile(
        "whole_sphere.sat", CvReadWholeFile(SX_FIXTURES_DIR "/sat_whole_sphere_v700.sat"));
    const std::string iges = CvTempPath("whole_sphere_out.igs");
    const std::string sat = CvTempPath("whole_sphere_out.sat");
    const std::string back = CvTempPath("whole_sphere_back.sat");
    for (const auto& [from, to] : {std::pair{input, iges}, {input, sat}, {iges, back}}) {
        const ProgramRun run = RunConverter({from, to});
        ASSERT_EQ(run.exitStatus, 0) << run.err;
    }
    int listed = 0;
    EXPECT_EQ(OuterLoopFlag(CvReadWholeFile(iges), &listed), 1);
    EXPECT_EQ(listed, 1);
    for (const std::string& path : {input, iges, sat, back}) {
        SCOPED_TRACE(path);
        double area = 0.0, z = 0.0;
        MeasureFace(path, area, z);
        EXPECT_NEAR(area, 400.0 * std::numbers::pi, 1e-3);
        EXPECT_NEAR(z, 0.0, 1e-6);
    }
}

// Through the kit the whole sphere is one face bounded by the sides of its surface, the seam one
// edge the face uses once each way: SAT gets the face without a loop, IGES a closed solid, and
// each reads back as one closed B-rep of that face. The seam was once two edges, each used once,
// written as an open shell that SAT measured as nothing.
TEST(ClosedSurfaceSides, WholeSphereGoesThroughTheKitClosed) {
    const std::string input = CvWriteTempFile(
        "kit_whole_sphere.sat", CvReadWholeFile(SX_FIXTURES_DIR "/sat_whole_sphere_v700.sat"));
    for (const char* extension : {".sat", ".igs"}) {
        SCOPED_TRACE(extension);
        const std::string output = CvTempPath(std::string("kit_whole_sphere_out") + extension);
        const ProgramRun run = RunConverter({"--kit", input, output});
        ASSERT_EQ(run.exitStatus, 0) << run.err;
        double area = 0.0, z = 1.0;
        MeasureFace(output, area, z);
        EXPECT_NEAR(area, 400.0 * std::numbers::pi, 1e-3);
        EXPECT_NEAR(z, 0.0, 1e-6);
        CvNlibStack workspace;
        CvReadObjects read;
        double tolerance = 0.0;
        const long status =
            std::string(extension) == ".igs"
                ? CvNlibIgesRead(output.c_str(), workspace(), false, tolerance, read.points,
                                 read.curves, read.surfaces, read.trimmed, read.breps, nullptr)
                : CvNlibSatRead(output.c_str(), workspace(), CvImportOptions(), tolerance,
                                read.points, read.curves, read.surfaces, read.trimmed, read.breps,
                                nullptr);
        ASSERT_EQ(status, 1000);
        ASSERT_EQ(read.breps.size(), 1u);
        EXPECT_FALSE(read.breps[0]->IsOpenShell());
        EXPECT_EQ(read.breps[0]->GetClosedShells().size(), 1u);
        EXPECT_EQ(read.breps[0]->CountFaces(), 1u);
    }
}

// IGES gives the loops of a trimmed surface no sense: the outer boundary of this cap of a NURBS
// sphere runs clockwise about it. On a surface closed all round the loops' senses alone tell a
// reader of SAT the face's side, so the SAT written must give the loop the face's sense.
TEST(ClosedSurfaceSides, TrimmedSurfaceLoopsTakeTheFaceSenseInSat) {
    // A copy, so that the program's log is not left among the fixtures.
    const std::string input =
        CvWriteTempFile("cap_clockwise.igs",
                        CvReadWholeFile(SX_FIXTURES_DIR "/iges_sphere_cap_clockwise_outer.igs"));
    const std::string sat = CvTempPath("cap_clockwise_out.sat");
    const ProgramRun run = RunConverter({input, sat});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    for (const std::string& path : {input, sat}) {
        SCOPED_TRACE(path);
        double area = 0.0, z = 0.0;
        MeasureFace(path, area, z);
        EXPECT_NEAR(area, 2450.44, 2.45);
        EXPECT_NEAR(z, 25.25, 0.03);
    }
}

// Faces on a sphere of revolution whose loops run through its poles. The SAT written gives each
// loop the face's sense in the parameters of the surface it writes, which its pcurves must lie in;
// the IGES made from that SAT must bound the same region for a reader that works only in the
// surface's parameters.
TEST(ClosedSurfaceSides, LoopsThroughThePolesTakeTheFaceSense) {
    struct Case {
        const char* name;
        const char* fixture;
        double area, z;
        std::vector<point> onFace, offFace;
    };
    const double r = 50.0 * std::sqrt(0.5);
    const double nearSeamY = 50.0 * std::cos(0.1);
    const double nearSeamZ = 50.0 * std::sin(0.1);
    // A point of the sphere of radius 50 about the X axis, at angle t from the pole on +X and
    // turned by angle v about the axis.
    const auto onSphere = [](double t, double v) {
        return point{50.0 * std::cos(t), 50.0 * std::sin(t) * std::cos(v),
                     50.0 * std::sin(t) * std::sin(v)};
    };
    const Case cases[] = {
        // The sphere less the half above the XY plane and two holes of 280.97 each, between its
        // parameters u = pi/4 -+ 0.2 and 3 pi/4 -+ 0.2, v = 3 pi/2 -+ 0.2. Its boundary, a great
        // circle through both poles, runs clockwise along the seam, one pole and the opposite
        // meridian, and leaves the way back along the other pole to the reader; the holes run
        // counterclockwise, and one of them is named as the outer loop. On the face: a point
        // near the seam; off it: over the plane, near the seam, and in the middle of each hole.
        {"half less two holes",
         "iges_half_sphere_seam_loop_holes.igs",
         15146.04,
         -24.616,
         {{0.0, 0.0, -50.0},
          {0.0, -40.0, -30.0},
          {45.0, 0.0, -std::sqrt(475.0)},
          {0.0, nearSeamY, -nearSeamZ}},
         {{0.0, 0.0, 50.0},
          {0.0, 40.0, 30.0},
          {0.0, nearSeamY, nearSeamZ},
          {r, 0.0, -r},
          {-r, 0.0, -r}}},
        // The lune between the meridians at v = 0 and v = 2, of area 2 * 2 * 50^2. Its loop in
        // the parameters jumps along one pole, where its model-space curve runs through it, so
        // the coedge's curve in the parameters must be bridged along the pole. Points near both
        // poles and near each meridian, on the face and off it.
        {"lune",
         "iges_sphere_lune_pole_gap.igs",
         10000.0,
         27.806,
         {onSphere(0.5 * std::numbers::pi, 1.0), onSphere(0.1, 1.0), onSphere(3.0, 1.0),
          onSphere(2.5, 0.1), onSphere(1.0, 1.9)},
         {onSphere(0.5 * std::numbers::pi, std::numbers::pi + 1.0), onSphere(0.1, -1.0),
          onSphere(3.0, 3.0), onSphere(2.5, -0.1), onSphere(1.0, 2.1)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string stem = std::string("poles_") + std::to_string(&c - cases);
        const std::string input = CvWriteTempFile(
            stem + ".igs", CvReadWholeFile(SX_FIXTURES_DIR "/" + std::string(c.fixture)));
        const std::string sat = CvTempPath(stem + "_out.sat");
        const std::string back = CvTempPath(stem + "_back.igs");
        for (const auto& [from, to] : {std::pair{input, sat}, {sat, back}}) {
            const ProgramRun run = RunConverter({from, to});
            ASSERT_EQ(run.exitStatus, 0) << run.err;
        }
        for (const std::string& path : {input, sat, back}) {
            SCOPED_TRACE(path);
            double area = 0.0, z = 0.0;
            MeasureFace(path, area, z);
            EXPECT_NEAR(area, c.area, 1e-3 * c.area);
            EXPECT_NEAR(z, c.z, 0.03);
        }
        CheckSatLoopSides(sat, c.onFace, c.offFace);
        // The IGES written back names the loop through the poles as the face's outer loop and
        // gives the loops their parameter-space curves, which put that loop on the face's side
        // of the seam.
        CheckIgesParameterRegion(back, c.onFace, c.offFace);
    }
}

// A face on the NURBS form of a sphere of radius 20 whose poles lie at (-20, 0, 15) and
// (20, 0, 15), bounded by the circle at height 15 through both: its coedge's pcurve runs down one
// meridian, along one pole and up the opposite meridian, with a few points on each, and leaves the
// way back along the other pole to the reader. No loop is named the outer one: the face is the
// half on the pcurve's left, the upper half as written, the lower one turned (the coedge and the
// pcurve reversed), as read and as converted to IGES, where the loop takes its pcurve along: its
// model-space curve does not say which way along the pole it goes. Sampled coarsely, the pcurve
// steps from one meridian to the other half a period along, once taken for a jump across the
// seam: the loop then ran round the other half.
TEST(ClosedSurfaceSides, PcurveThroughBothPolesBoundsTheHalfOnItsLeft) {
    const std::string written =
        CvReadWholeFile(SX_FIXTURES_DIR "/sat_spline_sphere_half_pcurve_through_poles_v500.sat");
    std::string turned = written;
    for (const auto& [from, to] :
         {std::pair<std::string, std::string>{"$7 forward $5 $11", "$7 reversed $5 $11"},
          {"pcurve $-1 0 forward", "pcurve $-1 0 reversed"}}) {
        const std::size_t at = turned.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        turned.replace(at, from.size(), to);
    }
    const struct {
        const char* name;
        const std::string& text;
        double z;
    } cases[] = {{"as written", written, 25.0}, {"turned", turned, 5.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string stem = "half_pcurve_" + std::to_string(&c - cases);
        const std::string input = CvWriteTempFile(stem + ".sat", c.text);
        const std::string iges = CvTempPath(stem + "_out.igs");
        const ProgramRun run = RunConverter({input, iges});
        ASSERT_EQ(run.exitStatus, 0) << run.err;
        for (const std::string& path : {input, iges}) {
            SCOPED_TRACE(path);
            double area = 0.0, z = 0.0;
            MeasureFace(path, area, z);
            EXPECT_NEAR(area, 800.0 * std::numbers::pi, 1e-3);
            EXPECT_NEAR(z, c.z, 1e-6);
        }
    }
}

// A free spline surface closed both ways, its control points on a torus (area 8.33), is written to
// SAT as one face whose one loop runs along both seams, counterclockwise round the surface's whole
// parameter range. Read back, the face is the whole surface on the loop's left: the measure and
// the kit's polygons agree, and the kit makes all of it.
TEST(ClosedSurfaceSides, LoopAlongBothSeamsOfATorusBoundsTheWholeSurface) {
    const std::string input = CvWriteTempFile(
        "free_torus.igs", CvReadWholeFile(SX_FIXTURES_DIR "/iges_free_spline_torus.igs"));
    const std::string sat = CvTempPath("free_torus.sat");
    const ProgramRun written = RunConverter({input, sat});
    ASSERT_EQ(written.exitStatus, 0) << written.err;
    double area = 0.0, z = 0.0;
    MeasureFace(sat, area, z);
    EXPECT_NEAR(area, 8.3325, 1e-3);
    EXPECT_NEAR(z, 0.0, 1e-6);
    const ProgramRun kit =
        RunConverter({"--kit", "--polygons", "--log", CvTempPath("free_torus_polygons.log"), sat});
    ASSERT_EQ(kit.exitStatus, 0) << kit.err;
    EXPECT_EQ(kit.out.find("not created"), std::string::npos) << kit.out;
    const std::size_t at = kit.out.find("polygons, area ");
    ASSERT_NE(at, std::string::npos) << kit.out;
    double tessellated = 0.0;
    ASSERT_EQ(std::sscanf(kit.out.c_str() + at, "polygons, area %lf", &tessellated), 1);
    EXPECT_NEAR(tessellated, area, 5e-3 * area);
}

} // namespace
