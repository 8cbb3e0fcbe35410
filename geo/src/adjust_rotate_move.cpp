// A point N turns about a pivot P at a given radius r while a second point, N moved by an offset
// along a direction line, must lie on a track. Relative to P, N = ±r·(1, k)/√(1 + k²) for the
// slope k of PN, so the solver first finds the slopes and then the sign.
//
// Slopes. With u the unit direction (1, m1)/√(1 + m1²) of the direction line (m1 its slope),
// N + s·offset·u lies on the track y = m2·x + b2' when N.y − m2·N.x = W with
// W = b2' − s·offset·(m1 − m2)/√(1 + m1²); squared, r²·(k − m2)² = W²·(1 + k²), the quadratic
// (W² − r²)·k² + 2·r²·m2·k + (W² − r²·m2²) = 0. The first sense takes W = b2' + offset·f, the
// second W = b2' − offset·f, with f = (m1 − m2)/√(1 + m1²); a direction line marked vertical has
// u = (0, 1) and so f = 1, which is the form that case has always had. A track marked vertical
// is solved for cos ψ directly, as x = r·cos ψ ± offset·u.x.
//
// When W² = r² the quadratic loses its square term: one slope is the vertical (N straight above
// or below P, the root that went to infinity) and the other the root of what is left; the finite
// one is taken first.
//
// Points. For each slope the two points of radius r on the line of slope k through P are tried:
// X+ on the positive side of the direction line through P (above it, or right of it when it is
// vertical) and X− opposite. For each, the parallel to the direction line through it meets the
// track at some point; the one whose distance to that point is nearer the offset is the
// candidate (X+ when X−'s error is larger, else X−). For a level or vertical direction line
// these are the very points its intercept construction gives (the parallel lines at ±r·|sin| or
// ±r·|cos| from P); for a sloped one they keep N at radius r, which that construction would not.
// A point whose parallel never meets the track (the direction line runs along it) counts as
// infinitely far off. Every slope yields one candidate, in the order of the slopes.
#include "distance_kernel.h"
#include "geo/g_point.h"
#include "geo/line.h"
#include "geo/solvers.h"
#include "geo_constants.h"
#include "line_kernel.h"
#include "point_kernel.h"
#include "poly_roots.h"
#include "solver_support.h"

#include <cmath>
#include <initializer_list>
#include <limits>

namespace {

// The roots of c[2]·k² + c[1]·k + c[0] = 0 as slopes, the vertical marker standing for the root
// that a vanishing square term sends to infinity.
int SlopeRoots(const double c[3], double* out) {
    if (!IsNearZero(c[2]))
        return SolveQuadratic(c, out);
    int n = 0;
    if (c[1] != 0)
        out[n++] = -c[0] / c[1];
    out[n++] = kVerticalSlope;
    return n;
}

// The slopes for a track marked vertical at x = track_x (relative to the pivot): cos ψ = u.
int VerticalTrackSlopes(double track_x, double m1, double radius, double offset, double* out) {
    int n = 0;
    double along = offset / std::sqrt(1 + m1 * m1);
    for (double u : {(track_x - along) / radius, (track_x + along) / radius}) {
        if (IsNearZero(std::fabs(u) - 1)) {
            out[n++] = 0.0;
        } else if (std::fabs(u) < 1) {
            double k = std::sqrt(1 / (u * u) - 1);
            out[n++] = k;
            out[n++] = -k;
        }
    }
    return n;
}

int SlopesToTrack(const LINE& direction, const LINE& track, double radius, double offset,
                  double* out) {
    double m1 = direction.ltan;
    double m2 = track.ltan;
    double f = IsMarkedVertical(direction) ? 1.0 : (m1 - m2) / std::sqrt(1 + m1 * m1);
    double rr = radius * radius;
    int n = 0;
    for (double w : {track.laxe + offset * f, track.laxe - offset * f}) {
        const double c[3] = {w * w - rr * m2 * m2, 2 * rr * m2, w * w - rr};
        n += SlopeRoots(c, out + n);
    }
    return n;
}

// How far the move from x along the direction line to the track is from the offset, squared.
double OffsetError(const LINE& direction, const LINE& track, const G_POINT& x, double offset) {
    G_POINT hit;
    if (!IntersectLines(LineThroughPointParallel(direction, x), track, hit))
        return std::numeric_limits<double>::infinity();
    double dx = hit.x - x.x;
    double dy = hit.y - x.y;
    return std::fabs(dx * dx + dy * dy - offset * offset);
}

} // namespace

int AdjustDoubleRotateMove(line& direction, line& track, g_point& pivot, double radius,
                           double offset, g_point* out) {
    const G_POINT& p = pivot.rec;
    bool vertical_track = IsMarkedVertical(track.rec);
    LINE relative = vertical_track ? LINE{kVerticalSlope, track.rec.laxe - p.x}
                                   : LINE{track.rec.ltan, RelativeIntercept(track.rec, p)};
    LINE dir{IsMarkedVertical(direction.rec) ? kVerticalSlope : direction.rec.ltan, 0.0};
    double slopes[4];
    int n = vertical_track ? VerticalTrackSlopes(relative.laxe, dir.ltan, radius, offset, slopes)
                           : SlopesToTrack(dir, relative, radius, offset, slopes);
    int count = 0;
    for (int i = 0; i < n; ++i) {
        double k = ClampSlope(slopes[i]);
        G_POINT plus{0.0, radius};
        if (!IsSteep(k)) {
            double f = radius / std::sqrt(1 + k * k);
            plus = G_POINT{f, f * k};
        }
        if (PointLineSignedDistance(dir, plus) < 0)
            plus = G_POINT{-plus.x, -plus.y};
        G_POINT minus{-plus.x, -plus.y};
        bool take_plus =
            OffsetError(dir, relative, minus, offset) > OffsetError(dir, relative, plus, offset);
        AppendShifted(out, count, take_plus ? plus : minus, p);
    }
    return count;
}
