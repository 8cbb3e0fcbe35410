// One pass of the wall fitting over one wall: where the wall gets heights,
// what heights, breaks as peak pairs, the end heights, and the writing back.
#include "WallFitting.h"

#include "HostAddress.h"
#include "HostCallback.h"
#include "HostRoutines.h"
#include "VectorAngleHelpers.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace {

constexpr double kTol = 0.00001;
constexpr double kMinSpacing = 0.01;
constexpr double kBreakStep = 0.001;
constexpr double kEndClearance = 0.1;
constexpr double kRadiansPerDegree = std::numbers::pi / 180;
constexpr intptr_t kPeakItem = 3;

// The pass's rules for one wall.
struct PassOn {
    FitWall& wall;
    const SourceSet& sources;
    FitPass pass;
    double ref;

    bool Top() const { return pass == FitPass::Top; }
    std::vector<HeightSample>& Samples() const {
        return Top() ? wall.topSamples : wall.bottomSamples;
    }
    double& H0() const { return Top() ? wall.startTop : wall.startBottom; }
    double& H1() const { return Top() ? wall.endTop : wall.endBottom; }
    std::optional<double> Best(const PlanVector& p) const {
        return BestSurface(sources, pass, p, ref);
    }
    // The polygon lies on the pass's side of the reference.
    bool OnSide(const SurfacePolygon& polygon) const {
        return Top() ? polygon.ZMid() + kTol >= ref : polygon.ZMid() + kTol <= ref;
    }
    // The best surface w governs at a crossing of height d.
    bool Governs(double w, double d) const { return Top() ? w >= d - kTol : w <= d + kTol; }
};

// The height of a pass's line at offset x through its existing peaks, from
// (start, h0) to (end, h1).
double LineHeight(const FitWall& w, const std::vector<HeightSample>& samples, double h0, double h1,
                  double x) {
    // The span starts as the whole wall and narrows to the stretch holding x: the last existing
    // peak before x and the first one at or past it. The samples must be in offset order, because
    // the loop stops at that first peak. Using heightRead keeps heights already sampled in this
    // pass out of the line.
    PlanVector rPoint = w.start, sPoint = w.end;
    double rHeight = h0, sHeight = h1, a = 0;
    for (const HeightSample& sample : samples) {
        if (!sample.existing)
            continue;
        if (x - sample.offset < kTol) {
            sPoint = sample.point;
            sHeight = sample.heightRead;
            break;
        }
        rPoint = sample.point;
        rHeight = sample.heightRead;
        a = sample.offset;
    }
    const double d = x - a;
    if (w.isRound) {
        const double l = std::abs(PlanVector(sPoint - w.centre).Angle360() -
                                  PlanVector(rPoint - w.centre).Angle360()) *
                         kRadiansPerDegree * w.radius;
        // Two points at one angle: the line has no length to climb along.
        if (l == 0)
            return rHeight;
        // Both branches climb from the lower end. From 100 to 200 over an arc of 50, a d of 10
        // gives 100 + 100 * 10 / 50 = 120; from 200 down to 100 it gives 100 + 100 * 40 / 50 =
        // 180.
        const double m = std::abs(sHeight - rHeight);
        return rHeight < sHeight ? rHeight + m * d / l : sHeight + m * (l - d) / l;
    }
    const Vector3D from(rPoint.x, rPoint.y, rHeight);
    const Vector3D along = Vector3D(sPoint.x, sPoint.y, sHeight) - from;
    const double length = along.Length();
    return length > 0 ? rHeight + along.z / length * d : rHeight;
}

// Clears uncovered once one covering polygon reaches the pass's side of the reference at the
// sample's point, then ends the search. It runs before samples are added, so it tests just those
// already on the wall.
void MarkCoverage(const PassOn& on) {
    for (HeightSample& sample : on.Samples()) {
        ForEachCovering(on.sources, sample.point, [&](const SurfacePolygon& polygon) {
            const double h = polygon.HeightAt(sample.point);
            if (on.Top() ? on.ref <= h + kTol : on.ref >= h + kTol)
                sample.uncovered = false;
            return sample.uncovered;
        });
    }
}

void AddArcSamples(const PassOn& on, double arcStep) {
    const FitWall& w = on.wall;
    if (!(arcStep > kTol) || !(w.radius > kTol))
        return;
    // Turns the arc length into degrees: a step of 100 on a radius of 1000 is 0.1 radian, about
    // 5.73 degrees. The loop begins one step in and stops short of the full sweep, so neither end
    // gets a sample.
    const double step = std::abs(arcStep) / w.radius / kRadiansPerDegree;
    for (double a = step; std::abs(a) + kTol < std::abs(w.arcSweep); a += step) {
        const double turn = a * kRadiansPerDegree;
        const PlanVector r = w.start - w.centre;
        const PlanVector p = w.centre + PlanVector(r.x * std::cos(turn) - r.y * std::sin(turn),
                                                   r.x * std::sin(turn) + r.y * std::cos(turn));
        bool covered = false;
        ForEachCovering(on.sources, p, [&](const SurfacePolygon&) {
            covered = true;
            return false;
        });
        if (covered)
            on.Samples().push_back(w.SampleAt(p));
    }
}

void AddCrossingSamples(const PassOn& on) {
    // A crossing counts just where its own surface is the one the pass picks. In a top pass with
    // reference 200 and surfaces at 250 and 300 over q, the best is 250, so an edge at 300 adds
    // nothing.
    const auto addIfGoverning = [&](const PlanVector& q, double d) {
        if (on.Governs(SurfaceValue(on.sources, on.pass, q, on.ref), d))
            on.Samples().push_back(on.wall.SampleAt(q));
    };
    for (const SurfacePolygon& polygon : on.sources.polygons) {
        if (!on.OnSide(polygon))
            continue;
        for (size_t i = 0; i < polygon.Count(); ++i) {
            PlanVector q;
            if (on.wall.CrossingWith(polygon.Edge(i).ToPlan(), q))
                addIfGoverning(q, polygon.HeightAt(q));
        }
    }
    for (const RidgeLine& ridge : on.sources.ridges) {
        // The ridge was clipped to each polygon separately, so the wall must cross both pieces at
        // one point for the two surfaces to meet there.
        PlanVector p, q;
        if (!on.wall.CrossingWith(ridge.onFirst, p) || !on.wall.CrossingWith(ridge.onSecond, q) ||
            !p.Equals(q))
            continue;
        const double d = on.sources.polygons[static_cast<size_t>(ridge.first)].HeightAt(p);
        if (on.Top() ? on.ref <= d + kTol : on.ref >= d + kTol)
            addIfGoverning(p, d);
    }
}

void SampleHeights(const PassOn& on) {
    std::vector<HeightSample>& samples = on.Samples();
    for (size_t i = 0; i < samples.size(); ++i) {
        HeightSample& s = samples[i];
        s.upper = kNoUpper;
        s.skip = true;
        // Measured from the previous sample even if that one was skipped, so of samples at 0,
        // 0.008 and 0.016 the first alone survives.
        if (i > 0 && !(s.offset - samples[i - 1].offset > kMinSpacing))
            continue;
        s.skip = false;
        if (s.uncovered)
            continue;
        const PlanVector t = on.wall.TangentAt(s.point);
        const std::optional<double> vp = on.Best(s.point);
        const std::optional<double> vb = on.Best(s.point - t * 0.5);
        const std::optional<double> va = on.Best(s.point + t * 0.5);
        const double h0 = on.H0(), h1 = on.H1();
        if (!vp || (!vb && !va)) {
            s.skip = true;
        } else if (vb && va) {
            // A difference of 1 or more is a break: 300 before and 250 after give height 250,
            // upper 300 and higherBefore true.
            if (std::abs(*vb - *va) < 1) {
                s.height = *vp;
            } else {
                s.higherBefore = *vb > *va;
                s.height = std::min(*vb, *va);
                s.upper = std::max(*vb, *va);
            }
        } else {
            s.higherBefore = vb.has_value();
            // With a surface on one side alone, the open side takes the wall's own line, read one
            // unit into that side: past the sample when the surface lies before it, ahead of the
            // sample otherwise.
            s.height = LineHeight(on.wall, samples, h0, h1, s.offset + (vb ? 1 : -1));
            s.upper = *vp;
        }
    }
}

struct PeakItem {
    intptr_t index = 0;
    double offset = 0;
    double height = 0;
    bool top = false;
};

bool ReadPeak(intptr_t, intptr_t index, double offset, intptr_t kind, intptr_t data,
              HostCallbackProc, intptr_t environment) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    if (kind != kPeakItem || bytes == nullptr)
        return false;
    PeakItem peak{index, offset, 0, false};
    std::memcpy(&peak.height, bytes, sizeof peak.height);
    peak.top = bytes[sizeof peak.height] != 0;
    reinterpret_cast<std::vector<PeakItem>*>(environment)->push_back(peak);
    return false;
}

// Deletes the wall's peak that the sample stands for, found among the items
// as they are now, since deleting and adding items renumbers them.
void DeletePeakOf(intptr_t wall, const HeightSample& sample) {
    std::vector<PeakItem> peaks;
    HostForEachWallItem(gHostCallback, wall, reinterpret_cast<intptr_t>(&ReadPeak),
                        HostAddress(peaks));
    for (const PeakItem& peak : peaks) {
        // The match is exact, so itemOffset and heightRead must stay the very numbers read from
        // the item. Rounding either one would leave the old peak in place.
        if (peak.offset == sample.itemOffset && peak.height == sample.heightRead &&
            peak.top == sample.itemOfTop) {
            HostDeleteWallItem(gHostCallback, wall, peak.index);
            return;
        }
    }
}

void AddPeak(intptr_t wall, double offset, double height) {
    HostAddWallItem(gHostCallback, wall, offset, kPeakItem, HostAddress(height));
}

// The end heights carried past the wall's ends over its extensions, along
// the line to the first and last samples.
void CorrectEnds(const PassOn& on, const std::vector<HeightSample>& samples) {
    const FitWall& w = on.wall;
    const double es = w.startExtension, ee = w.endExtension;
    const PlanVector u = (w.end - w.start).Normalized();
    const PlanVector s0 = w.start - u * es, s1 = w.end + u * ee;
    const double h0 = on.H0(), h1 = on.H1();
    const auto first = std::ranges::find_if(samples, [](const HeightSample& s) { return !s.skip; });
    const auto last = std::ranges::find_if(samples.rbegin(), samples.rend(),
                                           [](const HeightSample& s) { return !s.skip; });
    // Without a usable sample the line runs straight to the wall's other end.
    double mStart = h1, hStart = s0.DistanceTo(s1) - ee;
    if (first != samples.end()) {
        mStart = first->HasUpper() && first->higherBefore ? first->upper : first->height;
        hStart = first->point.DistanceTo(s0);
    }
    double mEnd = h0, hEnd = s0.DistanceTo(s1) - es;
    if (last != samples.rend()) {
        mEnd = last->HasUpper() && !last->higherBefore ? last->upper : last->height;
        hEnd = last->point.DistanceTo(s1);
    }
    // A sample right at an extended end leaves that end as it is.
    if (const double g = hStart - es; g != 0)
        on.H0() = h0 - es * (mStart - h0) / g;
    // With an extension of 10, an end height of 100 and a last sample of 120 at 50 from the end, g
    // is 50 and the new end height is 100 + 10 * (100 - 120) / 50 = 96.
    if (const double g = hEnd - ee; g != 0)
        on.H1() = h1 + ee * (h1 - mEnd) / g;
}

void WriteSamples(const PassOn& on, double topOffset) {
    FitWall& w = on.wall;
    // The bottom pass writes from a copy placed in topSamples, which discards the top pass's
    // samples. The list in bottomSamples stays as sampled and serves CorrectEnds below.
    if (!on.Top())
        w.topSamples = w.bottomSamples;
    std::vector<HeightSample>& list = w.topSamples;
    // The old peaks all go before new ones are added, so a new peak cannot be taken for an old one
    // and deleted.
    for (auto s = list.rbegin(); s != list.rend(); ++s) {
        if (s->existing)
            DeletePeakOf(w.wall, *s);
    }
    const double lift = on.Top() ? topOffset : 0;
    // With a length of 500 and an end extension of 20 the last usable offset is 479.9. Samples
    // past it are dropped, except that the first in the list is moved back to it.
    const double limit = w.Length() - w.endExtension - kEndClearance;
    for (size_t i = 0; i < list.size(); ++i) {
        HeightSample& s = list[i];
        if (s.skip)
            continue;
        if (s.offset < w.startExtension + kEndClearance) {
            s.offset = w.startExtension + kEndClearance;
            s.point = w.PointAtOffset(s.offset);
        }
        if (s.offset > limit) {
            if (i > 0) {
                s.skip = true;
                continue;
            }
            s.offset = limit;
            s.point = w.PointAtOffset(s.offset);
        }
        if (s.point.DistanceTo(w.start) < kTol || s.point.DistanceTo(w.end) < kTol) {
            s.skip = true;
            continue;
        }
        double v = s.height;
        if (!on.Top())
            v = std::min(v, LineHeight(w, list, w.startTop, w.endTop, s.offset));
        // A break becomes two peaks, written in offset order. With offset 400, height 250, upper
        // 300, higherBefore set and a lift of 5, they are 305 at 399.999 and 255 at 400.
        if (s.HasUpper() && s.higherBefore)
            AddPeak(w.wall, s.offset - kBreakStep, s.upper + lift);
        AddPeak(w.wall, s.offset, v + lift);
        if (s.HasUpper() && !s.higherBefore)
            AddPeak(w.wall, s.offset + kBreakStep, s.upper + lift);
    }
    std::erase_if(list, [](const HeightSample& s) { return s.skip; });
    CorrectEnds(on, on.Top() ? list : w.bottomSamples);
    HostSetWallHeights(gHostCallback, w.wall, w.startTop, w.startBottom, w.endTop, w.endBottom);
}

void FitPassOnWall(const PassOn& on, double topOffset, double arcStep) {
    MarkCoverage(on);
    if (on.wall.isRound)
        AddArcSamples(on, arcStep);
    AddCrossingSamples(on);
    // The sort is stable, so at equal offsets the samples already on the wall stay ahead of the
    // ones just added, and SampleHeights keeps the first and skips the rest.
    std::ranges::stable_sort(on.Samples(), {}, &HeightSample::offset);
    // This needs the end heights from before the pass, since LineHeight runs between them, so H0
    // and H1 are replaced only afterwards.
    SampleHeights(on);
    const PlanVector u = (on.wall.end - on.wall.start).Normalized();
    if (const auto h = on.Best(on.wall.start + u * kTol))
        on.H0() = *h;
    if (const auto h = on.Best(on.wall.end - u * kTol))
        on.H1() = *h;
    const double lift = on.Top() ? topOffset : 0;
    on.H0() += lift;
    on.H1() += lift;
    WriteSamples(on, topOffset);
}

} // namespace

void FitTops(FitWall& wall, const SourceSet& sources, double topOffset, double arcStep,
             double ref) {
    FitPassOnWall({wall, sources, FitPass::Top, ref}, topOffset, arcStep);
}

// Overwrites wall.topSamples and reads startTop and endTop, so a top pass on the same wall has to
// be finished before this one starts.
void FitBottoms(FitWall& wall, const SourceSet& sources, double arcStep, double ref) {
    FitPassOnWall({wall, sources, FitPass::Bottom, ref}, 0, arcStep);
}
