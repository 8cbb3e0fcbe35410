#include <algorithm>

#include "QslLiesOn.h"
#include "QslLineCrossing.h"
#include "QslListCopy.h"
#include "QslLocus.h"
#include "QslPrefetch.h"
#include "geo/angle.h"
#include "geo/circle.h"
#include "geo/distance.h"
#include "geo/geoitem.h"
#include "geo/geolist.h"
#include "geo/line.h"
#include "geo/tolerance.h"
#include "qsl/QslCirTracker.h"
#include "qsl/QslDimSolution.h"
#include "qsl/QslModel.h"
#include "qsl/QslNode.h"
#include "qsl/QslPrimitive.h"
#include "qsl/QslSegment.h"
#include "qsl/QslTrackerSolution.h"

namespace {

// The node at the other end of the primitive from the node: the end for its start, else the
// start.
QslNode* FarEnd(QslPrimitive* primitive, QslNode* node) {
    return primitive->GetStart() == node ? primitive->GetEnd() : primitive->GetStart();
}

// The nearest crossing of the two geometries; false, nothing moved, without one.
bool MoveToNearestCrossing(g_point& position, geobject& a, geobject& b) {
    geolist_ref crossings = a % b;
    return position = crossings;
}

bool IsOnLocus(QslNode* node, QslTracker* tracker) {
    return QslLiesOn(node->GetPoint(), tracker->GetGeometry());
}

// The node is the tracker's centre but not at the centre of its circle.
bool IsOffCentre(QslNode* node, QslTracker* tracker) {
    if (tracker->GetCenter() != node)
        return false;
    circle* ring = QslCircleOf(tracker);
    return ring != nullptr && node->GetPoint() != ring->center();
}

// A rigid locus the node cannot be put on is refused when it is the caller, else it must follow.
bool Follow(QslTracker* tracker, QslTracker* caller, QslNode::FollowList& follow) {
    if (tracker == caller)
        return false;
    follow.push_back(tracker);
    return true;
}

} // namespace

// Decided by the far end of the node's primitive on the other tracker: the crossing nearer to the
// reference point is the near one, and the node keeps whichever of the two that end is nearer
// to. A line that misses the circle is measured by its parallel through the circle's point
// nearest the node; a line that touches it keeps the near crossing.
QslIntersectionAttribute QslNode::CalculateIntersectionAttribute(QslCirTracker* circle,
                                                                 short index) {
    QslTracker* other = GetTracker(index);
    if (other == circle)
        return QSL_NEAREST;
    geobject& ring = circle->GetGeometry();
    geolist_ref crossings = ring % other->GetGeometry();
    g_point reference;
    if (crossings.count() == 2)
        reference = GetPoint();
    if (other->GetType() == QSL_LINEAR_TRACKER && crossings.count() != 2) {
        if (crossings.count() > 0)
            return QSL_NEAR_FAR_END;
        reference = g_point(ring & GetPoint());
        line parallel(other->GetGeometry() & reference);
        crossings = ring % parallel;
    }
    if (crossings.count() != 2)
        return QSL_NEAREST;
    QslNode* farEnd = nullptr;
    for (QslPrimitive* primitive : mPrimitives) {
        if (primitive->GetTracker() != other)
            continue;
        farEnd = FarEnd(primitive, this);
        if (farEnd == nullptr || !QslLiesOn(farEnd->GetPoint(), ring))
            break;
        farEnd = nullptr;
    }
    if (farEnd == nullptr)
        return QSL_NEAREST;
    g_point first(crossings[0]);
    g_point second(crossings[1]);
    const bool firstIsNear = GeoDistance(second, reference) > GeoDistance(first, reference);
    g_point& nearCrossing = firstIsNear ? first : second;
    g_point& farCrossing = firstIsNear ? second : first;
    return GeoDistance(farEnd->GetPoint(), nearCrossing) <
                   GeoDistance(farEnd->GetPoint(), farCrossing)
               ? QSL_NEAR_FAR_END
               : QSL_AWAY_FROM_FAR_END;
}

void QslNode::MoveToCentreOf(QslTracker* tracker) {
    if (circle* ring = QslCircleOf(tracker))
        GetPoint() = ring->center();
}

void QslNode::ProjectOnto(QslTracker* tracker) {
    GetPoint() = tracker->GetGeometry();
}

// Two lines within the angular play are taken as parallel: their crossing would lie too far off.
bool QslNode::CalculatePosition(QslTracker* a, QslTracker* b) {
    geobject& first = a->GetGeometry();
    geobject& second = b->GetGeometry();
    line* lineA = QslLineOf(a);
    line* lineB = QslLineOf(b);
    if (lineA != nullptr && lineB != nullptr && a->GetNumOfPrimitives() > 0 &&
        b->GetNumOfPrimitives() > 0) {
        const double between = angle(*lineA, *lineB).value;
        const double play = mpModel->AngularPlay().value;
        if (between > -play && between < play)
            return false;
    }
    // Two lines cross in one point at most, found without the geometry library's lists.
    G_POINT crossing;
    const bool lines = lineA != nullptr && lineB != nullptr;
    if (lines && QslCrossLines(lineA->rec, lineB->rec, crossing)) {
        GetPoint().rec = crossing;
        return true;
    }
    geolist_ref crossings = lines ? geolist_ref() : first % second;
    const short count = crossings.count();
    if (count == 0) {
        if (!(first == second))
            return false;
        ProjectOnto(a);
        return true;
    }
    if (count != 2)
        return GetPoint() = crossings;
    QslTracker* ring = a->GetCenter() != nullptr ? a : b->GetCenter() != nullptr ? b : nullptr;
    QslTracker* other = ring == a ? b : a;
    const QslIntersectionAttribute attribute =
        ring == nullptr ? QSL_NEAREST
                        : static_cast<QslCirTracker*>(ring)->GetAttribute(this, other);
    g_point p0(crossings[0]);
    g_point p1(crossings[1]);
    if (attribute == QSL_UPPER || attribute == QSL_LOWER) {
        const bool firstHigher = p0.y() > p1.y();
        const bool takeFirst = attribute == QSL_UPPER ? firstHigher : p0.y() < p1.y();
        GetPoint() = takeFirst ? p0 : p1;
        return true;
    }
    if (attribute == QSL_NEAREST)
        return GetPoint() = crossings;
    QslPrimitive* carrier = nullptr;
    for (QslPrimitive* primitive : mPrimitives) {
        if (primitive->GetTracker() == other) {
            carrier = primitive;
            break;
        }
    }
    QslNode* farEnd = carrier == nullptr ? nullptr : FarEnd(carrier, this);
    if (farEnd == nullptr)
        return GetPoint() = crossings;
    const bool secondFarther =
        GeoDistance(p1, farEnd->GetPoint()) > GeoDistance(p0, farEnd->GetPoint());
    const bool takeFirst = (attribute == QSL_NEAR_FAR_END) == secondFarther;
    GetPoint() = takeFirst ? p0 : p1;
    return true;
}

void QslNode::PrefetchLoci(bool primitives) const {
    for (const QslTracker* tracker : mTrackers)
        QslPrefetchBytes(tracker, std::max(sizeof(QslLinTracker), sizeof(QslCirTracker)));
    if (!primitives)
        return;
    for (const QslPrimitive* primitive : mPrimitives)
        QslPrefetchBytes(primitive, sizeof(QslSegment));
}

// A node asked to align again while its own alignment is under way was asked by a tracker that
// follows it: letting it start over would let the trackers ask each other back without end
// (two circles through the same nodes, say, while one node cannot be put on them). That request
// fails.
bool QslNode::Align(QslTracker* caller) {
    if (mbAligning)
        return false;
    mbAligning = true;
    const bool aligned = AlignOnLoci(caller);
    mbAligning = false;
    return aligned;
}

// The node moves only when it is movable; rigid loci (fixed or immovable trackers) place it, the
// others follow it once it is placed.
bool QslNode::AlignOnLoci(QslTracker* caller) {
    mpIntersectionTracker = nullptr;
    QslTracker* a = caller;
    QslTracker* b = nullptr;
    FollowList follow;
    for (QslTracker* tracker : mTrackers) {
        if (tracker == caller)
            continue;
        if (tracker->GetStatus() != QSL_FIXED && tracker->IsMovable())
            follow.push_back(tracker);
        else if (a == nullptr)
            a = tracker;
        else if (b == nullptr)
            b = tracker;
        else if (!IsOnLocus(this, tracker))
            follow.push_back(tracker);
    }
    if (a != nullptr && b != nullptr) {
        if (!AlignOnTwo(caller, a, b, follow))
            return false;
    } else if (a != nullptr && mbMovable) {
        AlignOnOne(a, follow);
    } else if (a != nullptr &&
               (a->GetCenter() == this ? IsOffCentre(this, a) : !IsOnLocus(this, a))) {
        if (a == caller)
            return false;
        follow.push_back(a);
    }
    mStatus = QSL_FIXED;
    for (QslTracker* tracker : follow) {
        if (!tracker->Align(this)) {
            if (mpIntersectionTracker == nullptr)
                mpIntersectionTracker = tracker;
            return false;
        }
    }
    RegisterChange();
    return true;
}

void QslNode::AlignOnOne(QslTracker* a, FollowList& follow) {
    if (a->GetCenter() == this) {
        MoveToCentreOf(a);
        return;
    }
    if (mbRepeatAlignment && follow.size() == 1) {
        if (!MoveToNearestCrossing(GetPoint(), a->GetGeometry(), follow.front()->GetGeometry()))
            ProjectOnto(a);
        return;
    }
    ProjectOnto(a);
    if (mpModel->IsInDrag())
        return;
    QslPrimitive* collapsed = GetCollapsed();
    if (collapsed != nullptr && collapsed->GetTracker() == a)
        UnCollapse(a);
}

bool QslNode::AlignOnTwo(QslTracker* caller, QslTracker* a, QslTracker* b, FollowList& follow) {
    mpIntersectionTracker = a == caller ? b : a;
    auto off = [this](QslTracker* t) {
        return t->GetCenter() == this ? IsOffCentre(this, t) : !IsOnLocus(this, t);
    };
    for (auto [centred, other] : {std::pair{a, b}, std::pair{b, a}}) {
        if (!IsOffCentre(this, centred))
            continue;
        if (mbMovable)
            MoveToCentreOf(centred);
        else if (!Follow(centred, caller, follow))
            return false;
        return !off(other) || Follow(other, caller, follow);
    }
    if (mbMovable && CalculatePosition(a, b))
        return true;
    if (b->IsMovable() && b != caller && IsOnLocus(this, a))
        return Follow(b, caller, follow);
    if (a->IsMovable() && a != caller && IsOnLocus(this, b))
        return Follow(a, caller, follow);
    if (!mbMovable)
        return Follow(a, caller, follow) && Follow(b, caller, follow);
    const bool aMoves = a->IsMovable() && a != caller;
    if (b->IsMovable() && b != caller) {
        const g_point before = GetPoint();
        ProjectOnto(a);
        if (b->Align(this))
            return true;
        if (!aMoves)
            return false;
        GetPoint() = before;
    }
    if (!aMoves)
        return false;
    ProjectOnto(b);
    return a->Align(this);
}

// One blocking tracker is tolerated while the node is not locked on it.
bool QslNode::IsAdjustable(QslTracker* moved) {
    if (!mbMovable || QslTracker::mFixedNodes.count(this) != 0)
        return false;
    if (mTrackers.size() <= 1)
        return true;
    bool tolerated = false;
    for (std::size_t i = 0; i < mTrackers.size(); ++i) {
        QslTracker* tracker = mTrackers[i];
        if (tracker == moved)
            continue;
        const bool blocks = !tracker->IsFree(this) || mFixedTrackers.count(tracker) != 0 ||
                            !tracker->IsAdjustable(this);
        if (!blocks)
            continue;
        if (tolerated || mLocks[i] != 0)
            return false;
        tolerated = true;
    }
    return true;
}

// Every tracker but the two must let the node go its way; the node is held meanwhile.
bool QslNode::OthersLetGo(QslTracker* moving, QslTracker* guide) {
    QslTracker::mFixedNodes.insert(this);
    return std::all_of(mTrackers.begin(), mTrackers.end(), [&](QslTracker* tracker) {
        return tracker == moving || tracker == guide ||
               (tracker->IsFree(this) && tracker->IsAdjustable(this));
    });
}

QslTracker* QslNode::Solve(QslTracker* moving, QslTracker* preferred) {
    QslTracker* guide = preferred;
    for (std::size_t i = 0; preferred == nullptr && i < mTrackers.size(); ++i) {
        QslTracker* tracker = mTrackers[i];
        if (tracker == moving || mLocks[i] != 0)
            continue;
        if (guide == nullptr || tracker->GetStatus() == QSL_FIXED ||
            tracker->GetNumOfNodes() > guide->GetNumOfNodes())
            guide = tracker;
    }
    if (guide == nullptr || mTrackers.size() <= 2)
        return guide;
    QslTracker::mFixedNodes.insert(this);
    for (QslTracker* tracker : mTrackers) {
        if (tracker == guide || tracker == moving)
            continue;
        if (tracker->IsFree(this) && tracker->IsAdjustable(this))
            continue;
        if (preferred != nullptr || guide->GetStatus() == QSL_FIXED || !guide->IsAdjustable(this))
            return nullptr;
        guide = tracker;
    }
    return guide;
}

QslTracker* QslNode::Solve(QslTracker* moving, QslTracker* guide, QslNode* dfNode,
                           QslNode* otherNode, bool parallel) {
    if (this == dfNode)
        return guide;
    QslTracker* result = nullptr;
    for (std::size_t i = 0; i < mTrackers.size(); ++i) {
        QslTracker* tracker = mTrackers[i];
        if (tracker == moving || mLocks[i] != 0)
            continue;
        if (tracker->GetCenter() == this && mTrackers.size() >= 3)
            continue;
        if (parallel && this == otherNode && guide != nullptr && guide->IsParallel(tracker, true))
            continue;
        if (result == nullptr || tracker->GetStatus() == QSL_FIXED) {
            result = tracker;
        } else if (tracker->GetCenter() != nullptr && result->GetCenter() == nullptr) {
            result = tracker;
        } else if (tracker->GetType() == result->GetType() &&
                   tracker->GetNumOfNodes() > result->GetNumOfNodes()) {
            result = tracker;
        }
    }
    if (result == nullptr || mTrackers.size() <= 2)
        return result;
    return OthersLetGo(moving, result) ? result : nullptr;
}

bool QslNode::Adjust(QslTracker* moved) {
    if (!mbMovable || QslTracker::mFixedNodes.count(this) != 0)
        return false;
    if (mTrackers.size() <= 1) {
        ProjectOnto(moved);
    } else if (mTrackers.size() == 2) {
        if (!AdjustOnTwo(moved))
            return false;
    } else if (!AdjustOnMany(moved)) {
        return false;
    }
    RegisterChange();
    return true;
}

bool QslNode::AdjustOnTwo(QslTracker* moved) {
    QslTracker* other = GetOtherTracker(moved);
    if (other->GetCenter() == this) {
        ProjectOnto(moved);
        return AdjustTrackers(nullptr);
    }
    if (CalculatePosition(other, moved))
        return true;
    if (!other->IsFree(this) || mFixedTrackers.count(other) != 0 || !other->IsAdjustable(this))
        return false;
    ProjectOnto(moved);
    return other->Adjust(this);
}

// The guide: a fixed tracker first, else a free, unaligned or fuller one, each taken only while
// the one it replaces could let the node go.
bool QslNode::AdjustOnMany(QslTracker* moved) {
    QslTracker* guide = nullptr;
    for (std::size_t i = 0; i < mTrackers.size(); ++i) {
        QslTracker* tracker = mTrackers[i];
        if (tracker == moved || mLocks[i] != 0 || tracker->GetCenter() == this)
            continue;
        if (guide == nullptr) {
            guide = tracker;
            continue;
        }
        if (tracker->GetStatus() == QSL_FIXED || mFixedTrackers.count(tracker) != 0) {
            if (!guide->IsAdjustable(this))
                return false;
            guide = tracker;
            continue;
        }
        const bool better =
            (tracker->GetStatus() == QSL_FREE && guide->GetStatus() != QSL_FREE) ||
            (tracker->GetAlignment() == QSL_EMPTY && guide->GetAlignment() != QSL_EMPTY) ||
            tracker->GetNumOfNodes() > guide->GetNumOfNodes();
        if (better && guide->IsAdjustable(this))
            guide = tracker;
    }
    if (guide == nullptr)
        return false;
    if (!CalculatePosition(guide, moved)) {
        ProjectOnto(moved);
        if (!guide->Adjust(this))
            return false;
    }
    for (QslTracker* tracker : QslListCopy<QslTracker>(mTrackers)) {
        if (tracker == moved || tracker == guide)
            continue;
        const bool followed =
            tracker->GetCenter() == this ? AdjustTrackers(nullptr) : tracker->Adjust(this);
        if (!followed)
            return false;
    }
    return true;
}

// The node stays on the other tracker where it crosses the moved one, keeping its side of the
// moved tracker's ray; without a crossing it is projected onto the moved tracker and the other
// must follow, unless that one is fixed or the node is the one the solution was computed for.
bool QslNode::Adjust(QslTracker* moved, QslTracker* other, QslDimSolution* solution) {
    g_point before = GetPoint();
    if (CalculatePosition(other, moved)) {
        if (other->IsMovable() && other->GetStatus() != QSL_FIXED && moved->GetRay() != nullptr) {
            const g_point onRay = moved->GetPointOnRay(this, &before);
            if (onRay != before) {
                GetPoint() = onRay;
                other->Adjust(this);
            }
        }
    } else {
        QslTrackerSolution* followers = solution->mpTrackerSolution;
        if ((followers != nullptr && followers->mpSubject == this) ||
            other->GetStatus() == QSL_FIXED)
            return false;
        ProjectOnto(moved);
        if (!other->Adjust(this))
            return false;
    }
    if (mTrackers.size() > 2) {
        for (QslTracker* tracker : QslListCopy<QslTracker>(mTrackers)) {
            if (tracker == moved || tracker == other)
                continue;
            if (tracker->GetStatus() == QSL_FIXED || !tracker->Adjust(this))
                return false;
        }
    }
    RegisterChange();
    return true;
}

bool QslNode::AdjustTrackers(QslTracker* except) {
    for (QslTracker* tracker : QslListCopy<QslTracker>(mTrackers)) {
        if (tracker == except)
            continue;
        const bool centre = tracker->GetCenter() == this;
        if (centre ? !IsOffCentre(this, tracker) : IsOnLocus(this, tracker))
            continue;
        if (tracker->GetStatus() == QSL_FIXED)
            return false;
        if (centre)
            mpModel->AddAdjustmentTracker(tracker);
        else if (!tracker->Adjust(this))
            return false;
    }
    return true;
}

bool QslNode::AddAdjustmentTrackers(QslTracker* except) {
    return std::all_of(mTrackers.begin(), mTrackers.end(), [this, except](QslTracker* tracker) {
        return tracker == except || tracker->Adjust(this);
    });
}

bool QslNode::UnCollapse(QslTracker* tracker) {
    tracker->UnCollapse(GetPoint(), false);
    for (QslTracker* other : QslListCopy<QslTracker>(mTrackers)) {
        if (other != tracker && !other->Adjust(this)) {
            tracker->UnCollapse(GetPoint(), true);
            return false;
        }
    }
    for (QslPrimitive* primitive : mPrimitives)
        primitive->SetOrientation();
    return true;
}
