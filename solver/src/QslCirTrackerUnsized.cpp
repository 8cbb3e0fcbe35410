// Re-placement of a circle whose radius nothing fixes (or that a radius dimension gives anew):
// through the nodes that cannot follow, meeting the fixed trackers of the nodes that can, with
// the centre on its own fixed tracker.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <iterator>
#include <vector>

#include "QslCentreRegion.h"
#include "QslLiesOn.h"
#include "QslLocus.h"
#include "geo/arc.h"
#include "geo/clamps.h"
#include "geo/distance.h"
#include "geo/geoitem.h"
#include "geo/geolist.h"
#include "geo/line.h"
#include "geo/polygon.h"
#include "geo/segment.h"
#include "geo/tolerance.h"
#include "qsl/QslCirTracker.h"
#include "qsl/QslNode.h"

namespace {

// As an upper bound this means no limit. Written into a lower bound it closes the interval,
// because lo < hi can then no longer hold.
constexpr double kEmpty = DBL_MAX;
// The far side of an unbounded sector is drawn at the band limit of the library's line regions.
constexpr double kFar = 100000.0;

bool IsFinite(circle& c) {
    g_point centre = c.center();
    return std::isfinite(centre.x()) && std::isfinite(centre.y()) && std::isfinite(c.rad());
}

// Rounding to float and widening again drops differences beyond single precision before distances
// are compared as radii.
double SingleDistance(geobject& a, geobject& b) {
    return static_cast<float>(GeoDistance(a, b));
}

// Farthest first: a comes before b when b is strictly nearer to the point.
void SortFarthestFirst(std::vector<QslTracker*>& trackers, g_point& from) {
    // The stable sort leaves equally distant trackers in their incoming order. Callers rely on the
    // front element being the farthest.
    std::stable_sort(trackers.begin(), trackers.end(), [&from](QslTracker* a, QslTracker* b) {
        return GeoDistance(b->GetGeometry(), from) < GeoDistance(a->GetGeometry(), from);
    });
}

// The point of a clipped piece (a segment or an arc) next to the given point; a piece of another
// kind is taken as the point it holds.
g_point NearestOnPiece(geoitem item, g_point& from) {
    // The sign of the type is ignored, so only the kind of piece decides the branch.
    const int kind = std::abs(item.type());
    if (kind == GEO_SEGMENT) {
        segment piece(item);
        double distance = 0;
        g_point nearest;
        // Only the nearest point is wanted here; whether the point counts as a hit within the
        // tolerance is ignored.
        piece.IsHit(from, 1e-6F, distance, nearest);
        return nearest;
    }
    if (kind == GEO_ARC) {
        // An arc answers with the point at its middle angle, whatever the given point is.
        arc bow(item);
        double end = bow.rec.end;
        // An arc running past angle zero has its end below its start. Start 5.5 and end 0.5 become
        // 5.5 and about 6.78, so the middle is about 6.14 and lies on the arc.
        if (end < bow.rec.start)
            end += 2 * 3.141592653589793;
        const double middle = (bow.rec.start + end) / 2;
        return g_point(bow.rec.cir.center.x + bow.rec.cir.radius * std::cos(middle),
                       bow.rec.cir.center.y + bow.rec.cir.radius * std::sin(middle));
    }
    return g_point(item);
}

} // namespace

void QslCirTracker::MoveCentre(const g_point& to) {
    // The node is written first because the circle is then assigned from the node's own point.
    mpCenter->GetPoint() = to;
    GetCircle() = mpCenter->GetPoint();
}

// Sorts the nodes into at most three clamps, which the circle must pass through, and a set of
// trackers it must meet. The pivot and mpClamp take the first two slots, and nodes that cannot
// adjust fill whichever slots are empty. Nodes with one tracker or none put no demand on the
// circle.
bool QslCirTracker::SetupClamps(QslNode*& a, QslNode*& b, QslNode*& c, CrossingSet& s) {
    a = mpPivot;
    b = mpClamp;
    c = nullptr;
    for (QslNode* node : mNodes) {
        if (node->GetNumOfTrackers() <= 1 || node == mpPivot || node == mpClamp)
            continue;
        if (node->IsAdjustable(this)) {
            QslTracker* fixed = node->GetUnmovableTracker(this, nullptr, true);
            if (fixed == nullptr)
                continue;
            const QslNode* const held[] = {a, b, c};
            // A circle through a clamp already meets any tracker that clamp belongs to, so the
            // tracker adds no condition. Only clamps found so far in the list are considered.
            const bool clampOn =
                std::any_of(std::begin(held), std::end(held), [fixed](const QslNode* n) {
                    return n != nullptr && n->BelongTo(fixed);
                });
            if (!clampOn)
                s.insert(fixed);
            continue;
        }
        // The first empty slot is taken; a fourth node to pass through makes the setup fail.
        QslNode** slot = a == nullptr ? &a : b == nullptr ? &b : c == nullptr ? &c : nullptr;
        if (slot == nullptr)
            return false;
        *slot = node;
    }
    return true;
}

bool QslCirTracker::Intersects(const CrossingSet& s) {
    // The test uses the circle as it currently stands, so a candidate has to be written to it
    // beforehand. An empty set gives true.
    return std::all_of(s.begin(), s.end(), [this](QslTracker* tracker) {
        return (GetCircle() % tracker->GetGeometry()).count() > 0;
    });
}

// Whatever placement a step finds is checked before it is kept: the circle must be finite, pass
// through the clamps and meet every tracker of the crossing set; otherwise the circle and the
// centre are put back and the answer is false.
bool QslCirTracker::Update(double radius) {
    QslNode* clamps[3] = {};
    CrossingSet s;
    if (mpCenter == nullptr || !SetupClamps(clamps[0], clamps[1], clamps[2], s))
        return false;
    QslNode* a = clamps[0];
    QslNode* b = clamps[1];
    QslNode* c = clamps[2];
    // A radius at or below the snap distance counts as not given.
    const bool given = radius > GeoSnap();
    const bool centreFixed = mStatus == QSL_CENTER_FIXED || !mpCenter->IsAdjustable(this);
    QslTracker* holder = centreFixed ? nullptr : mpCenter->GetUnmovableTracker(this, nullptr, true);
    // The steps below write straight to the circle and the centre, even on paths that fail, so
    // both are copied before the first of them runs.
    const circle before = GetCircle();
    const g_point centreBefore = mpCenter->GetPoint();
    // A given radius with three clamps, or with two and a held centre, leaves nothing to choose.
    bool decided = given && (c != nullptr || (centreFixed && b != nullptr));
    // A decided circle is not moved at all; the closing check alone tells whether it already
    // satisfies everything.
    bool placed = decided;
    if (!decided && c != nullptr) {
        // The circle through three clamps is built on a copy. If it cannot be built, the real
        // circle is untouched and the case goes on to the two-clamp step, where the closing check
        // still tests the third clamp.
        circle through = GetCircle();
        if (through = (a->GetPoint() & b->GetPoint()) & c->GetPoint()) {
            GetCircle() = through;
            placed = s.empty() || Intersects(s);
            if (placed)
                mpCenter->GetPoint() = GetCircle().center();
            // Three points admit one circle, so once it exists no other step is tried, even when
            // it misses a tracker.
            decided = true;
        }
    }
    if (!decided) {
        // Two clamps take precedence over the state of the centre; only with fewer does a held or
        // free centre choose the method.
        if (b != nullptr)
            placed = UpdateTwoClamps(radius, centreFixed, holder, a, b, s);
        else if (centreFixed)
            placed = UpdateHeldCentre(radius, a, s);
        else
            placed = UpdateFreeCentre(radius, holder, a, s);
    }
    // Some steps report success without having moved anything, and a step may ignore a clamp, so
    // the clamps are tested again here.
    const bool throughClamps =
        std::all_of(std::begin(clamps), std::end(clamps), [this](QslNode* n) {
            return n == nullptr || QslLiesOn(n->GetPoint(), GetCircle());
        });
    if (placed && IsFinite(GetCircle()) && throughClamps && (s.empty() || Intersects(s)))
        return true;
    GetCircle() = before;
    mpCenter->GetPoint() = centreBefore;
    return false;
}

bool QslCirTracker::UpdateTwoClamps(double radius, bool centreFixed, QslTracker* holder, QslNode* a,
                                    QslNode* b, const CrossingSet& s) {
    g_point& centre = mpCenter->GetPoint();
    // Two circles of a given radius can pass through two points, one on each side of the chord.
    // The side of the present centre is tried first, then its mirror image.
    if (radius > GeoSnap()) {
        if (!(GetCircle() = (a->GetPoint() & b->GetPoint()) & centre & radius))
            return false;
        if (s.empty() || Intersects(s)) {
            centre = GetCircle().center();
            return true;
        }
        g_point mirrored = centre;
        line chord(a->GetPoint(), b->GetPoint());
        // Mirroring a copy in the chord keeps the original centre unchanged while the other side
        // is tried.
        mirrored.mirror(chord);
        if ((GetCircle() = (a->GetPoint() & b->GetPoint()) & mirrored & radius) && Intersects(s)) {
            centre = GetCircle().center();
            return true;
        }
        return false;
    }
    if (centreFixed) {
        // A held centre works only if both clamps are equally far from it; that common distance is
        // then the radius.
        const double toA = GeoDistance(centre, a->GetPoint());
        if (!GeoEQ(toA, GeoDistance(centre, b->GetPoint())))
            return false;
        GetCircle().set(centre, toA);
        return true;
    }
    if (holder != nullptr) {
        circle trial = GetCircle();
        // The holder's geometry is used as the locus of the centre, again on a copy, so that a
        // failed construction leaves the circle alone for the region search.
        if (trial = (holder->GetGeometry() & a->GetPoint()) & b->GetPoint() & "center") {
            GetCircle() = trial;
            if (s.empty() || Intersects(s)) {
                centre = GetCircle().center();
                return true;
            }
        }
    }
    // A radius above the snap has already returned, so what arrives here has no usable radius.
    return radius < GeoSnap() ? UpdateFreeRegion(holder, a, b, s)
                              : UpdateSizedRegion(radius, holder, a, s);
}

bool QslCirTracker::UpdateHeldCentre(double radius, QslNode* a, const CrossingSet& s) {
    g_point& centre = mpCenter->GetPoint();
    const double snap = GeoSnap();
    // With centre and no clamp given, the largest distance to a tracker becomes the radius:
    // distances 2, 5 and 3 give 5, which touches the farthest line and crosses the nearer ones.
    // Without trackers the radius is not above the snap and only the centre is assigned.
    if (a == nullptr && radius < snap) {
        double r = radius;
        for (QslTracker* tracker : s)
            r = std::max(r, SingleDistance(centre, tracker->GetGeometry()));
        if (r > snap)
            GetCircle().set(centre, r);
        else
            GetCircle() = centre;
        return true;
    }
    // A clamp settles the radius as its distance from the held centre, so a separately given
    // radius is refused here.
    if (a != nullptr) {
        if (radius > snap || !(GetCircle() = centre & a->GetPoint()))
            return false;
    } else {
        GetCircle().set(centre, radius);
    }
    return s.empty() || Intersects(s);
}

bool QslCirTracker::UpdateFreeCentre(double radius, QslTracker* holder, QslNode* a,
                                     const CrossingSet& s) {
    const double snap = GeoSnap();
    // Trackers to meet restrict where the centre may go, which needs a region; what follows
    // handles only an empty set.
    if (!s.empty())
        return radius < snap ? UpdateFreeRegion(holder, a, nullptr, s)
                             : UpdateSizedRegion(radius, holder, a, s);
    g_point& centre = mpCenter->GetPoint();
    const bool given = radius > snap;
    // The radius goes in first because the constructions below read it back from the circle.
    if (given)
        GetCircle().rad() = radius;
    if (holder != nullptr && a != nullptr) {
        // Centres at the current radius from the clamp form this circle. Crossing it with the
        // holder therefore finds a centre that leaves the radius as it is.
        circle around(a->GetPoint(), GetCircle().rad());
        geolist_ref crossings = around % holder->GetGeometry();
        if (crossings.count() > 0) {
            centre = crossings;
            GetCircle() = centre & a->GetPoint();
            return true;
        }
        // Without a crossing a given radius cannot be kept. An open radius may instead change to
        // the distance between the clamp and a centre on the holder.
        if (given)
            return false;
        centre = holder->GetGeometry();
        return GetCircle() = centre & a->GetPoint();
    }
    if (holder != nullptr) {
        centre = holder->GetGeometry();
        GetCircle() = centre;
    } else if (a != nullptr) {
        // With only a clamp, the centre is taken from the circle around it, so its distance from
        // the clamp is the present radius.
        circle around(a->GetPoint(), GetCircle().rad());
        centre = static_cast<geobject&>(around);
        GetCircle() = centre;
    }
    return true;
}

bool QslCirTracker::UpdateSizedRegion(double radius, QslTracker* holder, QslNode* a,
                                      const CrossingSet& s) {
    g_point& centre = mpCenter->GetPoint();
    geolist_ref choices;
    if (a != nullptr && holder != nullptr) {
        circle around(a->GetPoint(), radius);
        // With both a clamp and a holder the centre has just these crossings to choose from; no
        // crossing means no placement.
        choices = holder->GetGeometry() % around;
        if (choices.count() == 0)
            return false;
    }
    polygon region(50000.0);
    for (QslTracker* tracker : s) {
        // Each tracker cuts the region down to centres from which a circle of this radius reaches
        // it. The radius is widened by twice the snap, so that a centre just at the limit is not
        // lost to rounding.
        if (!tracker->UpdateCenterRegion4XCircle(radius + 2 * GeoSnap(), region))
            return false;
    }
    GetCircle().rad() = radius;
    if (choices.count() > 0) {
        centre = choices;
        // If the crossing taken first lies outside the region, the other one is tried, which needs
        // exactly two of them.
        if (!(centre < region)) {
            if (choices.count() != 2)
                return false;
            // Comparing with the first crossing reveals which of the two was taken, and the centre
            // switches to the other.
            const g_point first(choices[0]);
            centre = centre == first ? g_point(choices[1]) : first;
            if (!(centre < region))
                return false;
        }
    } else if (holder != nullptr) {
        geolist_ref pieces = holder->GetGeometry() << region;
        if (pieces.count() == 0)
            return false;
        bool onPiece = false;
        // A centre already on any of the clipped pieces stays where it is; otherwise it moves to
        // the first piece.
        for (short i = 0; i < pieces.count() && !onPiece; ++i)
            onPiece = QslLiesOn(centre, pieces[i]);
        if (!onPiece)
            centre = NearestOnPiece(pieces[0], centre);
    } else if (!(centre < region)) {
        centre = region.GetInsidePoint(GetCircle().center());
    }
    GetCircle() = centre;
    return true;
}

// Two nodes to pass through: per side of the chord, an interval of centre distances from its
// midpoint, starting at [0, DBL_MAX].
bool QslCirTracker::UpdateFreeRegion(QslTracker* holder, QslNode* a, QslNode* b,
                                     const CrossingSet& s) {
    if (a != nullptr && b != nullptr) {
        double lo[2] = {0, 0};
        double hi[2] = {kEmpty, kEmpty};
        // Both sides are narrowed by every tracker before the centre is chosen, so the choice
        // respects all of them together.
        for (QslTracker* tracker : s) {
            if (!tracker->UpdateCenterRegion4XCircle(a->GetPoint(), b->GetPoint(), lo, hi))
                return false;
        }
        MoveCenter2Region(a->GetPoint(), b->GetPoint(), lo, hi);
        return true;
    }
    if (a != nullptr)
        return UpdatePolarRegion(holder, a, s);
    std::vector<QslTracker*> circular;
    std::vector<QslTracker*> others;
    // Circles are separated from the rest because the method depends on their number: none, one or
    // two are handled, and more are refused.
    for (QslTracker* tracker : s)
        (QslCircleOf(tracker) != nullptr ? circular : others).push_back(tracker);
    if (circular.empty()) {
        g_point& centre = mpCenter->GetPoint();
        double r = 0;
        // The centre stays and the radius grows to the farthest tracker, so the nearer ones are
        // crossed.
        for (QslTracker* tracker : s)
            r = std::max(r, SingleDistance(centre, tracker->GetGeometry()));
        GetCircle().set(centre, r);
        return true;
    }
    if (circular.size() == 1)
        return UpdateUnsized1Cir(others, circular);
    if (circular.size() == 2)
        return UpdateUnsized2Cir(others, circular);
    return false;
}

bool QslCirTracker::SetIterpolationDensity(int density) {
    // The density is the length of the bound arrays and the divisor that wraps sector indices, so
    // zero must not get in. A refused value leaves the old density in force.
    if (density < 1 || density > 3600)
        return false;
    mInterpolationDensity = density;
    return true;
}

bool QslCirTracker::UpdatePolarRegion(QslTracker* holder, QslNode* a, const CrossingSet& s) {
    const int count = mInterpolationDensity;
    // Entry i bounds the distance of the centre from the clamp in direction i. It starts at zero
    // to unlimited, and each tracker tightens it.
    std::vector<double> lo(count, 0.0);
    std::vector<double> hi(count, kEmpty);
    for (QslTracker* tracker : s) {
        if (!tracker->UpdateCenterRegion4XCircle(a, lo.data(), hi.data(), count))
            return false;
    }
    if (holder == nullptr) {
        MoveCenter2Region(a, lo.data(), hi.data());
        return true;
    }
    // The sectors as quadrilaterals, cut by the centre's fixed tracker: the centre stays when it
    // lies on one of the cuts, else goes to the nearest point of the nearest cut.
    g_point& centre = mpCenter->GetPoint();
    g_point& anchor = a->GetPoint();
    double best = 100000.0;
    g_point kept;
    bool found = false;
    for (int i = 0; i < count; ++i) {
        const int next = (i + 1) % count;
        // A sector lies between two neighbouring directions and is used only if both still have an
        // open interval. The last direction pairs with the first.
        if (!(lo[i] < hi[i]) || !(lo[next] < hi[next]))
            continue;
        double ux = 0;
        double uy = 0;
        double vx = 0;
        double vy = 0;
        QslSectorVector(QslSectorDirection(i, count), ux, uy);
        QslSectorVector(QslSectorDirection(i, count) + QslSectorStep(count), vx, vy);
        auto at = [&anchor](double x, double y, double d) {
            // An unlimited bound is cut to kFar, since multiplying DBL_MAX into coordinates would
            // give no usable corner.
            d = std::min(d, kFar);
            return g_point(anchor.x() + d * x, anchor.y() + d * y);
        };
        polygon sector;
        // The outline goes out along one direction, across to the next, back inward and then to
        // its starting corner, which closes it.
        sector + at(ux, uy, lo[i]) + at(ux, uy, hi[i]) + at(vx, vy, hi[next]) +
            at(vx, vy, lo[next]) + at(ux, uy, lo[i]);
        geolist_ref cuts = sector % holder->GetGeometry();
        // Crossings are read in pairs as the two ends of a cut; a single one left over is skipped.
        for (short j = 1; j < cuts.count(); j += 2) {
            const g_point from(cuts[j - 1]);
            const g_point to(cuts[j]);
            segment cut(from, to);
            double distance = 0;
            g_point nearest;
            // The centre may stay if it lies on a cut. The radius then becomes its distance from
            // the clamp.
            if (cut.IsHit(centre, 1e-6F, distance, nearest)) {
                GetCircle() = centre & anchor;
                return true;
            }
            // The nearest point over all sectors is remembered and applied only after the loop, as
            // a later sector may still contain the centre itself.
            if (distance < best) {
                best = distance;
                kept = nearest;
                found = true;
            }
        }
    }
    if (!found)
        return false;
    mpCenter->SetPosition(kept.x(), kept.y(), true);
    GetCircle() = centre & anchor;
    return true;
}

void QslCirTracker::MoveCenter2Region(g_point& a, g_point& b, double* lo, double* hi) {
    g_point& centre = mpCenter->GetPoint();
    g_point middle(a, b);
    // Side 0 of the chord is the side of smaller x (of smaller y for a horizontal chord).
    double nx = -(b.y() - a.y());
    // The chord is turned by a quarter to give its normal. For (0,0) and (0,4) that is (-4,0),
    // which points to smaller x and is kept; for (0,0) and (4,0) it is (0,4), which is flipped to
    // (0,-4).
    double ny = b.x() - a.x();
    if (nx > 0 || (nx == 0 && ny > 0)) {
        nx = -nx;
        ny = -ny;
    }
    const double length = std::hypot(nx, ny);
    const double radius = static_cast<float>(GetCircle().rad());
    circle trial = GetCircle();
    // Keeping the present radius is tried first, on a copy, because it disturbs the circle least.
    if (trial = (a & b) & centre & radius) {
        g_point placed = trial.center();
        // The sign of the product with the normal tells the side of the chord, and a zero counts
        // as side 1.
        const double offset = (placed.rec.x - middle.x()) * nx + (placed.rec.y - middle.y()) * ny;
        const int side = offset > 0 ? 0 : 1;
        const double rho = static_cast<float>(GeoDistance(placed, middle));
        if (lo[side] < rho && rho < hi[side]) {
            GetCircle() = trial;
            centre = GetCircle().center();
            return;
        }
    }
    // An interval that contains zero allows the midpoint as centre, the smallest circle through
    // both points. Coinciding points also end here, which keeps the division by length below from
    // being by zero.
    if ((lo[0] <= 0 && 0 < hi[0]) || (lo[1] <= 0 && 0 < hi[1]) || length == 0) {
        GetCircle().set(middle, GeoDistance(a, b) / 2);
        centre = middle;
        return;
    }
    // Among open sides the one with the smaller lower bound wins, giving the smaller move away
    // from the midpoint; equal bounds choose side 0.
    const int side = lo[0] < hi[0] && (!(lo[1] < hi[1]) || lo[0] <= lo[1]) ? 0 : 1;
    // The centre goes a tenth of the way into the interval, so rounding does not push it over the
    // bound: 10 to 30 gives 12, and 10 with no upper limit gives 11.
    const double distance =
        hi[side] < kEmpty ? lo[side] + (hi[side] - lo[side]) * 0.1 : lo[side] * 1.1;
    const double sign = side == 0 ? 1.0 : -1.0;
    centre = g_point(middle.x() + sign * distance * nx / length,
                     middle.y() + sign * distance * ny / length);
    // The centre lies on the perpendicular bisector, so a circle through a passes through b as
    // well.
    GetCircle() = centre & a;
}

void QslCirTracker::MoveCenter2Region(QslNode* a, double* lo, double* hi) {
    const int count = mInterpolationDensity;
    g_point& anchor = a->GetPoint();
    g_point& centre = mpCenter->GetPoint();
    const double step = QslSectorStep(count);
    // Adding pi moves the angle from the range -pi to pi up to 0 to 2 pi, so the sector index is
    // not negative. The full turn wraps to sector 0 through the modulus.
    const float phi = static_cast<float>(
        std::atan2(centre.y() - anchor.y(), centre.x() - anchor.x()) + 3.141592653589793);
    const float rho = static_cast<float>(GeoDistance(anchor, centre));
    const int sector = static_cast<int>(phi / step) % count;
    const int next = (sector + 1) % count;
    const double within = phi - step * sector;
    auto place = [&](int j, double distance) {
        double ux = 0;
        double uy = 0;
        QslSectorVector(QslSectorDirection(j, count), ux, uy);
        centre = g_point(anchor.x() + distance * ux, anchor.y() + distance * uy);
        GetCircle() = centre & anchor;
    };
    auto inside = [&](int j) {
        // The same tenth inside the bounds as for a chord: 10 to 30 gives 12, and 10 without a
        // limit gives 11.
        return hi[j] < kEmpty ? lo[j] + (hi[j] - lo[j]) * 0.1 : lo[j] * 1.1;
    };
    if (!(lo[sector] < hi[sector])) {
        // The search runs backwards from the closed sector: with 8 sectors and sector 3 closed, k
        // = 7 gives 2, then 1, then 0. If none is open the circle stays, and the check in Update
        // decides.
        for (int k = count - 1; k >= 1; --k) {
            const int j = (sector + k) % count;
            if (lo[j] < hi[j]) {
                place(j, inside(j));
                return;
            }
        }
        return;
    }
    if (!(lo[next] < hi[next]))
        return;
    // The bound at the centre's own angle is interpolated between the two directions, with both
    // sides multiplied by the step to avoid a division. Bounds 10 and 20 halfway between give 15,
    // so a distance of 12 is too near.
    if (step * (rho - lo[sector]) < (lo[next] - lo[sector]) * within)
        place(sector, inside(sector));
    else if (hi[sector] < kEmpty && step * (rho - hi[sector]) > (hi[next] - hi[sector]) * within)
        place(sector, hi[sector] - (hi[sector] - lo[sector]) * 0.1);
}

bool QslCirTracker::UpdateUnsized1Cir(std::vector<QslTracker*>& others,
                                      std::vector<QslTracker*>& circular) {
    // With no other tracker to meet, only the radius is changed to suit the one circle.
    if (others.empty())
        return !circular.empty() && UpdateCircle4Xme(*QslCircleOf(circular[0]));
    g_point inner = QslCircleOf(circular[0])->center();
    SortFarthestFirst(others, inner);
    // The partner line: not one of two parallel lines that the circle's centre lies between.
    auto offset = [&inner](line* l) {
        // The sign shows on which side of the line the point lies, so a negative product of two
        // offsets means it is between the parallel lines.
        return l->IsVertical() ? inner.x() - l->laxe()
                               : inner.y() - l->ltan() * inner.x() - l->laxe();
    };
    std::size_t partner = 0;
    // For lines y = 0 and y = 10 and the point (0,4) the offsets are 4 and -6, so the partner
    // moves on to the next tracker and the comparison restarts behind it.
    for (std::size_t j = partner + 1; j < others.size(); ++j) {
        line* first = QslLineOf(others[partner]);
        line* second = QslLineOf(others[j]);
        if (first == nullptr || second == nullptr ||
            !others[partner]->IsParallel(others[j], true) || offset(first) * offset(second) >= 0)
            continue;
        if (++partner == others.size())
            return false;
        j = partner;
    }
    line* partnerLine = QslLineOf(others[partner]);
    double best = 0;
    for (QslTracker* tracker : others) {
        // A circle reaching from the point to the tracker has half their distance as radius. Since
        // the list is sorted farthest first, the farthest tracker shapes the circle and the later
        // ones do not exceed it.
        const double half = static_cast<float>(GeoDistance(tracker->GetGeometry(), inner) / 2);
        if (!(half > best))
            continue;
        best = half;
        if (!tracker->UpdateCircle4Xme(inner, partnerLine, GetCircle()))
            return false;
        mpCenter->GetPoint() = GetCircle().center();
    }
    return true;
}

bool QslCirTracker::UpdateUnsized2Cir(std::vector<QslTracker*>& others,
                                      std::vector<QslTracker*>& circular) {
    g_point c1 = QslCircleOf(circular[0])->center();
    g_point c2 = QslCircleOf(circular[1])->center();
    const double d = GeoDistance(c1, c2);
    const double r1 = static_cast<QslCirTracker*>(circular[0])->GetRadius();
    const double r2 = static_cast<QslCirTracker*>(circular[1])->GetRadius();
    if (!others.empty()) {
        g_point middle(c1, c2);
        // Coinciding centres give no direction to shift in and would divide by zero, so the plain
        // midpoint is kept for them.
        if (d > GeoSnap()) {
            // The midpoint is shifted towards the first centre by half the difference of the
            // radii. Centres (0,0) and (10,0) with radii 3 and 1 give k = 0.1 and x = 4, halfway
            // between the outer ends -3 and 11.
            const double k = (r1 - r2) / (2 * d);
            middle =
                g_point(middle.x() + (c1.x() - c2.x()) * k, middle.y() + (c1.y() - c2.y()) * k);
        }
        SortFarthestFirst(others, middle);
        const double farthest = GeoDistance(others.front()->GetGeometry(), middle);
        if (farthest < (d + r1 + r2) / 2) {
            const double small = (d - r1 + r2) / 2;
            if (farthest <= small) {
                GetCircle().set(middle, small);
                mpCenter->GetPoint() = middle;
            }
            return true;
        }
    }
    // The two centres now take the role of clamps: the circle is led through both of them, and the
    // remaining trackers narrow its centre along their perpendicular bisector.
    double lo[2] = {0, 0};
    double hi[2] = {kEmpty, kEmpty};
    for (QslTracker* tracker : others) {
        if (!tracker->UpdateCenterRegion4XCircle(c1, c2, lo, hi))
            return false;
    }
    MoveCenter2Region(c1, c2, lo, hi);
    return true;
}

bool QslCirTracker::UpdateCenterRegion4XCircle(double radius, polygon& region) {
    // The region is narrowed in place, and a false result makes UpdateSizedRegion give up.
    return QslKeepWithin(region, polygon(GetCircle(), radius));
}

bool QslCirTracker::UpdateCenterRegion4XCircle(g_point& a, g_point& b, double* lo, double* hi) {
    g_point middle(a, b);
    line chord(a, b);
    const double k1 = chord.ltan();
    g_point& centre = mpCenter->GetPoint();
    const float dx = static_cast<float>(centre.x() - middle.x());
    const float dy = static_cast<float>(centre.y() - middle.y());
    // Cosine and sine come from the slope alone, and the sine takes the slope's sign: 0.75 gives
    // 0.8 and 0.6, while -0.75 gives 0.8 and -0.6.
    const double cs = std::sqrt(1 / (k1 * k1 + 1));
    double sn = std::sqrt(1 - cs * cs);
    if (k1 < 0)
        sn = -sn;
    const float u = static_cast<float>(dx * cs - dy * sn);
    return UpdateCir2ClampRadial(lo, hi, GeoDistance(a, b) / 2, u, GetCircle().rad());
}

// A circle through the node, centred at distance r in direction phi, meets this circle when the
// distance of the centres lies between |r - R| and r + R. From a node outside this circle the
// clamp gives both bounds for the angle phi - psi, psi the direction from the node to this
// centre; from a node inside only the lower bound (R² - d²) / (2 (R - d cos(phi - psi))) holds,
// and a node on this circle leaves every circle through it meeting.
bool QslCirTracker::UpdateCenterRegion4XCircle(QslNode* node, double* lo, double* hi, int count) {
    g_point& from = node->GetPoint();
    g_point& centre = mpCenter->GetPoint();
    const double big = GetCircle().rad();
    const double d = GeoDistance(from, centre);
    const double psi = std::atan2(centre.y() - from.y(), centre.x() - from.x());
    // Within the snap distance the node counts as lying on this circle, so the bounds pass through
    // with nothing taken away.
    if (std::fabs(d - big) < GeoSnap())
        return QslNarrowSectors(lo, hi, count, [](double*, double*, double) {});
    if (d < big) {
        return QslNarrowSectors(lo, hi, count, [&](double* l, double* h, double phi) {
            // The denominator stays positive because d is smaller than the radius here. With R = 5
            // and d = 3 the bound is 16 / 4 = 4 towards this centre and 16 / 16 = 1 away from it.
            const double bound = (big * big - d * d) / (2 * (big - d * std::cos(phi - psi)));
            // A bound that reaches the upper limit leaves nothing in this direction, so the
            // direction is closed; otherwise the lower limit can only rise.
            if (!(bound < *h))
                *l = kEmpty;
            else if (*l < bound)
                *l = bound;
        });
    }
    // The clamp routine works with the angle measured from the direction to this centre, hence the
    // difference phi - psi.
    return QslNarrowSectors(lo, hi, count, [&](double* l, double* h, double phi) {
        UpdateCir1ClampRadial(l, h, d, big, phi - psi);
    });
}
