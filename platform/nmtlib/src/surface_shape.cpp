#include "surface_shape.h"
#include "IwBSplineSurface.h"
#include "IwFaultInjection.h"
#include "IwIsoCurve.h"
#include "IwSurface.h"
#include "bspline_records.h"
#include "continuity.h"
#include "sampling.h"

#include <algorithm>
#include <cmath>

namespace {

IwExtent1d Range(const IwExtent2d& domain, IwSurfParamType direction) {
    return direction == IW_SP_U ? domain.GetUInterval() : domain.GetVInterval();
}

IwSurfParamType Other(IwSurfParamType direction) {
    return direction == IW_SP_U ? IW_SP_V : IW_SP_U;
}

// Values of the parameter across direction at which the surface is sampled: every knot span of
// it at least twice, nine values at least.
long AcrossValues(const IwSurface& surface, const IwExtent2d& domain, IwSurfParamType direction,
                  std::vector<double>& values) {
    std::vector<double> breaks;
    const IwSurfParamType across = Other(direction);
    if (const long status = nmtlib::SurfaceBreaks(surface, across, Range(domain, across), breaks);
        status != IW_SUCCESS)
        return status;
    values = nmtlib::SpreadOverSpans(breaks, nmtlib::SamplesPerSpan(breaks, 2, 8));
    return IW_SUCCESS;
}

// Whether line stays within the positional tolerance of its start at evenly spread samples.
long Collapsed(const IwCurve& line, bool& collapsed) {
    constexpr int kSamples = 16;
    const IwExtent1d range = line.GetNaturalInterval();
    IwVector3d start;
    if (const long status = line.EvaluatePoint(range.GetMin(), start); status != IW_SUCCESS)
        return status;
    collapsed = true;
    for (int i = 1; i <= kSamples && collapsed; ++i) {
        IwVector3d p;
        if (const long status = line.EvaluatePoint(range.Evaluate(double(i) / kSamples), p);
            status != IW_SUCCESS)
            return status;
        collapsed = p.DistanceBetween(start) <= 1e-9 * (1.0 + start.Length());
    }
    return IW_SUCCESS;
}

// Whether the iso-line is certainly longer than length: some chord between its ends and middle
// is (a curve is never shorter than a chord), answered with three points instead of a
// measurement.
bool LongerThanChords(const IwVector3d* points, double length) {
    return points[0].DistanceBetween(points[1]) > length ||
           points[1].DistanceBetween(points[2]) > length ||
           points[0].DistanceBetween(points[2]) > length;
}

bool IsFinite(const IwVector3d& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace

int IwSurface::IsClosed(const IwExtent2d& domain, IwSurfParamType direction, double* period) const {
    std::vector<double> across;
    if (domain.IsEmpty() || AcrossValues(*this, domain, direction, across) != IW_SUCCESS)
        return 0;
    // The iso-lines across the seam run in direction: at a fixed v when direction is u.
    const IwSurfParamType isoType = Other(direction);
    const IwExtent1d range = Range(domain, direction);
    std::vector<IwVector3d> starts;
    std::vector<IwVector3d> ends;
    IwExtent3d box;
    double magnitude = 0.0;
    for (const double w : across) {
        const IwIsoCurve line(*this, isoType, w);
        IwVector3d start;
        IwVector3d end;
        if (line.Evaluate(range.GetMin(), 0, 0, &start) != IW_SUCCESS ||
            line.Evaluate(range.GetMax(), 0, 1, &end) != IW_SUCCESS)
            return 0;
        starts.push_back(start);
        ends.push_back(end);
        box.AddPoint3d(start);
        magnitude = std::max({magnitude, start.Length(), end.Length()});
    }
    const double margin = 1e-8 * box.GetDiagonalLength() + 1e-12 * (1.0 + magnitude);
    for (std::size_t i = 0; i < starts.size(); ++i)
        if (starts[i].DistanceBetween(ends[i]) > margin)
            return 0;
    // The sides coincide: the tangents across the seam tell how smoothly.
    bool smooth = true;
    for (std::size_t i = 0; smooth && i < across.size(); ++i) {
        const IwIsoCurve line(*this, isoType, across[i]);
        IwVector3d start[2];
        IwVector3d end[2];
        if (line.Evaluate(range.GetMin(), 1, 0, start) != IW_SUCCESS ||
            line.Evaluate(range.GetMax(), 1, 1, end) != IW_SUCCESS)
            return 0;
        smooth = nmtlib::TangentsAgree(end[1], start[1]);
    }
    if (period)
        *period = range.GetLength();
    return smooth ? 1 : 2;
}

bool IwSurface::IsSingularity(const IwVector2d& uv, double tolerance,
                              IwSurfParamType& direction) const {
    return nmtlib::Singularity(*this, uv, tolerance, direction,
                               [this](IwSurfParamType type, double value, IwVector3d* points) {
                                   return nmtlib::IsoLineChordPoints(*this, type, value, points);
                               });
}

long nmtlib::IsoLineChordPoints(const IwSurface& surface, IwSurfParamType type, double value,
                                IwVector3d* points) {
    const IwIsoCurve line(surface, type, value);
    const IwExtent1d range = line.GetNaturalInterval();
    for (int i = 0; i < 3; ++i)
        if (const long status = line.EvaluatePoint(range.Evaluate(0.5 * i), points[i]);
            status != IW_SUCCESS)
            return status;
    return IW_SUCCESS;
}

bool nmtlib::Singularity(const IwSurface& surface, const IwVector2d& uv, double tolerance,
                         IwSurfParamType& direction, const IsoChordPoints& points) {
    for (const IwSurfParamType type : {IW_SP_U, IW_SP_V}) {
        const double value = type == IW_SP_U ? uv.x : uv.y;
        IwVector3d chord[3];
        if (points(type, value, chord) == IW_SUCCESS && LongerThanChords(chord, tolerance))
            continue;
        const IwIsoCurve line(surface, type, value);
        double length = 0.0;
        if (line.ApproximateLength(line.GetNaturalInterval(), 5, length) == IW_SUCCESS &&
            length <= tolerance) {
            direction = type;
            return true;
        }
    }
    return false;
}

long nmtlib::KnotsKeepLinesC2(const IwSurface& surface, IwSurfParamType running, bool& smooth) {
    smooth = false;
    if (!surface.IsKindOf(IW_BSPLINE_SURFACE_TYPE))
        return IW_SUCCESS;
    // The knot vector is read in place: each run of equal knots is one knot and its multiplicity.
    nmtlib::SurfaceView view;
    if (const long status =
            view.Read(static_cast<const IwBSplineSurface&>(surface).GetGwNurbPointer());
        status != IW_SUCCESS)
        return status;
    const bool u = running == IW_SP_U;
    const double* knots = u ? view.knotsU : view.knotsV;
    const long last = u ? view.maxKnotU : view.maxKnotV;
    const long degree = u ? view.degreeU : view.degreeV;
    smooth = true;
    for (long first = 0, end = 0; smooth && first <= last; first = end) {
        for (end = first + 1; end <= last && knots[end] == knots[first];)
            ++end;
        smooth = first == 0 || end > last || (end - first) + 2 <= degree;
    }
    return IW_SUCCESS;
}

long nmtlib::SurfaceContinuities(const IwSurface& surface, IwSurfParamType direction,
                                 IwContinuityType& continuity) {
    // Lines whose knots keep them C2 need not be built one by one (nor the values across them
    // found: the B-spline's record has been read, so its domain is sound).
    bool smooth = false;
    if (const long status = KnotsKeepLinesC2(surface, direction, smooth); status != IW_SUCCESS)
        return status;
    if (smooth) {
        continuity = IW_CONT_C2;
        return IW_SUCCESS;
    }
    const IwExtent2d domain = surface.GetNaturalUVDomain();
    std::vector<double> across;
    if (const long status = AcrossValues(surface, domain, direction, across); status != IW_SUCCESS)
        return status;
    // Across the knot lines of direction, along the iso-lines that run in it.
    IwContinuityType lowest = IW_CONT_C2;
    for (const double w : across) {
        IwContinuityType along = IW_CONT_C2;
        const IwIsoCurve line(surface, Other(direction), w);
        const long found = line.CalculateContinuities(along);
        if (found == IW_SUCCESS && along == IW_CONT_C2)
            continue;
        // A line collapsed to a point (a pole) has no tangents to compare, only rounding; it is
        // looked for only when the line seems less smooth, as sampling it costs far more.
        bool collapsed = false;
        if (const long status = Collapsed(line, collapsed); status != IW_SUCCESS)
            return status;
        if (collapsed)
            continue;
        if (found != IW_SUCCESS)
            return found;
        lowest = std::min(lowest, along);
    }
    continuity = lowest;
    return IW_SUCCESS;
}

long IwSurface::CalculateContinuities(IwSurfParamType direction,
                                      IwContinuityType& continuity) const {
    if (const long injected = nmtlib::InjectedStatus("IwSurface::CalculateContinuities");
        injected != IW_SUCCESS)
        return injected;
    return nmtlib::SurfaceContinuities(*this, direction, continuity);
}

bool IwSurface::PassesValidityCheck(int checkType) const {
    const IwExtent2d domain = GetNaturalUVDomain();
    if (checkType != 1 || domain.IsEmpty() || !std::isfinite(domain.GetMin().x) ||
        !std::isfinite(domain.GetMin().y) || !std::isfinite(domain.GetMax().x) ||
        !std::isfinite(domain.GetMax().y))
        return false;
    for (int i = 0; i <= 4; ++i) {
        for (int j = 0; j <= 4; ++j) {
            IwVector3d out[4];
            if (Evaluate(domain.Evaluate(i / 4.0, j / 4.0), 1, 1, 0, 0, 1, out) != IW_SUCCESS ||
                !IsFinite(out[0]) || !IsFinite(out[1]) || !IsFinite(out[2]))
                return false;
        }
    }
    return true;
}
