#include "CvNlibCollectionShared.h"
#include "CvNlibCollectionStore.h"
#include "CvNlibCollectionTrimLoop.h"
#include "CvNlibCurveComposite.h"
#include "CvNlibCurveWrappers.h"
#include "CvNlibSurfaceSphereTorus.h"
#include "CvNlibSurfaceWrappers.h"
#include "CvPointFunctions.h"

#include "nlib/access.h"
#include "nlib/geometry.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kHalfTurn = 3.141592653589793;
// The range given for no angles at all: one degree.
constexpr double kOneDegree = 0.017453292519943295;
// Latitudes below this in size (0.001 short of a pole) have a meaningful longitude.
constexpr double kPoleLatitude = 1.5697963267948967;
// Latitudes of a loop that lean less than this to either side put it along the equator.
constexpr double kEquatorLean = 1e-6;

// The angles of the samples projected by project (two angles per point), the first kept when
// keepFirst says so for the second; the smallest and largest second angle (0 and 0 for none).
template <class Project, class Keep>
long ProjectSamples(const CvNlibCurve* curve, const Project& project, const Keep& keepFirst,
                    CvStdVector<double>& first, double& secondMin, double& secondMax) {
    CvStdVector<point> samples;
    long status = SampleCurve(curve, samples);
    if (status != 1000)
        return status;
    secondMin = 0.0;
    secondMax = 0.0;
    bool any = false;
    for (const point& p : samples) {
        double a = 0.0;
        double b = 0.0;
        status = project(p, a, b);
        if (status != 1000)
            return status;
        secondMin = any ? std::min(secondMin, b) : b;
        secondMax = any ? std::max(secondMax, b) : b;
        any = true;
        if (keepFirst(b)) {
            first.push_back(a);
            status = first.IsOkay();
            if (status != 1000)
                return status;
        }
    }
    return 1000;
}

// The longitudes of the samples of curve that lie off the sphere's poles, in the curve's order,
// and the smallest and largest latitude of all samples.
long ProjectOntoSphere(const CvNlibSphere* sphere, const CvNlibCurve* curve,
                       CvStdVector<double>& longitudes, double& latitudeMin, double& latitudeMax) {
    return ProjectSamples(
        curve,
        [sphere](const point& p, double& u, double& v) { return sphere->ProjectToSphere(p, u, v); },
        [](double latitude) { return std::fabs(latitude) < kPoleLatitude; }, longitudes,
        latitudeMin, latitudeMax);
}

// The pole on the smaller side of a closed loop of the longitudes that goes around the axis (the
// side its latitudes lean to): 1 for the north pole, -1 for the south pole, 0 when its longitudes
// do not turn once around. A loop along the equator has no smaller side: the pole is the one on
// the face's side, on the left of the loop seen from outside the sphere (from inside when
// inverted).
int PoleInside(const CvStdVector<double>& longitudes, double latitudeMin, double latitudeMax,
               bool inverted) {
    const unsigned n = longitudes.size();
    double turned = 0.0;
    for (unsigned i = 0; i < n; ++i) {
        const double step = longitudes[(i + 1) % n] - longitudes[i];
        turned += std::remainder(step, kTwoPi);
    }
    if (std::fabs(turned) < kHalfTurn)
        return 0;
    const double lean = latitudeMin + latitudeMax;
    if (std::fabs(lean) > kEquatorLean)
        return lean > 0.0 ? 1 : -1;
    return (turned > 0.0) != inverted ? 1 : -1;
}

// Gives the sphere the axes x and z (unit, at right angles) and their cross product as Y.
long TurnSphere(CvNlibSphere* sphere, const point& x, const point& z) {
    point y{};
    G_veccro(&z, &x, &y);
    return sphere->SetSphere(sphere->GetSystem().GetOrigin(), x, y, z, sphere->GetRadius());
}

// Turns the sphere so that the poles on the smaller sides of its loops around the axis (1 north,
// -1 south, both when loops go around each) lie on the equator, off the seam: one pole half a
// turn from it, or the two a quarter turn either side of it. The loops then close in the
// parameters, whichever side of them the face lies on.
long TurnPolesOntoEquator(CvNlibSphere* sphere, bool north, bool south) {
    const CvCoordinateSystem& system = sphere->GetSystem();
    const point pole = system.GetZAxis();
    const point x = system.GetXAxis();
    if (north && south) {
        const point y = system.GetYAxis();
        return TurnSphere(sphere, x, CvMakeVector(-y.x, -y.y, -y.z));
    }
    const double sign = north ? 1.0 : -1.0;
    return TurnSphere(sphere, CvMakeVector(-sign * pole.x, -sign * pole.y, -sign * pole.z), x);
}

// Appends the point of c at t to samples.
long AppendPointAt(const CvNlibCurve& c, double t, CvStdVector<point>& samples) {
    point p{};
    const long status = c.Evaluate(t, p);
    if (status != 1000)
        return status;
    samples.push_back(p);
    return samples.IsOkay();
}

} // namespace

long CvRepeatedKnots(const curve* c, CvStdVector<double>& knots) {
    curve* readable = const_cast<curve*>(c);
    short degree = 0;
    long last = 0;
    double* values = nullptr;
    if (!c || U_curdeg(readable, &degree) != 0 || U_curknp(readable, &last, &values) != 0)
        return 1001;
    const long end = last - degree;
    for (long i = degree + 1; i < end;) {
        long repeat = 1;
        while (i + repeat < end && values[i + repeat] == values[i])
            ++repeat;
        if (repeat >= degree && values[i] > values[degree] && values[i] < values[end])
            knots.push_back(values[i]);
        i += repeat;
    }
    return knots.IsOkay();
}

long SampleCurve(const CvNlibCurve* c, CvStdVector<point>& samples, int spans,
                 CvStdVector<unsigned>* pieces) {
    if (!c)
        return 1001;
    switch (c->GetMinorType()) {
    case CvNlibCurveMinorComposite: {
        const auto* chain = static_cast<const CvNlibCompositeCurve*>(c);
        for (CvNlibCurve* const* m = chain->Begin(); m != chain->End(); ++m) {
            const long status = SampleCurve(*m, samples, spans, pieces);
            if (status != 1000)
                return status;
        }
        return 1000;
    }
    case CvNlibCurveMinorReparameterized:
        return SampleCurve(static_cast<const CvNlibReparameterizedCurve*>(c)->GetBaseCurve(),
                           samples, spans, pieces);
    case CvNlibCurveMinor3DTrimmed:
        return SampleCurve(static_cast<const CvNlib3DTrimmedCurve*>(c)->GetBaseCurve(), samples,
                           spans, pieces);
    default:
        break;
    }
    if (!c->CanEvaluate())
        return 1001;
    if (pieces) {
        pieces->push_back(samples.size());
        if (const long status = pieces->IsOkay(); status != 1000)
            return status;
    }
    double t0 = 0.0;
    double t1 = 0.0;
    long status = c->GetParameterRange(t0, t1);
    // A curve made of pieces end to end (a sender's trim loop along a seam, a pole and a meridian
    // as one curve) may turn a corner at a repeated knot: samples that stepped over it would cut
    // across. A curve whose knots cannot be read is sampled evenly alone.
    CvStdVector<double> corners;
    if (status == 1000 && c->GetMinorType() == CvNlibCurveMinorNurbs &&
        CvRepeatedKnots(static_cast<const CvNlibCURVE*>(c)->GetCurve(), corners) == 1002)
        status = 1002;
    unsigned corner = 0;
    for (int k = 0; k <= spans && status == 1000; ++k) {
        const double t = k < spans ? t0 + k * (t1 - t0) / spans : t1;
        for (; status == 1000 && corner < corners.size() && corners[corner] < t; ++corner)
            status = AppendPointAt(*c, corners[corner], samples);
        if (status == 1000)
            status = AppendPointAt(*c, t, samples);
    }
    return status;
}

void FindShortestAngularRange(const CvStdVector<double>& angles, double& start, double& end) {
    if (angles.size() == 0) {
        start = kOneDegree;
        end = kOneDegree;
        return;
    }
    CvStdVector<double> sorted(angles);
    // A copy that could not be made leaves the range of the unsorted ends, still a valid arc.
    const bool copied = sorted.IsOkay() == 1000;
    const CvStdVector<double>& values = copied ? sorted : angles;
    if (copied)
        std::sort(sorted.begin(), sorted.end());
    const unsigned n = values.size();
    start = values[0];
    end = values[n - 1];
    double gap = kTwoPi - (end - start);
    for (unsigned i = 1; i < n; ++i) {
        if (values[i] - values[i - 1] > gap) {
            start = values[i];
            end = values[i - 1] + kTwoPi;
            gap = values[i] - values[i - 1];
        }
    }
}

long FindSphereLoopBox(const CvNlibSphere* sphere, const CvNlibCurve* curve, double& longitudeStart,
                       double& longitudeEnd, double& latitudeMin, double& latitudeMax) {
    CvStdVector<double> longitudes;
    const long status = ProjectOntoSphere(sphere, curve, longitudes, latitudeMin, latitudeMax);
    if (status != 1000)
        return status;
    FindShortestAngularRange(longitudes, longitudeStart, longitudeEnd);
    return 1000;
}

template <class Measure>
long CvNlibSolidComponentsInternal::ForEachModelSpaceLoop(const CvNlibSolidFace& face,
                                                          const Measure& measure) {
    for (unsigned index : face.m_loops) {
        m_loops[index]->RemoveParameterCurves();
        CvNlibTrimLoop* made = nullptr;
        long status = MakeLoop(nullptr, index, made);
        if (status != 1000)
            return status;
        if (!made)
            continue;
        status = measure(made->GetModelSpaceLoop());
        delete made;
        if (status != 1000)
            return status;
    }
    return 1000;
}

long CvNlibSolidComponentsInternal::RealignSphere(const CvNlibSolidFace& face, CvNlibSphere* sphere,
                                                  bool inverted) {
    bool measured = false;
    double best[4] = {0.0, 0.0, 0.0, 0.0};
    bool north = false;
    bool south = false;
    const long status = ForEachModelSpaceLoop(face, [&](const CvNlibCurve* curve) {
        CvStdVector<double> longitudes;
        double box[4] = {0.0, 0.0, 0.0, 0.0};
        const long found = ProjectOntoSphere(sphere, curve, longitudes, box[2], box[3]);
        if (found != 1000)
            return found;
        FindShortestAngularRange(longitudes, box[0], box[1]);
        if (!measured || box[1] - box[0] > best[1] - best[0])
            std::copy(box, box + 4, best);
        measured = true;
        const int pole = PoleInside(longitudes, box[2], box[3], inverted);
        north = north || pole > 0;
        south = south || pole < 0;
        return 1000L;
    });
    if (status != 1000)
        return status;
    // A loop around a pole has no middle to turn opposite the seam, and in the sphere's
    // parameters it runs round with no inside or outside. The pole goes to the equator instead,
    // and the loop with it.
    if (north || south)
        return TurnPolesOntoEquator(sphere, north, south);
    if (!measured)
        return sphere->Realign(0.0, 0.0, 0.0, 0.0);
    // The seam of the sphere's parameters runs along its X axis: the X axis is turned to the
    // point opposite the middle of the widest loop, which then lies on the equator, half a turn
    // from the seam.
    return sphere->Realign(best[0] + kHalfTurn, best[1] + kHalfTurn, -best[3], -best[2]);
}

long CvNlibSolidComponentsInternal::RealignTorus(const CvNlibSolidFace& face, CvNlibTorus* torus) {
    bool measured = false;
    double best[2] = {0.0, 0.0};
    const long status = ForEachModelSpaceLoop(face, [&](const CvNlibCurve* curve) {
        CvStdVector<double> angles;
        double low = 0.0;
        double high = 0.0;
        const long found = ProjectSamples(
            curve,
            [torus](const point& p, double& u, double& v) {
                return torus->ProjectToTorus(p, u, v);
            },
            [](double) { return true; }, angles, low, high);
        if (found != 1000)
            return found;
        double start = 0.0;
        double end = 0.0;
        FindShortestAngularRange(angles, start, end);
        if (!measured || end - start > best[1] - best[0]) {
            best[0] = start;
            best[1] = end;
        }
        measured = true;
        return 1000L;
    });
    if (status != 1000)
        return status;
    // As for the sphere: the seam half a turn from the middle of the widest loop.
    const double turn = measured ? kHalfTurn : 0.0;
    return torus->Realign(best[0] + turn, best[1] + turn);
}

long CvNlibSolidComponentsInternal::FindOuterLoop(CvNlibSolidFace& face) const {
    CvStdVector<CvNlibTrimLoop*> made;
    CvStdVector<const CvNlibCurve*> curves;
    CvStdVector<unsigned> positions;
    long status = 1000;
    for (unsigned i = 0; status == 1000 && i < face.m_loops.size(); ++i) {
        CvNlibTrimLoop* loop = nullptr;
        status = MakeLoop(nullptr, face.m_loops[i], loop);
        if (status != 1000 || !loop)
            continue;
        made.push_back(loop);
        if ((status = made.IsOkay()) != 1000) {
            delete loop;
            break;
        }
        curves.push_back(loop->GetModelSpaceLoop());
        positions.push_back(i);
        if ((status = curves.IsOkay()) == 1000)
            status = positions.IsOkay();
    }
    int outer = -1;
    bool natural = false;
    if (status == 1000)
        status = FindLoopSides(face.m_surface, curves, outer, natural);
    for (CvNlibTrimLoop* loop : made)
        delete loop;
    if (status != 1000 || outer < 0)
        return status;
    std::swap(face.m_loops[0], face.m_loops[positions[outer]]);
    face.m_firstLoopIsOuter = true;
    return 1000;
}

long CvNlibSolidComponentsInternal::RealignPeriodicSurface(CvNlibSolidFace& face) {
    // The face owns its wrappers and each wrapper its base: turning the surface inside them turns
    // the face's own surface. Parameters that are not to be used may be turned all the same: no
    // parameter curve of the face lies on them. A surface of negative radius is wrapped inverted
    // inside them, a reversed face's outside.
    bool inverted = false;
    auto* surface = const_cast<CvNlibSurface*>(UnwrapSurface(face.m_surface, inverted));
    if (!surface)
        return 1001;
    long status = 1000;
    if (surface->GetMinorType() == CvNlibSurfaceMinorSphere)
        status = RealignSphere(face, static_cast<CvNlibSphere*>(surface), inverted);
    else if (surface->GetMinorType() == CvNlibSurfaceMinorTorus)
        status = RealignTorus(face, static_cast<CvNlibTorus*>(surface));
    else
        return 1000;
    // Writers that give the outer loop its own mark (an IGES face) then name the loop that
    // bounds the face, so that a reader need not guess it in the parameters.
    return status == 1000 && !face.m_firstLoopIsOuter ? FindOuterLoop(face) : status;
}
