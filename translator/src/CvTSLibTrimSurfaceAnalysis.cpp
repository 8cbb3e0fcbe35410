// Analysis of a B-spline surface before trimming: its width against the 3D tolerance, its poles
// and whether it is a plane.

#include "CvTSLibSurface.h"

#include "CvTSLibShared.h"

#include "IwBSplineSurface.h"
#include "IwIsoCurve.h"
#include "iwos_ErrorMessage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace {

// The canonical control points and distinct knot values of surface.
long ReadCanonical(const IwSurface& surface, IwTA<IwVector3d>& points, IwTA<double>& uKnots,
                   IwTA<double>& vKnots) {
    // The call fills in degrees and multiplicities too, but no caller here needs them.
    unsigned long uDegree = 0;
    unsigned long vDegree = 0;
    IwTA<unsigned long> uMultiplicities;
    IwTA<unsigned long> vMultiplicities;
    // The cast is unchecked: callers must have tested IsBSplineSurface first.
    return static_cast<const IwBSplineSurface&>(surface).GetCanonical(
        uDegree, vDegree, points, uKnots, uMultiplicities, vKnots, vMultiplicities, nullptr);
}

// The iso-line of the wrapper's surface at fixed u (atFixedU) or v = value. On a B-spline surface
// it is taken out once as the B-spline it is (the surface's knots, so that lengths take the same
// quadrature), which evaluates far cheaper than the surface along it.
long IsoLine(const CvTSLibSurface& wrapper, CvTSLibContext& context, bool atFixedU, double value,
             std::unique_ptr<IwCurve>& line) {
    // The type names the parameter held fixed, so a line of type IW_SP_U runs along v.
    const IwSurfParamType type = atFixedU ? IW_SP_U : IW_SP_V;
    if (wrapper.IsBSplineSurface()) {
        IwBSplineCurve* made = nullptr;
        const long status = wrapper.CreateIsoParametricCurve(type, value, made);
        line.reset(made);
        return status;
    }
    line.reset(new (context.GetContext()) IwIsoCurve(*wrapper.GetSurface(), type, value));
    return line ? 1000 : ReportTSLibOutOfMemory(kTSLibTrimSourceFile, __LINE__);
}

// Length of that iso-line over [from, to].
long IsoLength(const CvTSLibSurface& wrapper, CvTSLibContext& context, bool atFixedU, double value,
               double from, double to, unsigned long samples, double& length) {
    std::unique_ptr<IwCurve> line;
    if (const long status = IsoLine(wrapper, context, atFixedU, value, line); status != 1000)
        return status;
    return line->ApproximateLength(IwExtent1d(from, to), samples, length);
}

// Sends format filled with the two values.
long SendValues(CvTSLibContext& context, CvMessageSeverityClass severity, const char* format,
                double a, double b) {
    // format must take exactly two doubles; text beyond 159 characters is cut off.
    char text[160];
    std::snprintf(text, sizeof text, format, a, b);
    return context.Send(severity, text);
}

} // namespace

// Looks for poles on the four boundary lines of the knot range, not inside it. The list ends up in
// the order u start, u end, v start, v end.
long CvTSLibSurface::FindSingularities() {
    long status = RequireSurface();
    if (status != 1000)
        return status;
    // Emptied before the type test, so a surface that is not a B-spline succeeds with no poles.
    m_singularities.clear();
    status = m_singularities.IsOkay();
    if (status != 1000 || !IsBSplineSurface())
        return status;

    IwTA<IwVector3d> points;
    IwTA<double> uKnots;
    IwTA<double> vKnots;
    status = ReadCanonical(*m_surface, points, uKnots, vKnots);
    if (status != 1000)
        return status;
    if (uKnots.GetSize() < 2 || vKnots.GetSize() < 2)
        return 1001;
    const double u0 = uKnots[0];
    const double u1 = uKnots[uKnots.GetSize() - 1];
    const double v0 = vKnots[0];
    const double v1 = vKnots[vKnots.GetSize() - 1];
    // Must run before the pole checks: it may shrink the 3D tolerance they measure against, and
    // with the larger value a narrow but sound boundary could pass for a pole.
    status = CheckWidth(IwExtent2d(IwExtent1d(u0, u1), IwExtent1d(v0, v1)), uKnots, vKnots,
                        "Surface width of %g is narrow relative to tolerance of %g");
    // A boundary at fixed u runs along v, so the v knots divide it into spans, and the other way
    // round below.
    if (status == 1000)
        status = CheckAndImproveSingularity(true, u0, vKnots);
    if (status == 1000)
        status = CheckAndImproveSingularity(true, u1, vKnots);
    if (status == 1000)
        status = CheckAndImproveSingularity(false, v0, uKnots);
    if (status == 1000)
        status = CheckAndImproveSingularity(false, v1, uKnots);
    return status;
}

// Repeats the width check over the part of the domain in use. It starts from the context's current
// tolerance, so it can tighten what FindSingularities left but not loosen it. The knots still come
// from the whole surface.
long CvTSLibSurface::CheckSurfaceWidthUsed(const IwExtent2d& usedBox) {
    long status = RequireSurface();
    if (status != 1000 || !IsBSplineSurface())
        return status;
    IwTA<IwVector3d> points;
    IwTA<double> uKnots;
    IwTA<double> vKnots;
    status = ReadCanonical(*m_surface, points, uKnots, vKnots);
    if (status != 1000)
        return status;
    return CheckWidth(usedBox, uKnots, vKnots,
                      "Used surface width of %g is narrow relative to tolerance of %g");
}

// Shrinks the context's 3D tolerance when the surface is too narrow for it. With 4 u knots, 5 v
// knots and tolerance 0.01, factor is 20 and the width needed is 0.2; a width of 0.1 lowers the
// tolerance to 0.1 / 20 = 0.005, which makes the width just enough.
long CvTSLibSurface::CheckWidth(const IwExtent2d& box, const IwTA<double>& uKnots,
                                const IwTA<double>& vKnots, const char* narrowFormat) {
    // The surface must be wider than one tolerance per distinct knot value of both directions
    // and eleven more.
    const double factor = double(uKnots.GetSize() + vKnots.GetSize()) + 11.0;
    const double tolerance = m_context->GetTolerance3d();
    const double enough = factor * tolerance;
    double widthU = 0.0;
    double widthV = 0.0;
    // The width in u is measured along lines at fixed v, hence the v knots as ladder and the box's
    // x range.
    long status = FindLadderMaxWidth(true, vKnots, box.GetMin().x, box.GetMax().x, enough, widthU);
    if (status == 1000)
        status = FindLadderMaxWidth(false, uKnots, box.GetMin().y, box.GetMax().y, enough, widthV);
    if (status != 1000)
        return status;
    // The narrower direction decides. A width that reached enough may be cut short, but one below
    // it is the full maximum over the ladder, so the new tolerance rests on a complete
    // measurement.
    const double width = std::fmin(widthU, widthV);
    if (width >= enough)
        return 1000;
    status = SendValues(*m_context, CvSeverityInfo, narrowFormat, width, tolerance);
    if (status == 1000)
        status = SendValues(*m_context, CvSeverityDetail,
                            "Shrinking 3D tolerance from %g to %g for this trimmed surface",
                            tolerance, width / factor);
    if (status == 1000)
        m_context->OverrideTolerance3d(width / factor);
    return status;
}

// Raises maxWidth to the length of one line if that is longer, so the caller must start it at
// zero. Equal ends are allowed and only a reversed interval is refused.
long CvTSLibSurface::FindWidth(bool alongU, double ladderValue, double from, double to,
                               double& maxWidth) const {
    if (from > to) {
        iwos_ErrorMessage(1001, kTSLibTrimSourceFile, __LINE__, "Reversed width interval");
        return 1001;
    }
    double length = 0.0;
    // A line along u is one at fixed v, hence the negation.
    const long status = IsoLength(*this, *m_context, !alongU, ladderValue, from, to, 13, length);
    if (status == 1000)
        maxWidth = std::fmax(maxWidth, length);
    return status;
}

// Takes the longest line rather than the shortest, since a line at a pole has no length although
// the surface is wide elsewhere. With knots 0 and 1 the line at 0.5 is measured first, which
// catches a surface pinched at both ends.
long CvTSLibSurface::FindLadderMaxWidth(bool alongU, const IwTA<double>& ladder, double from,
                                        double to, double enough, double& maxWidth) const {
    maxWidth = 0.0;
    long status = 1000;
    // A single span would otherwise be measured at its two ends only.
    if (ladder.GetSize() == 2)
        status = FindWidth(alongU, 0.5 * (ladder[0] + ladder[1]), from, to, maxWidth);
    // Stops once the width is enough, as measuring further lines could not change the verdict.
    for (unsigned long k = 0; k < ladder.GetSize() && status == 1000 && maxWidth < enough; ++k)
        status = FindWidth(alongU, ladder[k], from, to, maxWidth);
    return status;
}

// Finds the collapsed stretches of one boundary line. Knot spans are first flagged one by one,
// then neighbouring flagged spans are joined, so that a pole covering several spans is recorded
// once.
long CvTSLibSurface::CheckAndImproveSingularity(bool atFixedU, double value,
                                                const IwTA<double>& ladder) {
    const unsigned long count = ladder.GetSize();
    if (count < 2)
        return 1001;
    std::unique_ptr<IwCurve> boundary;
    if (const long status = IsoLine(*this, *m_context, atFixedU, value, boundary); status != 1000)
        return status;
    // A line that is a point as a whole has all its spans collapsed without measuring them.
    const bool degenerate = boundary->IsDegenerate(1e-12);
    const double tolerance = m_context->GetTolerance3d();
    CvStdVector<unsigned char> collapsed;
    collapsed.resize(static_cast<unsigned>(count - 1));
    long status = collapsed.IsOkay();
    for (unsigned k = 1; k < count && status == 1000; ++k) {
        bool isCollapsed = degenerate;
        if (!isCollapsed) {
            const IwExtent1d span(ladder[k - 1], ladder[k]);
            double length = 0.0;
            status = boundary->ApproximateLength(span, 5, length);
            // The coarse length rules out most spans cheaply; one that looks collapsed is measured
            // again with more samples before it is believed.
            if (status == 1000 && length <= tolerance)
                status = boundary->ApproximateLength(span, 13, length);
            isCollapsed = status == 1000 && length <= tolerance;
        }
        collapsed[k - 1] = isCollapsed;
    }

    // With knots 0, 1, 2, 3 and flags 1, 1, 0, the run opens at 0, continues through the second
    // span and closes at ladder[2], giving one pole over [0, 2].
    bool open = false;
    double runStart = 0.0;
    for (unsigned k = 1; k < count && status == 1000; ++k) {
        if (collapsed[k - 1] && !open) {
            open = true;
            runStart = ladder[k - 1];
        } else if (!collapsed[k - 1] && open) {
            open = false;
            status = NoteAndImproveSingularity(atFixedU, value, runStart, ladder[k - 1]);
        }
    }
    // A run reaching the last knot has no uncollapsed span after it to close it.
    if (status == 1000 && open)
        status = NoteAndImproveSingularity(atFixedU, value, runStart, ladder[count - 1]);
    return status;
}

// Records the pole without testing its width against the tolerance; the length measured here goes
// only into the message. The callers have already decided that it is a pole.
long CvTSLibSurface::NoteAndImproveSingularity(bool atFixedU, double value, double from,
                                               double to) {
    // NoteSingularity passes its ends in either order, while the range and the length need them
    // ascending.
    const double lo = std::fmin(from, to);
    const double hi = std::fmax(from, to);
    double width = 0.0;
    long status = IsoLength(*this, *m_context, atFixedU, value, lo, hi, 13, width);
    if (status != 1000)
        return status;
    char text[200];
    const char fixed = atFixedU ? 'u' : 'v';
    const char running = atFixedU ? 'v' : 'u';
    std::snprintf(text, sizeof text, "Singularity found at %c = %g, %c = [%g, %g], width = %g",
                  fixed, value, running, lo, hi, width);
    status = m_context->Send(CvSeverityInfo, text);
    if (status != 1000)
        return status;
    // The middle of the collapsed stretch stands for the whole pole; clamping keeps rounding from
    // pushing it outside the range.
    const double mid = std::clamp(lo + (hi - lo) * 0.5, lo, hi);
    CvSingularity pole;
    status = m_surface->EvaluatePoint(atFixedU ? IwVector2d(value, mid) : IwVector2d(mid, value),
                                      pole.point);
    if (status != 1000)
        return status;
    // The type is the fixed parameter and range runs in the other one.
    pole.type = atFixedU ? IW_SP_U : IW_SP_V;
    pole.value = value;
    pole.range = IwExtent1d(lo, hi);
    m_singularities.push_back(pole);
    return m_singularities.IsOkay();
}

// Adds a pole given by its two ends in UV, which must differ by at least the 2D tolerance in
// exactly one direction. With tolerance 0.001, (0, 1) and (0, 2) give a pole at u = 0 over v = [1,
// 2]; ends apart in both directions or in neither are refused with 1001.
long CvTSLibSurface::NoteSingularity(const IwVector2d& a, const IwVector2d& b) {
    long status = RequireSurface();
    if (status != 1000)
        return status;
    const double t = m_context->GetTolerance2d();
    const bool uApart = std::fabs(a.x - b.x) >= t;
    const bool vApart = std::fabs(a.y - b.y) >= t;
    if (uApart == vApart)
        return 1001;
    // Set before the pole is recorded, so it remains set even if recording fails.
    m_lateSingularities = true;
    return vApart ? NoteAndImproveSingularity(true, a.x, a.y, b.y)
                  : NoteAndImproveSingularity(false, a.y, a.x, b.x);
}

// Tests the control points rather than the surface: with positive weights a B-spline lies in their
// convex hull, so if they are all within tolerance of a plane, so is the surface. When isPlanar
// ends up false, plane may still have been written.
long CvTSLibSurface::FindPlane(bool& isPlanar, CvPlane& plane) const {
    isPlanar = false;
    long status = RequireSurface();
    if (status != 1000 || !IsBSplineSurface())
        return status;
    IwTA<IwVector3d> points;
    IwTA<double> uKnots;
    IwTA<double> vKnots;
    status = ReadCanonical(*m_surface, points, uKnots, vKnots);
    IwVector3d normal;
    bool found = false;
    if (status == 1000)
        status = FindPointSetNormal(points, normal, found);
    if (status != 1000 || !found)
        return status;

    // The sign of the normal from the points depends on their order, so the surface's own normal
    // in mid-domain settles it.
    IwVector3d surfaceNormal;
    status = m_surface->EvaluateNormal(m_surface->GetNaturalUVDomain().Evaluate(0.5, 0.5), 1, 1,
                                       surfaceNormal);
    if (status != 1000)
        return status;
    // The first clear component decides which side the surface faces.
    const double ours[3] = {normal.x, normal.y, normal.z};
    const double theirs[3] = {surfaceNormal.x, surfaceNormal.y, surfaceNormal.z};
    for (int c = 0; c < 3; ++c) {
        // A unit vector has a component of at least 0.57, so one is always found. For (0, 0, 1)
        // against (0, 0, -1), x and y are skipped and the product -1 in z flips the normal.
        if (std::fabs(ours[c]) > 1e-6) {
            if (ours[c] * theirs[c] <= 0.0)
                normal = -normal;
            break;
        }
    }
    plane.origin = points[0];
    plane.normal = normal;
    const double tolerance = m_context->GetTolerance3d();
    isPlanar = true;
    // The first point too far away settles the answer and ends the loop.
    for (unsigned long k = 0; k < points.GetSize() && isPlanar; ++k)
        isPlanar = plane.DistanceToPoint(points[k]) <= tolerance;
    return 1000;
}
