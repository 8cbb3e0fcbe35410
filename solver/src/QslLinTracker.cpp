/*
 * Manages one straight line shared by segments and nodes, together with the parallels that name
 * it. Clamps, each made from a node or a dimension, decide how much freedom the line has left:
 * free, turning about a pivot, fixed in direction, or fixed. Align fits the line to a node just
 * placed, while Adjust brings line and nodes back together afterwards. The Solve overloads plan a
 * shift or a turn, with one entry per node in list order and the pivot kept in mpPivot. The set
 * QslNode::mFixedTrackers is shared between lines and marks those already settled, which also ends
 * the recursion between lines and nodes.
 */
#include "qsl/QslLinTracker.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "QslLiesOn.h"
#include "QslListCopy.h"
#include "geo/circle.h"
#include "geo/distance.h"
#include "geo/geoitem.h"
#include "geo/geolist.h"
#include "geo/polygon.h"
#include "geo/segment.h"
#include "geo/tolerance.h"
#include "qsl/QslAngular.h"
#include "qsl/QslDF.h"
#include "qsl/QslDimension.h"
#include "qsl/QslModel.h"
#include "qsl/QslNode.h"
#include "qsl/QslParallel.h"
#include "qsl/QslSegment.h"
#include "qsl/QslTrackerSolution.h"

static_assert(alignof(QslNode) >= QslClamp::kAlignment &&
                  alignof(QslDimension) >= QslClamp::kAlignment,
              "a clamp keeps its flags in the low bits of its pointer");

QslLinTracker::QslLinTracker(QslModel* model, QslSegment* segment) : QslTracker(model) {
    GetLine() = segment->GetStart()->GetPoint() & segment->GetEnd()->GetPoint();
    mAlignment = segment->GetAlignment();
    auto* old = dynamic_cast<QslLinTracker*>(segment->GetTracker());
    AddPrimitive(segment);
    // A segment that did not come from another line has no parallels to hand over.
    if (old == nullptr)
        return;
    old->RemovePrimitive(segment);
    // The parallels that name the segment come along, from the last to the first.
    for (std::size_t i = old->mParallels.size(); i-- > 0;) {
        QslParallel* parallel = old->mParallels[i];
        QslEntity* first = nullptr;
        QslEntity* second = nullptr;
        QslEntity* third = nullptr;
        parallel->GetEntities(first, second, third);
        // A parallel listed twice (its two lines had been merged) leaves only once.
        if ((first != segment && second != segment) ||
            std::find(mParallels.begin(), mParallels.end(), parallel) != mParallels.end())
            continue;
        AddParallel(parallel);
        // Erasing at the index is harmless to the walk because it runs downwards: only entries
        // already visited change place. The old line must drop the parallel, as its destructor
        // deletes those it still lists.
        old->mParallels.erase(old->mParallels.begin() + static_cast<std::ptrdiff_t>(i));
        parallel->Update(nullptr, nullptr);
    }
}

QslLinTracker::QslLinTracker(QslModel* model, QslNode* a, QslNode* b) : QslTracker(model) {
    GetLine() = line(a->GetPoint(), b->GetPoint());
    Carry(a);
    Carry(b);
}

// Attaches the node without positioning the line; its geometry is set by a later step.
QslLinTracker::QslLinTracker(QslModel* model, QslNode* node) : QslTracker(model) {
    Carry(node);
}

// Each alignment other than vertical gives a horizontal line here, while mAlignment stores the
// value as passed, so the caller has to pass one of the two.
QslLinTracker::QslLinTracker(QslModel* model, QslNode* node, QSLEntityType alignment)
    : QslTracker(model) {
    if (alignment == QSL_VERTICAL)
        GetLine().SetVertical(node->x());
    else
        GetLine().SetHorizontal(node->y());
    mAlignment = alignment;
    Carry(node);
}

QslLinTracker::QslLinTracker(QslModel* model, QslNode* node, QslLinTracker* other)
    : QslTracker(model) {
    GetLine() = other->GetLine();
    // Assigning a point to a line moves the line through that point and keeps its slope, so the
    // new line is parallel to the other one.
    GetLine() = node->GetPoint();
    if (other->mAlignment != QSL_EMPTY)
        mAlignment = other->mAlignment;
    Carry(node);
}

QslLinTracker::~QslLinTracker() {
    QslUndoList::Forget(this);
    // Last first; a parallel listed twice (both of its lines merged into this one) goes once.
    while (!mParallels.empty()) {
        QslParallel* parallel = mParallels.back();
        // Unlisted before it is deleted, so the list holds no dangling pointer and the loop ends
        // whether or not the parallel detaches itself.
        mParallels.erase(std::remove(mParallels.begin(), mParallels.end(), parallel),
                         mParallels.end());
        delete parallel;
    }
    if (mpModel != nullptr)
        mpModel->RemoveTracker(this);
}

// Links both ways: the node learns of the line and the line lists the node.
void QslLinTracker::Carry(QslNode* node) {
    node->AddTracker(this);
    mNodes.push_back(node);
}

// Succeeds without a change for an empty or equal alignment. A line without one takes the new one;
// a line with a different one keeps its own, reports a conflict and returns false.
bool QslLinTracker::SetAlignment(QSLEntityType alignment) {
    if (alignment == QSL_EMPTY || alignment == mAlignment)
        return true;
    if (mAlignment == QSL_EMPTY) {
        mAlignment = alignment;
        // An aligned line cannot turn, so it has no use for a pivot.
        mpPivot = nullptr;
        NoteStructureChange();
        return true;
    }
    mpModel->SetError(QSL_ALIGNMENT_CONFLICT);
    return false;
}

void QslLinTracker::ResetAlignment() {
    if (mAlignment == QSL_EMPTY)
        return;
    // The alignment goes only when no segment on the line asks for one any more; a line without
    // segments loses it too.
    if (std::none_of(mPrimitives.begin(), mPrimitives.end(),
                     [](QslPrimitive* p) { return p->GetAlignment() != QSL_EMPTY; })) {
        mAlignment = QSL_EMPTY;
        NoteStructureChange();
    }
}

// Judges by the spread of the nodes and not by the line's own geometry. With a tolerance of 0.05,
// nodes at x = 10.00 and 10.02 count as vertical. The x spread is tested first, so nodes that all
// sit on one spot give vertical.
QSLEntityType QslLinTracker::FindAlignment(double tolerance) {
    if (mNodes.size() < 2)
        return QSL_EMPTY;
    auto [minX, maxX] = std::minmax_element(mNodes.begin(), mNodes.end(),
                                            [](QslNode* a, QslNode* b) { return a->x() < b->x(); });
    if ((*maxX)->x() - (*minX)->x() < tolerance)
        return QSL_VERTICAL;
    auto [minY, maxY] = std::minmax_element(mNodes.begin(), mNodes.end(),
                                            [](QslNode* a, QslNode* b) { return a->y() < b->y(); });
    if ((*maxY)->y() - (*minY)->y() < tolerance)
        return QSL_HORIZONTAL;
    return QSL_EMPTY;
}

bool QslLinTracker::IsGeoAligned(QSLEntityType alignment) {
    if (alignment == QSL_VERTICAL)
        return GetLine().IsVertical();
    if (alignment == QSL_HORIZONTAL)
        return std::fabs(GetLine().ltan()) <= GeoDif();
    return false;
}

short QslLinTracker::GetNumOfUnknowns() {
    // A line in the plane has two unknowns, direction and offset; an alignment settles the
    // direction.
    return mAlignment == QSL_EMPTY ? 2 : 1;
}

void QslLinTracker::RemoveParallel(QslParallel* parallel) {
    auto found = std::find(mParallels.begin(), mParallels.end(), parallel);
    // Takes out one entry only, so a parallel listed twice stays listed once.
    if (found != mParallels.end())
        mParallels.erase(found);
}

// A chain of parallel dimensions links the two lines; a dimension is walked once per chain.
bool QslLinTracker::IsParallelConstrained(QslLinTracker* other) {
    if (mParallels.empty() || other->mParallels.empty())
        return false;
    for (QslParallel* parallel : QslListCopy<QslParallel>(mParallels)) {
        if (parallel->IsChecked())
            continue;
        // Marks the parallel as part of the current path, so a ring of parallel lines does not
        // send the search round for ever.
        parallel->SetChecked(true);
        bool found = std::find(other->mParallels.begin(), other->mParallels.end(), parallel) !=
                     other->mParallels.end();
        if (!found) {
            auto* next = static_cast<QslLinTracker*>(parallel->GetOtherTracker(this));
            // A line with a single parallel is a dead end, because that one is the link just
            // followed.
            if (next != nullptr && next->GetNumOfParallels() > 1)
                found = next->IsParallelConstrained(other);
        }
        // Cleared before the result is looked at, since a mark left behind would hide this
        // parallel from later searches.
        parallel->SetChecked(false);
        if (found)
            return true;
    }
    return false;
}

bool QslLinTracker::IsGeoParallel(QslLinTracker* other, angle tolerance) {
    if (other == nullptr)
        return false;
    // Two aligned lines are compared by alignment alone, and the tolerance plays no part.
    if (mAlignment != QSL_EMPTY && other->mAlignment != QSL_EMPTY)
        return mAlignment == other->mAlignment;
    // A negative tolerance asks for the library's default.
    if (tolerance.value < 0)
        tolerance = angle(GeoDif());
    const angle between(GetLine(), other->GetGeometry());
    return between.value > -tolerance.value && between.value < tolerance.value;
}

bool QslLinTracker::IsGeoColinear(QslTracker* other, double distance, angle tolerance) {
    auto* lin = dynamic_cast<QslLinTracker*>(other);
    // Lines tied together by parallels are refused even when they coincide at present. The cheap
    // type test has to come first, as the other two use the cast result.
    if (lin == nullptr || IsParallelConstrained(lin) || !IsGeoParallel(lin, tolerance))
        return false;
    if (distance < 0)
        distance = GeoSnap();
    if (std::fabs(GetLine().laxe() - lin->GetLine().laxe()) < distance)
        return true;
    // Parallel lines that share a node are one and the same line, even when the distance test
    // above has failed.
    return GetCommonNode(other) != nullptr;
}

// The angle dimensions are told by their type, which only they report, without a cast that
// searches the class tree of every dimaint.
template <typename Visit> bool QslLinTracker::AnyAngle(Visit visit) const {
    // The visitor is called for angles only, and the search ends at the first one for which it
    // returns true.
    for (QslPrimitive* primitive : mPrimitives) {
        for (int i = 0; i < primitive->GetNumOfDimaints(); ++i) {
            QslDimaint* dimaint = primitive->GetDimaint(i);
            if (dimaint->GetType() == QSL_ANGLE && visit(static_cast<QslAngular*>(dimaint)))
                return true;
        }
    }
    return false;
}

namespace {

// A pivoted line does not count, because its direction can still change.
bool IsHeldLine(const QslTracker* tracker) {
    return tracker->GetStatus() == QSL_FIXED || tracker->GetStatus() == QSL_DIRECTION_FIXED;
}

} // namespace

bool QslLinTracker::IsParallel(QslTracker* other, bool geometric) {
    if (mAlignment != QSL_EMPTY && other->GetAlignment() == mAlignment)
        return true;
    if (other == this)
        return true;
    if (other->GetType() != QSL_LINEAR_TRACKER)
        return false;
    auto* lin = static_cast<QslLinTracker*>(other);
    if (IsParallelConstrained(lin))
        return true;
    // Two lines that meet in a node are not parallel, and angles say something lasting only about
    // lines whose direction is held.
    if (!IsHeldLine(this) || !IsHeldLine(other) || GetCommonNode(other) != nullptr)
        return false;
    // The negative angle selects the default tolerance of IsGeoParallel.
    if (geometric)
        return IsGeoParallel(lin, angle(-1.0));
    // Held lines are parallel by a zero angle between them, or by congruent angles that both
    // make with a third line.
    return AnyAngle([&](QslAngular* a) {
        QslTracker* third = a->GetOtherTracker(this);
        if (third == other && GeoEQ(a->GetValue(nullptr), 0))
            return true;
        // If this line stands at 30 degrees to a third line and the other line has a congruent
        // angle to that same third line, the two are parallel.
        return lin->AnyAngle(
            [&](QslAngular* b) { return b->GetOtherTracker(other) == third && a->IsCongruent(b); });
    });
}

bool QslLinTracker::IsPerpendicular(QslTracker* other) {
    // Only two alignments are in use, so two aligned lines are perpendicular exactly when their
    // alignments differ.
    if (mAlignment != QSL_EMPTY && other->GetAlignment() != QSL_EMPTY)
        return mAlignment != other->GetAlignment();
    if (!IsHeldLine(this) || !IsHeldLine(other))
        return false;
    bool perpendicular = false;
    AnyAngle([&](QslAngular* a) {
        if (a->GetOtherTracker(this) != other)
            return false;
        // The first angle between the two lines decides. One of 60 degrees ends the search as
        // well, with the result false.
        perpendicular = GeoEQ(a->GetValue(nullptr), 90);
        return true;
    });
    return perpendicular;
}

QslPrimitive* QslLinTracker::GetPrimitive(QslNode* a, QslNode* b) {
    auto found = std::find_if(mPrimitives.begin(), mPrimitives.end(), [a, b](QslPrimitive* p) {
        // The nodes match in either order, so the direction in which a segment was drawn does not
        // matter.
        return (p->GetStart() == a && p->GetEnd() == b) || (p->GetStart() == b && p->GetEnd() == a);
    });
    return found == mPrimitives.end() ? nullptr : *found;
}

bool QslLinTracker::GetNorthEast(QslNode* node) {
    // Relies on SetupVirtualRays having sorted the list by the same serial order.
    return std::binary_search(mNorthEast.begin(), mNorthEast.end(), node, QslSerialOrder());
}

void QslLinTracker::SetPosition(double x, double y) {
    // Moves the line through the point without turning it.
    GetLine() = g_point(x, y);
}

void QslLinTracker::Update() {
    if (!mNodes.empty())
        GetLine() = mNodes.front()->GetPoint();
}

void QslLinTracker::UnCollapse(g_point& point, bool back) {
    // With a linear play of 0.01 the point is moved by 0.1, or by -0.1 when back is set.
    const double step = 10 * mpModel->LinearPlay();
    point = g_point(GetLine(), point, back ? -step : step);
}

// Tells whether holding this node would use up the line's last freedom. An aligned free line needs
// just one node for that, a pivoted line a second node other than its pivot.
bool QslLinTracker::WillBeUnmovable(QslNode* node) {
    switch (mStatus) {
    case QSL_FREE:
        return mAlignment != QSL_EMPTY;
    case QSL_PIVOTED:
        return node != mpPivot;
    case QSL_FIXED:
        return true;
    default:
        return false;
    }
}

void QslLinTracker::UpdateStatus(QSLStatusType status, QslNode* node, bool directionOnly) {
    // Every status other than fixed is taken as a release: the clamp with the same node and the
    // same kind is withdrawn.
    if (status != QSL_FIXED) {
        Release(PopClamp([node, directionOnly](const QslClamp& clamp) {
            return clamp.Node() == node && clamp.DirectionOnly() == directionOnly;
        }));
        return;
    }
    // Recorded before the status changes and also when it does not change, because a later release
    // works out the status from the clamps that remain.
    AddClamp(QslClamp(node, directionOnly));
    switch (mStatus) {
    case QSL_PIVOTED:
        // A second node fixes the line, while a further clamp through the pivot itself leaves it
        // turning.
        if (node != mpPivot)
            mStatus = QSL_FIXED;
        break;
    case QSL_FREE:
        // The direction of an aligned line is known already, so one node fixes it and a clamp on
        // the direction adds nothing.
        if (mAlignment != QSL_EMPTY) {
            if (!directionOnly)
                mStatus = QSL_FIXED;
        } else if (directionOnly) {
            mStatus = QSL_DIRECTION_FIXED;
        } else {
            mStatus = QSL_PIVOTED;
            mpPivot = node;
        }
        break;
    case QSL_DIRECTION_FIXED:
        if (!directionOnly && mAlignment == QSL_EMPTY)
            mStatus = QSL_FIXED;
        break;
    default:
        break;
    }
}

void QslLinTracker::UpdateStatus(QSLStatusType status, QslDimension* dimension,
                                 bool directionOnly) {
    if (status != QSL_FIXED) {
        Release(PopClamp(
            [dimension](const QslClamp& clamp) { return clamp.Dimension() == dimension; }));
        return;
    }
    AddClamp(QslClamp(dimension, directionOnly));
    // A pivoted line has one freedom left, its direction, and a dimension of either kind takes it.
    if (mStatus == QSL_PIVOTED)
        mStatus = QSL_FIXED;
    else if (mStatus == QSL_FREE || mStatus == QSL_DIRECTION_FIXED)
        mStatus = directionOnly ? QSL_DIRECTION_FIXED : QSL_FIXED;
}

void QslLinTracker::Release(bool popped) {
    // No clamp matched, so nothing was holding the line on this account and the status stands.
    if (!popped)
        return;
    if (!mClamps.empty()) {
        UpdateStatus();
        return;
    }
    mStatus = QSL_FREE;
    mpPivot = nullptr;
}

// Clamps through different nodes leave the status as it is: the line stays fixed.
void QslLinTracker::UpdateStatus() {
    QslNode* node = nullptr;
    bool dimension = false;
    bool directionOnly = true;
    for (const QslClamp& clamp : mClamps) {
        if (clamp.Node() != nullptr) {
            if (node != nullptr && clamp.Node() != node)
                return;
            node = clamp.Node();
        }
        dimension = dimension || clamp.Dimension() != nullptr;
        directionOnly = directionOnly && clamp.DirectionOnly();
    }
    if (directionOnly) {
        mStatus = QSL_DIRECTION_FIXED;
        // One node without a dimension still lets an unaligned line turn. Other mixtures keep the
        // present status.
        mpPivot = nullptr;
    } else if (mAlignment == QSL_EMPTY && node != nullptr && !dimension) {
        mStatus = QSL_PIVOTED;
        mpPivot = node;
    }
}

// Merges the other line into this one and deletes it, so after true the caller must not use the
// pointer again. Segments, colinears, parallels and nodes are handed over before the deletion.
bool QslLinTracker::Devour(QslTracker* other) {
    auto* lin = dynamic_cast<QslLinTracker*>(other);
    // The alignment is tested last because SetAlignment may change this line; a wrong type or the
    // line itself is turned away before that.
    if (lin == nullptr || lin == this || !SetAlignment(lin->mAlignment)) {
        mpModel->SetError(QSL_TRACKERS_NOT_MERGED);
        return false;
    }
    mpModel->RemoveTracker(other);
    // Runs downwards because each RemovePrimitive shortens the list being walked.
    for (std::size_t i = lin->mPrimitives.size(); i-- > 0;) {
        QslPrimitive* primitive = lin->mPrimitives[i];
        lin->RemovePrimitive(primitive);
        AddPrimitive(primitive);
    }
    for (QslColinear* colinear : lin->mColinears)
        AddColinear(colinear);
    for (QslParallel* parallel : lin->mParallels) {
        AddParallel(parallel);
        parallel->Update(nullptr, nullptr);
    }
    // Must be empty before the line is deleted, since its destructor deletes the parallels it
    // still lists and these now belong here.
    lin->mParallels.clear();
    for (QslNode* node : lin->mCoincidents) {
        if (node->AddTracker(this))
            AddNode(node);
    }
    lin->AttachNodes(this);
    // Dimensions that keep the merged line and are not refreshed from their entities follow:
    // the listed ones, and the unlisted ones on the nodes it handed over.
    auto follow = [lin, this](QslDimaint* dimaint) {
        if (auto* dimension = dynamic_cast<QslDimension*>(dimaint))
            dimension->ReplaceTracker(lin, this);
    };
    for (int i = 0; i < mpModel->GetNumOfDimensions(); ++i)
        follow(mpModel->GetDimension(i));
    for (QslNode* node : mNodes) {
        for (int i = 0; i < node->GetNumOfDimaints(); ++i)
            follow(node->GetDimaint(i));
    }
    // If either line was immovable, the merged one is too.
    if (mbMovable && !lin->mbMovable)
        mbMovable = false;
    delete lin;
    return true;
}

// A node placed by an applied solution: a line with one node or two free nodes simply passes
// through it; one that cannot be re-fitted at once keeps its slope (or turns about its pivot) and
// is left to the adjustments after the step.
bool QslLinTracker::Adjust(QslNode* node) {
    // A line that may not move accepts the node only where it already lies on it.
    if (!mbMovable || mStatus == QSL_FIXED)
        return QslLiesOn(node->GetPoint(), GetLine());
    if (mNodes.size() == 1) {
        GetLine() = node->GetPoint();
        return true;
    }
    if (QslLiesOn(node->GetPoint(), GetLine()))
        return true;
    if (mAlignment != QSL_EMPTY || mStatus == QSL_DIRECTION_FIXED || mNodes.size() > 2) {
        // Queued because more nodes, or a given direction, may need the other trackers to move as
        // well.
        mpModel->AddAdjustmentTracker(this);
        if (mStatus == QSL_PIVOTED)
            GetLine() = node->GetPoint() & mpPivot->GetPoint();
        else
            GetLine() = node->GetPoint();
        return true;
    }
    // One node was dealt with above and more than two were queued, so the line is laid through its
    // pair.
    GetLine() = mNodes[0]->GetPoint() & mNodes[1]->GetPoint();
    return true;
}

// Another node that cannot move along may become the pivot the line turns about, once.
bool QslLinTracker::IsAdjustable(QslNode* node) {
    // A line already in the shared set is being examined further up or is settled, so it may not
    // be counted on to move again.
    if (mStatus == QSL_FIXED || !mbMovable || QslNode::mFixedTrackers.count(this) != 0)
        return false;
    // Two nodes without a given direction can be joined by a line wherever they are.
    if (mNodes.size() == 2 && mAlignment == QSL_EMPTY && mStatus != QSL_DIRECTION_FIXED)
        return true;
    QslNode* pivot = mStatus == QSL_PIVOTED ? mpPivot : nullptr;
    // Entered in the set while the nodes are asked, so a node that asks this line in turn gets
    // false instead of recursing. It has to be erased again below on both outcomes.
    QslNode::AddFixedTracker(this);
    bool adjustable = true;
    for (QslNode* other : mNodes) {
        // A node that lies on this line alone can follow it anywhere and needs no question.
        if (other == node || other == pivot || other->GetNumOfTrackers() <= 1 ||
            other->IsAdjustable(this))
            continue;
        // On a free unaligned line the first stuck node becomes the pivot, and a second one ends
        // the search with false.
        if (mAlignment != QSL_EMPTY || pivot != nullptr || mStatus == QSL_DIRECTION_FIXED) {
            adjustable = false;
            break;
        }
        pivot = other;
    }
    QslNode::mFixedTrackers.erase(this);
    return adjustable;
}

bool QslLinTracker::Adjust() {
    // The line stays where it is and its nodes have to come to it; the first node that cannot
    // makes the result false.
    if (!mbMovable || QslNode::mFixedTrackers.count(this) != 0) {
        return std::all_of(mNodes.begin(), mNodes.end(), [this](QslNode* node) {
            return QslLiesOn(node->GetPoint(), GetLine()) || node->Adjust(this);
        });
    }
    if (mNodes.size() == 2 && mAlignment == QSL_EMPTY && mStatus != QSL_DIRECTION_FIXED)
        GetLine() = mNodes[0]->GetPoint() & mNodes[1]->GetPoint();
    else if (mNodes.size() == 1)
        GetLine() = mNodes[0]->GetPoint();
    else if (!Refit())
        return false;
    // The mark is left in the set on success, so that later adjustments take this line as settled
    // and move the nodes instead.
    QslNode::AddFixedTracker(this);
    return true;
}

// Walks the nodes keeping two on the line and at most one off it that the line may be turned
// to; nodes that cannot serve are asked to follow the line as it is. Without a node on the line
// the line keeps its slope through the one off it.
bool QslLinTracker::Refit() {
    QslNode* on1 = nullptr;
    QslNode* on2 = nullptr;
    QslNode* off = nullptr;
    for (QslNode* node : QslListCopy<QslNode>(mNodes)) {
        if (QslLiesOn(node->GetPoint(), GetLine())) {
            if (on1 == nullptr) {
                on1 = node;
            } else if (off == nullptr) {
                on2 = node;
            } else if (off->Adjust(this)) {
                // The node that was off has come onto the line, so there is no more need to turn
                // it.
                off = nullptr;
                on2 = node;
            } else {
                // The node off the line cannot come to it, so the line will turn about this node.
                // The earlier one loses its place and is asked to follow in the last pass.
                on1 = node;
            }
            continue;
        }
        const short trackers = node->GetNumOfTrackers();
        if (trackers == 1) {
            // Nothing else holds this node, so it is simply dropped onto the line.
            node->GetPoint() = GetLine();
            continue;
        }
        // A node with one other tracker can slide along that to the line, so it is asked to
        // follow. Only a node on three or more trackers is worth turning the line for, and only
        // while the line can turn and neither of the other places is taken.
        const bool follows = trackers == 2 || mAlignment != QSL_EMPTY ||
                             mStatus == QSL_DIRECTION_FIXED || off != nullptr || on2 != nullptr;
        if (!follows)
            off = node;
        else if (!node->Adjust(this))
            return false;
    }
    if (off == nullptr)
        return true;
    if (on1 != nullptr)
        GetLine() = on1->GetPoint() & off->GetPoint();
    else
        GetLine() = off->GetPoint();
    // The line has moved, so nodes that lay on it before may be off it now. The two it was laid
    // through are left out.
    return std::all_of(mNodes.begin(), mNodes.end(), [&](QslNode* node) {
        return node == on1 || node == off || node->Adjust(this);
    });
}

// The node n has just been placed: the line passes through it, turning about its pivot or a node
// that stays, and the fixed nodes on it are put back onto it.
bool QslLinTracker::Align(QslNode* node) {
    if (!mbMovable)
        return QslLiesOn(node->GetPoint(), GetLine());
    switch (mStatus) {
    case QSL_PIVOTED:
        // A node on top of its pivot gives no direction, so the line stays pivoted.
        if (GeoDistance(node->GetPoint(), mpPivot->GetPoint()) < GeoSnap())
            return true;
        GetLine() = node->GetPoint() & mpPivot->GetPoint();
        mStatus = QSL_FIXED;
        return true;
    case QSL_FREE:
        if (mAlignment == QSL_EMPTY) {
            // The first node placed on a free unaligned line takes away its offset and leaves it
            // able to turn about that node.
            mpPivot = node;
            mStatus = QSL_PIVOTED;
            GetLine() = node->GetPoint();
            return true;
        }
        // With the direction given by the alignment, one node settles the line.
        AlignThrough(node);
        mStatus = QSL_FIXED;
        return true;
    case QSL_FIXED:
    case QSL_DIRECTION_FIXED:
        return Refit(node);
    default:
        return false;
    }
}

// Called only for an aligned line, since each alignment other than vertical is laid horizontally.
void QslLinTracker::AlignThrough(QslNode* node) {
    if (mAlignment == QSL_VERTICAL)
        GetLine().SetVertical(node->x());
    else
        GetLine().SetHorizontal(node->y());
}

// Re-fits a held line through the node: about a node that stays (an immovable one, else the
// first other), trying the other nodes in turn as pivots when the fixed nodes cannot be put back,
// and last about the middle of the circles those nodes touch.
bool QslLinTracker::Refit(QslNode* node) {
    // The positions as they were on entry, so that a node moved by a failed attempt can serve as
    // pivot from its old place.
    std::vector<std::pair<QslNode*, g_point>> saved;
    QslNode* pivot = nullptr;
    bool pivotStays = false;
    for (QslNode* other : mNodes) {
        if (other == node)
            continue;
        saved.emplace_back(other, other->GetPoint());
        if (!other->IsMovable()) {
            // The line cannot be made to turn about two nodes that stay, and nothing has been
            // changed yet.
            if (pivotStays)
                return false;
            pivot = other;
            pivotStays = true;
        } else if (pivot == nullptr) {
            pivot = other;
        }
    }
    const line before = GetLine();
    if (mAlignment != QSL_EMPTY) {
        // An aligned line can be shifted but not turned, so a node that stays rules out the fit.
        if (pivotStays)
            return false;
        pivot = nullptr;
        AlignThrough(node);
    } else if (pivot != nullptr) {
        GetLine() = node->GetPoint() & pivot->GetPoint();
    } else {
        GetLine() = node->GetPoint();
    }
    QslSet<QslTracker*, QslSerialOrder> contacts;
    // Counting starts at 1 because the first saved node is the pivot of the first attempt. With
    // other nodes A, B and C the pivots are A, B and C, and after these comes the safe centre.
    for (std::size_t next = 1;; ++next) {
        const PassResult result = RealignFixedNodes(node, pivot, contacts);
        if (result == PassResult::Done)
            return true;
        if (result == PassResult::Failed && mAlignment == QSL_EMPTY && !pivotStays) {
            if (next < saved.size()) {
                pivot = saved[next].first;
                // An earlier attempt may have moved this node, so it goes back to its saved place
                // before the line is laid through it.
                pivot->GetPoint() = saved[next].second;
                GetLine() = node->GetPoint() & pivot->GetPoint();
                continue;
            }
            if (next == saved.size() && contacts.size() >= 2) {
                // Without a pivot a further failure is reported as abandoned, which makes this the
                // last attempt.
                pivot = nullptr;
                g_point centre = GetSafeCenter(contacts);
                GetLine() = node->GetPoint() & centre;
                continue;
            }
        }
        // The line gets back the geometry it had on entry.
        GetLine() = before;
        return false;
    }
}

// Asks each fixed node, apart from the placed one and the pivot, to come back onto the line. A
// failure with a pivot means another pivot may do better; without one the search is over.
QslLinTracker::PassResult
QslLinTracker::RealignFixedNodes(QslNode* node, QslNode* pivot,
                                 QslSet<QslTracker*, QslSerialOrder>& contacts) {
    for (QslNode* other : QslListCopy<QslNode>(mNodes)) {
        if (other == node || other == pivot || other->GetStatus() != QSL_FIXED)
            continue;
        const bool aligned = other->Align(this);
        QslTracker* crossing = other->GetIntersectionTracker();
        // Collected before the result is tested, so that the circle on which the attempt failed is
        // known to the safe centre as well.
        if (pivot != nullptr && crossing != nullptr && crossing->GetCenter() != nullptr)
            contacts.insert(crossing);
        if (!aligned)
            return pivot != nullptr ? PassResult::Failed : PassResult::Abandoned;
    }
    return PassResult::Done;
}

// Finds the middle of the gap between two circles on the line joining their centres. Centres at
// (0, 0) and (10, 0) with radii 2 and 3 give the rim points (2, 0) and (7, 0), and so (4.5, 0).
g_point QslLinTracker::GetMidPoint(circle& first, circle& second) {
    g_point a = first.center();
    g_point b = second.center();
    angle towards(a, b);
    angle back = towards - 180.0;
    a.move(first.rad(), towards);
    b.move(second.rad(), back);
    return g_point(a, b);
}

// Each contact must be a circular tracker, because its geometry is cast without a check. Two
// circles give the middle of their gap, three give a point from the middles of the three gaps, and
// other counts one from the centres.
g_point QslLinTracker::GetSafeCenter(QslSet<QslTracker*, QslSerialOrder>& contacts) {
    std::vector<circle*> circles;
    for (QslTracker* contact : contacts)
        circles.push_back(static_cast<circle*>(&contact->GetGeometry()));
    if (circles.size() == 2)
        return GetMidPoint(*circles[0], *circles[1]);
    polygon outline;
    if (circles.size() == 3) {
        // The plus operator adds the point to the outline itself, which is why its result is not
        // used.
        outline + GetMidPoint(*circles[0], *circles[1]);
        outline + GetMidPoint(*circles[0], *circles[2]);
        outline + GetMidPoint(*circles[1], *circles[2]);
    } else {
        for (circle* ring : circles)
            outline + ring->center();
    }
    return g_point(outline);
}

// Which side of the ray's origin each node must keep: the reference's side gets the flag, the
// other side its negation; distances are taken along y for a vertical line, else along x.
void QslLinTracker::SetupVirtualRays(QslNode* origin, QslNode* reference, bool flag) {
    mpRay = origin;
    mNorthEast.clear();
    const bool vertical = GetLine().IsVertical();
    auto along = [&](QslNode* node) {
        return (vertical ? node->y() : node->x()) - (vertical ? origin->y() : origin->x());
    };
    const double d = along(reference);
    const double snap = GeoSnap();
    for (QslNode* node : mNodes) {
        if (node == origin)
            continue;
        const double c = along(node);
        // With the origin at x = 5 and the reference at x = 8, a node at x = 2 is on the other
        // side: it is listed when flag is false and left out when it is true. A node near the
        // origin matches only a reference that is near it too.
        const bool sameSide =
            (d > 0 && c > 0) || (d < 0 && c < 0) || (std::fabs(d) < snap && std::fabs(c) < snap);
        if (sameSide == flag)
            mNorthEast.push_back(node);
    }
    // GetNorthEast looks nodes up by binary search and needs this order.
    std::sort(mNorthEast.begin(), mNorthEast.end(), QslSerialOrder());
}

// A point on the wrong side of the ray's origin is reflected through it and put back on the
// line at its distance from the origin.
g_point QslLinTracker::GetPointOnRay(QslNode* node, g_point* from) {
    // Without a ray there is no side to keep, and the base class places the point.
    if (mpRay == nullptr)
        return QslTracker::GetPointOnRay(node, from);
    g_point point = from != nullptr ? *from : node->GetPoint();
    g_point origin = mpRay->GetPoint();
    // Measured before both points are dropped onto the line, as this is the distance the reflected
    // point has to keep.
    const double distance = GeoDistance(origin, point);
    // Assigning a line to a point drops the point onto that line.
    point = GetLine();
    origin = GetLine();
    const double dy = point.y() - origin.y();
    const double snap = GeoSnap();
    const bool northEast = GetNorthEast(node);
    if (!((northEast && dy < -snap) || (!northEast && dy > snap)))
        return point;
    // With the origin at (5, 5) a point at (6, 2) is reflected to (4, 8).
    point = g_point(2 * origin.x() - point.x(), 2 * origin.y() - point.y());
    if (std::fabs(point.x() - origin.x()) < snap)
        return g_point((GetLine() & origin) & point & distance);
    return g_point((origin & point) & distance);
}

bool QslLinTracker::GetSafeRegion(g_point& a, g_point& b) {
    QslSet<QslTracker*, QslSerialOrder> contacts;
    if (GetCirContacts(contacts) == 0)
        return false;
    return GetSafeRegion(contacts, a, b);
}

// Narrows the stretch of the normal through the first circle's centre over which the line may
// cross it, circle by circle; false when two circles' bands across the line do not overlap.
bool QslLinTracker::GetSafeRegion(QslSet<QslTracker*, QslSerialOrder>& contacts, g_point& a,
                                  g_point& b) {
    auto it = contacts.begin();
    if (it == contacts.end())
        return false;
    auto& first = static_cast<circle&>((*it)->GetGeometry());
    g_point centre = first.center();
    angle square(90.0);
    // Passes through the first circle's centre at a right angle to the line, so positions along it
    // tell how far the line may shift.
    line normal((GetLine() & centre) & square);
    angle up(normal);
    angle down = up - 180.0;
    // The stretch begins as the first circle's full diameter along the normal, with a at the upper
    // end and b at the lower.
    a = centre;
    b = centre;
    a.move(first.rad(), up);
    b.move(first.rad(), down);
    for (++it; it != contacts.end(); ++it) {
        auto& ring = static_cast<circle&>((*it)->GetGeometry());
        g_point foot = ring.center();
        // The next centre is dropped onto the normal, so that its band can be compared with the
        // stretch.
        foot = normal;
        g_point pa = foot;
        g_point pb = foot;
        pa.move(ring.rad(), up);
        pb.move(ring.rad(), down);
        segment span(a, b);
        // Positions run from 0 at a to 1 at b. For a stretch from 10 down to -10 and a band from
        // 17 down to 7, t is -0.35 and u is 0.15, so b moves to 7 and the stretch from 10 to 7
        // remains. A band that covers the whole stretch changes nothing.
        const double t = pa.position(span);
        const double u = pb.position(span);
        if (t > 0 && t < 1) {
            if (u < 0) {
                b = pa;
            } else if (u > 1) {
                a = pa;
            } else {
                a = pa;
                b = pb;
            }
        } else if (u > 0 && u < 1) {
            (t < 0 ? b : a) = pb;
        } else if ((t < 0 && u < 0) || (t > 1 && u > 1)) {
            return false;
        }
    }
    return true;
}

// With circles touching the line: a point of the first circle on a vertical at d from p (the
// one whose distance to the second circle's centre is closest to d), else their safe centre.
// Without: the point of the line at d from p nearest a node, else the node farthest from p.
g_point QslLinTracker::GetPivot(g_point& from, double distance) {
    QslSet<QslTracker*, QslSerialOrder> contacts;
    if (GetCirContacts(contacts) > 0) {
        auto& first = static_cast<circle&>((*contacts.begin())->GetGeometry());
        // The vertical on the right is tried first, and the left one only if the circle does not
        // reach it.
        for (double x : {from.x() + distance, from.x() - distance}) {
            line vertical;
            vertical.SetVertical(x);
            geolist_ref crossings = first % vertical;
            if (crossings.count() == 0)
                continue;
            g_point p0(crossings[0]);
            // With one crossing, or without a second circle to compare by, there is nothing to
            // choose between.
            if (crossings.count() != 2 || contacts.size() < 2)
                return p0;
            g_point p1(crossings[1]);
            g_point other =
                static_cast<circle&>((*std::next(contacts.begin()))->GetGeometry()).center();
            const double d0 = std::fabs(GeoDistance(p0, other) - distance);
            const double d1 = std::fabs(GeoDistance(p1, other) - distance);
            return d0 < d1 ? p0 : p1;
        }
        return GetSafeCenter(contacts);
    }
    circle around(from, distance);
    geolist_ref crossings = around % GetLine();
    if (crossings.count() == 2) {
        g_point p0(crossings[0]);
        g_point p1(crossings[1]);
        g_point best = p0;
        // A negative value means that no node has been compared yet, so the first one is taken
        // whatever its distance.
        double nearest = -1;
        for (QslNode* node : mNodes) {
            const double d0 = GeoDistance(p0, node->GetPoint());
            const double d1 = GeoDistance(p1, node->GetPoint());
            const double d = std::min(d0, d1);
            if (nearest < 0 || d < nearest) {
                nearest = d;
                best = d0 < d1 ? p0 : p1;
            }
        }
        return best;
    }
    if (crossings.count() == 1)
        return g_point(crossings[0]);
    // The line is out of reach of the circle. A node exactly at the starting point is not chosen,
    // since its distance does not exceed zero.
    g_point farthest;
    double reach = 0;
    for (QslNode* node : mNodes) {
        const double d = GeoDistance(from, node->GetPoint());
        if (d > reach) {
            reach = d;
            farthest = node->GetPoint();
        }
    }
    return farthest;
}

// The circle a node on this line is the centre of, when it lies on nothing else and may move
// with its circle; an immovable centre holds the line like any node that stays.
QslTracker* QslLinTracker::CircleCentredAt(QslNode* node) const {
    // Two trackers means this line and one other, which is then tested for having the node as its
    // centre.
    if (node->GetNumOfTrackers() != 2 || !node->IsMovable())
        return nullptr;
    QslTracker* other = node->GetOtherTracker(const_cast<QslLinTracker*>(this));
    return other != nullptr && other->GetCenter() == node ? other : nullptr;
}

// A dimension moves the DF's node along its guide and this line must follow: every other node
// is re-placed on a tracker of its own, or the line turns about one that stays (kind 1).
QslTrackerSolution* QslLinTracker::Solve(QslDimension* dimension, QslDF* df, bool translate) {
    QslNode* moved = df->mpNode;
    QslTracker* guide = df->mpGuide;
    QslNode* other = dimension->GetOtherNode(moved);
    const bool own = dimension->GetTracker(nullptr) == this;
    // A node on this line alone has no second tracker that could tell where it should go.
    if (own && moved->GetNumOfTrackers() < 2)
        return nullptr;
    // Held by a smart pointer so that the early null returns free the plan. A pivoted line can
    // only turn, so it starts as kind 1.
    auto solution = std::make_unique<QslTrackerSolution>(static_cast<short>(mNodes.size() - 1),
                                                         moved, mStatus == QSL_PIVOTED ? 1 : 0);
    // Set before the nodes are asked, since they look for a tracker of their own besides this line
    // and the guide.
    QslNode::SetFixedTrackers(this, guide, nullptr);
    if (mStatus != QSL_PIVOTED)
        mpPivot = nullptr;
    for (QslNode* node : mNodes) {
        if (mStatus == QSL_PIVOTED && node == mpPivot) {
            solution->AddTracker(nullptr);
        } else if (QslTracker* circle = CircleCentredAt(node)) {
            solution->AddTracker(circle);
        } else if (node->GetNumOfTrackers() < 2) {
            // A locked node on this line alone cannot be carried along by a shift or a turn.
            if ((translate || solution->mKind == 1) && node->GetLock(this) != 0)
                return nullptr;
            solution->AddTracker(nullptr);
        } else {
            QslTracker* follow = nullptr;
            if (node->IsMovable()) {
                QslTracker::SetFixedNodes(moved, other);
                follow = node->Solve(this, guide, moved, other, own);
            }
            if (follow != nullptr) {
                solution->AddTracker(follow);
                continue;
            }
            // One node that cannot follow may become the pivot of a free unaligned line. A second
            // one finds kind 1 already set and ends the plan.
            if (mAlignment != QSL_EMPTY || mStatus != QSL_FREE || solution->mKind == 1 ||
                node == moved)
                return nullptr;
            solution->mKind = 1;
            mpPivot = node;
            solution->AddTracker(nullptr);
        }
    }
    if (!translate && own) {
        QslTracker* subject = GetSubject(other, solution.get());
        // When the subject is a circle, or a line parallel to the guide, the plan is treated as a
        // translation even if the caller did not ask for one.
        translate = subject != nullptr && (subject->GetType() == QSL_CIRCULAR_TRACKER ||
                                           (guide != nullptr && guide->IsParallel(subject, true)));
    }
    if (!translate || solution->mKind == 1 || mAlignment != QSL_EMPTY || mStatus != QSL_FREE)
        return solution.release();
    if (!own) {
        solution->mKind = 1;
        // The first node other than the moved one becomes the pivot; the moved node itself is
        // taken only when the line has no other.
        mpPivot = mNodes.front() != moved || mNodes.size() < 2 ? mNodes.front() : mNodes[1];
    } else if (dimension->GetValue(nullptr) > 0) {
        // A dimension of this line with a positive value turns it about the dimension's other
        // node. With a zero value the plan stays a shift.
        mpPivot = other;
        solution->mKind = 1;
    }
    return solution.release();
}

// Turns the line about the pivot (or a node that stays, which then becomes pivot and subject).
QslTrackerSolution* QslLinTracker::Solve(QslNode* pivot, QslTracker* tracker, QslNode* node) {
    // A line whose direction is settled cannot turn.
    if (mStatus == QSL_FIXED || mStatus == QSL_DIRECTION_FIXED)
        return nullptr;
    auto solution =
        std::make_unique<QslTrackerSolution>(static_cast<short>(mNodes.size()), nullptr, 1);
    QslNode::SetFixedTrackers(this, tracker, nullptr);
    for (QslNode* other : mNodes) {
        if (other == pivot) {
            solution->AddTracker(nullptr);
            continue;
        }
        // While no pivot is known, an immovable node skips these attempts and becomes the pivot
        // below.
        if (pivot != nullptr || other->IsMovable()) {
            if (QslTracker* circle = CircleCentredAt(other)) {
                solution->AddTracker(circle);
                continue;
            }
            if (other->GetNumOfTrackers() < 2) {
                if (other->GetLock(this) != 0)
                    return nullptr;
                solution->AddTracker(nullptr);
                continue;
            }
            QslTracker* follow =
                other->IsMovable() ? other->Solve(this, tracker, node, nullptr, false) : nullptr;
            if (follow != nullptr) {
                solution->AddTracker(follow);
                continue;
            }
            // The line can turn about one node only, so a second one that cannot follow ends the
            // plan.
            if (pivot != nullptr)
                return nullptr;
        }
        pivot = other;
        solution->mpSubject = other;
        solution->AddTracker(nullptr);
    }
    return solution.release();
}

// Shifts the line: every node but the given one and the pivot is re-placed on a tracker of its
// own; with allowPivot a node that stays turns it into a turn about that node instead.
QslTrackerSolution* QslLinTracker::Solve(QslTracker* tracker, QslNode* node, bool allowPivot) {
    // A given node or an existing pivot makes the plan a turn from the start, so no further pivot
    // can be picked in the loop.
    auto solution =
        std::make_unique<QslTrackerSolution>(static_cast<short>(mNodes.size()), nullptr,
                                             node != nullptr || mStatus == QSL_PIVOTED ? 1 : 0);
    QslNode::SetFixedTrackers(this, tracker, nullptr);
    if (mStatus != QSL_PIVOTED)
        mpPivot = nullptr;
    for (QslNode* other : mNodes) {
        if (other == node || other == mpPivot) {
            solution->AddTracker(nullptr);
        } else if (QslTracker* circle = CircleCentredAt(other)) {
            solution->AddTracker(circle);
        } else if (other->GetNumOfTrackers() < 2) {
            solution->AddTracker(nullptr);
        } else if (QslTracker* follow =
                       other->IsMovable() ? other->Solve(this, nullptr) : nullptr) {
            solution->AddTracker(follow);
        } else {
            // Needs the caller's consent, a plan that is still a shift and a line free to turn; a
            // second node that stays therefore fails here.
            if (!allowPivot || solution->mKind != 0 || mAlignment != QSL_EMPTY ||
                mStatus != QSL_FREE)
                return nullptr;
            solution->mKind = 1;
            mpPivot = other;
            solution->AddTracker(nullptr);
        }
    }
    // Set after the loop, so that the old pivot of a pivoted line is still recognised while the
    // nodes are walked.
    if (node != nullptr)
        mpPivot = node;
    return solution.release();
}
