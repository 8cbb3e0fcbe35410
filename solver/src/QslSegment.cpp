/*
 * Implements a segment between two nodes, whose geometry is derived from the node positions and
 * whose line is carried by a tracker. Create lists the segment in the model, gives it a tracker
 * and then enters it in its nodes; the destructor undoes the node entries and drops dependants.
 * Segments that meet at a node can also share an implicit colinear constraint, to which both hold
 * a pointer in the slot for that node.
 */
#include "qsl/QslSegment.h"

#include <utility>

#include "geo/distance.h"
#include "qsl/QslColinear.h"
#include "qsl/QslLinTracker.h"
#include "qsl/QslModel.h"
#include "qsl/QslNode.h"
#include "qsl/QslTracker.h"

QslSegment::~QslSegment() {
    // Create enters the segment in its nodes only after the tracker step, so one that was refused
    // earlier has no node entries to undo.
    if (mpTracker == nullptr)
        return;
    RemoveImplicitColinear();
    KillDependants();
    mpStart->RemovePrimitive(this);
    mpEnd->RemovePrimitive(this);
}

geobject& QslSegment::GetGeometry() {
    // The segment is refreshed from the nodes on each call, and the returned reference is to this
    // one member, so a later call changes what an earlier caller holds.
    mSegment.move(mpStart->GetPoint(), mpEnd->GetPoint());
    return mSegment;
}

bool QslSegment::IsMovable() const {
    return mbMovable && (mpStart->IsMovable() || mpEnd->IsMovable());
}

void QslSegment::SetTracker(QslTracker* tracker) {
    MoveTo(tracker, mpStart, mpEnd);
}

void QslSegment::DetachTracker() {
    // The member is cleared before the nodes are unregistered, so the segment no longer points to
    // the old tracker while the lists change.
    QslTracker* old = std::exchange(mpTracker, nullptr);
    Unregister(mpStart, old);
    Unregister(mpEnd, old);
}

g_point QslSegment::GetGeoCenter() {
    if (mpStart == nullptr)
        return g_point();
    return g_point(mpStart->GetPoint(), mpEnd->GetPoint());
}

// The order of the nodes counts: A-B is not the same as B-A.
bool QslSegment::SameAs(QslPrimitive* other) const {
    return other != nullptr && other->GetStart() == mpStart && other->GetEnd() == mpEnd;
}

QslOrientation QslSegment::FindOrientation() {
    if (mpStart == nullptr)
        return mOrientation;
    return QslOrientation(mpStart->GetPoint(), mpEnd->GetPoint());
}

bool QslSegment::IsCollapsed() {
    const double length = GeoDistance(mpStart->GetPoint(), mpEnd->GetPoint());
    // A segment shorter than the model's play has collapsed, unless a dimension between its nodes
    // accounts for the small length.
    return length < mpModel->LinearPlay() &&
           mpModel->GetDimension(mpStart, mpEnd, false) == nullptr;
}

unsigned long QslSegment::Create(QslModel* model, QslNode* start, QslNode* end,
                                 QslTracker* tracker) {
    if (start == end)
        return 0;
    mpStart = start;
    mpEnd = end;
    // Listing comes first because it sets mpModel, which CreateTracker passes to the new tracker.
    const unsigned long handle = ListIn(model);
    if (handle == 0)
        return 0;
    if (tracker != nullptr) {
        tracker->AddPrimitive(this);
        mAlignment = tracker->GetAlignment();
    } else {
        CreateTracker();
    }
    start->AddPrimitive(this);
    end->AddPrimitive(this);
    SetOrientation();
    return handle;
}

angle QslSegment::GetAngle() {
    angle direction;
    // The assignment is itself the test: if the segment yields no usable direction, the stored
    // orientation supplies the angle.
    if (!(direction = static_cast<segment&>(GetGeometry())))
        return GetOrientation().GetAngle();
    if (!IsReversed())
        return direction;
    angle halfTurn(180.0);
    return direction - halfTurn;
}

void QslSegment::Reverse() {
    std::swap(mpStart, mpEnd);
    SetOrientation();
}

QslTracker* QslSegment::CreateTracker() {
    return new QslLinTracker(mpModel, this);
}

// An alignment can be set only from QSL_EMPTY, so going from vertical to horizontal needs a reset
// to QSL_EMPTY first and is otherwise refused as a conflict. Asking for the current alignment is
// refused too, with its own error. When the tracker itself declines, no error is set here.
bool QslSegment::SetAlignment(QSLEntityType alignment) {
    QSLErrorType refusal = QSL_ALIGNMENT_CONFLICT;
    if (mAlignment == QSL_EMPTY && (alignment == QSL_VERTICAL || alignment == QSL_HORIZONTAL)) {
        auto* tracker = dynamic_cast<QslLinTracker*>(mpTracker);
        if (tracker != nullptr) {
            if (!tracker->SetAlignment(alignment))
                return false;
            mAlignment = alignment;
            return true;
        }
        refusal = QSL_CREATION_REFUSED;
    } else if (alignment == mAlignment) {
        refusal = QSL_DIMENSION_NOT_ADDED;
    } else if (alignment == QSL_EMPTY) {
        mAlignment = QSL_EMPTY;
        mpTracker->ResetAlignment();
        return true;
    }
    if (mpModel != nullptr)
        mpModel->SetError(refusal);
    return false;
}

void QslSegment::SetImplicitColinear() {
    for (auto [node, slot] :
         {std::pair{mpStart, &mpStartColinear}, std::pair{mpEnd, &mpEndColinear}}) {
        auto* partner = dynamic_cast<QslSegment*>(node->GetImplicitColinear(this));
        if (partner == nullptr || *slot != nullptr)
            continue;
        auto* colinear = new QslColinear;
        // The partner must accept the constraint in its own slot before this segment stores it. If
        // Create fails or the partner's slot is taken, the constraint is deleted and this slot
        // stays null.
        if (colinear->Create(mpModel, this, partner) != 0 &&
            partner->SetImplicitColinear(node, colinear)) {
            *slot = colinear;
            continue;
        }
        delete colinear;
    }
}

bool QslSegment::SetImplicitColinear(QslNode* node, QslColinear* colinear) {
    QslColinear** slot = node == mpStart && mpStartColinear == nullptr ? &mpStartColinear
                         : node == mpEnd && mpEndColinear == nullptr   ? &mpEndColinear
                                                                       : nullptr;
    if (slot == nullptr)
        return false;
    *slot = colinear;
    return true;
}

// The constraint's destructor clears the slots of both segments.
void QslSegment::RemoveImplicitColinear() {
    // The loop holds the addresses of the slots, so it sees when the first delete has changed the
    // second slot. Deleting a null slot does nothing.
    for (QslColinear** slot : {&mpStartColinear, &mpEndColinear})
        delete *slot;
}

void QslSegment::ForgetImplicitColinear(QslColinear* colinear) {
    for (QslColinear** slot : {&mpStartColinear, &mpEndColinear}) {
        if (*slot == colinear)
            *slot = nullptr;
    }
}
