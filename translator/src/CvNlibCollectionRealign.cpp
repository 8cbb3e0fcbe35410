#include "CvNlibCollectionShared.h"
#include "CvNlibCollectionStore.h"
#include "CvNlibCurveComposite.h"
#include "CvNlibCurveWrappers.h"
#include "CvNlibSurfaceSphereTorus.h"
#include "CvNlibSurfaceWrappers.h"
#include "CvPointFunctions.h"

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
// Samples of a curve: the ends and eight points between them.
constexpr int kSampleSpans = 9;

// Appends points of c: ten per evaluable curve, both ends included; chains member by member,
// reparameterized and model-space trimmed curves through their base.
long SampleCurve(const CvNlibCurve* c, CvStdVector<point>& samples) {
    if (!c)
        return 1001;
    switch (c->GetMinorType()) {
    case CvNlibCurveMinorComposite: {
        const auto* chain = static_cast<const CvNlibCompositeCurve*>(c);
        for (CvNlibCurve* const* m = chain->Begin(); m != chain->End(); ++m) {
            const long status = SampleCurve(*m, samples);
            if (status != 1000)
                return status;
        }
        return 1000;
    }
    case CvNlibCurveMinorReparameterized:
        return SampleCurve(static_cast<const CvNlibReparameterizedCurve*>(c)->GetBaseCurve(),
                           samples);
    case CvNlibCurveMinor3DTrimmed:
        return SampleCurve(static_cast<const CvNlib3DTrimmedCurve*>(c)->GetBaseCurve(), samples);
    default:
        break;
    }
    if (!c->CanEvaluate())
        return 1001;
    double t0 = 0.0;
    double t1 = 0.0;
    long status = c->GetParameterRange(t0, t1);
    for (int k = 0; k <= kSampleSpans && status == 1000; ++k) {
        const double t = k < kSampleSpans ? t0 + k * (t1 - t0) / kSampleSpans : t1;
        point p{};
        status = c->Evaluate(t, p);
        if (status == 1000) {
            samples.push_back(p);
            status = samples.IsOkay();
        }
    }
    return status;
}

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

// The pole a closed loop of the longitudes goes around: 1 for the north pole, -1 for the south
// pole (the side of the latitudes), 0 when its longitudes do not turn once around.
int PoleInside(const CvStdVector<double>& longitudes, double latitudeMin, double latitudeMax) {
    const unsigned n = longitudes.size();
    double turned = 0.0;
    for (unsigned i = 0; i < n; ++i) {
        const double step = longitudes[(i + 1) % n] - longitudes[i];
        turned += std::remainder(step, kTwoPi);
    }
    if (std::fabs(turned) < kHalfTurn)
        return 0;
    return latitudeMin + latitudeMax > 0.0 ? 1 : -1;
}

// Turns the sphere so that its pole on the side of sign (1 north, -1 south) lies on the equator
// half a turn from the seam, and its former X axis becomes its axis.
long TurnPoleOntoEquator(CvNlibSphere* sphere, int sign) {
    const CvCoordinateSystem& system = sphere->GetSystem();
    const point origin = system.GetOrigin();
    const point pole = system.GetZAxis();
    const point x = CvMakeVector(-sign * pole.x, -sign * pole.y, -sign * pole.z);
    const point z = system.GetXAxis();
    point y{};
    G_veccro(&z, &x, &y);
    return sphere->SetSphere(origin, x, y, z, sphere->GetRadius());
}

} // namespace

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

long CvNlibSolidComponentsInternal::RealignSphere(const CvNlibSolidFace& face,
                                                  CvNlibSphere* sphere) {
    bool measured = false;
    double best[4] = {0.0, 0.0, 0.0, 0.0};
    int pole = 0;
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
        if (pole == 0)
            pole = PoleInside(longitudes, box[2], box[3]);
        return 1000L;
    });
    if (status != 1000)
        return status;
    // A loop around a pole has no middle to turn opposite the seam: writers and readers that
    // work in the sphere's parameters cannot tell its inside from its outside there. The pole
    // goes to the equator instead, and the loop with it.
    if (pole != 0)
        return TurnPoleOntoEquator(sphere, pole);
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

long CvNlibSolidComponentsInternal::RealignPeriodicSurface(const CvNlibSolidFace& face) {
    CvNlibSurface* surface = face.m_surface;
    if (surface->GetMinorType() == CvNlibSurfaceMinorInverted) {
        // The face owns the inverted wrapper, and the wrapper its base: turning the base turns
        // the face's own surface.
        surface = const_cast<CvNlibSurface*>(
            static_cast<const CvNlibInvertedSurface*>(surface)->GetBaseSurface());
    }
    if (surface && surface->GetMinorType() == CvNlibSurfaceMinorIgnoreParameterization) {
        // Parameters that are not to be used may be turned all the same: no parameter curve
        // of the face lies on them.
        surface = const_cast<CvNlibSurface*>(
            static_cast<const CvNlibIgnoreParameterizationSurface*>(surface)->GetBaseSurface());
    }
    if (!surface)
        return 1001;
    if (surface->GetMinorType() == CvNlibSurfaceMinorSphere)
        return RealignSphere(face, static_cast<CvNlibSphere*>(surface));
    if (surface->GetMinorType() == CvNlibSurfaceMinorTorus)
        return RealignTorus(face, static_cast<CvNlibTorus*>(surface));
    return 1000;
}
