/*
 * Makes two primitives of the same type share one tracker, which is what being colinear means
 * here. Create and Update merge the trackers through Attach, and each primitive counts the
 * colinear constraints that hold it. Detach uses those counts to decide whether one primitive can
 * simply leave or the whole shared tracker must be split and joined again.
 */
#include "qsl/QslColinear.h"

#include <vector>

#include "qsl/QslModel.h"
#include "qsl/QslNodeCoincident.h"
#include "qsl/QslPrimitive.h"
#include "qsl/QslSegment.h"
#include "qsl/QslTracker.h"

// An implicit colinear of two aligned segments may go first, through the model's teardown or a
// removal by its handle: neither segment may keep it.
QslColinear::~QslColinear() {
    for (QslPrimitive* primitive : {mpPrimitive1, mpPrimitive2}) {
        if (auto* segment = dynamic_cast<QslSegment*>(primitive))
            segment->ForgetImplicitColinear(this);
    }
    // Only primitives that still share a tracker have anything to separate.
    if (mpPrimitive1 != nullptr && mpPrimitive2 != nullptr &&
        mpPrimitive1->GetTracker() == mpPrimitive2->GetTracker())
        Detach();
}

unsigned long QslColinear::Create(QslModel* model, QslPrimitive* first, QslPrimitive* second) {
    if (first == second || first->GetType() != second->GetType() ||
        first->GetType() == QSL_CIRCLE) {
        model->SetError(QSL_CREATION_REFUSED);
        return 0;
    }
    mpPrimitive1 = first;
    mpPrimitive2 = second;
    // The centres are read before Attach, because afterwards both primitives are on one tracker
    // and the two centres can no longer be told apart.
    QslNode* centre1 = first->GetTracker()->GetCenter();
    QslNode* centre2 = second->GetTracker()->GetCenter();
    if (!Attach()) {
        model->SetError(QSL_CREATION_REFUSED);
        return 0;
    }
    first->IncreaseColinearityCount();
    second->IncreaseColinearityCount();
    first->GetTracker()->AddColinear(this);
    // Different centres are joined by a node coincidence owned by this constraint. If that is
    // refused, the object is deleted and the constraint is still created.
    if (centre1 != centre2) {
        auto* centres = new QslNodeCoincident;
        if (centres->Create(model, centre1, centre2) != 0) {
            centres->SetOwner(this);
            mpImplementationDim = centres;
        } else {
            delete centres;
        }
    }
    return QslConstraint::Create(model, first, second, nullptr, true);
}

bool QslColinear::Attach() {
    QslTracker* first = mpPrimitive1->GetTracker();
    QslTracker* second = mpPrimitive2->GetTracker();
    if (first == second)
        return true;
    // The tracker with more primitives takes over the other, so fewer have to move. With 3 and 1
    // the first devours the second; with 2 and 2 the second devours the first.
    if (second->GetNumOfPrimitives() < first->GetNumOfPrimitives())
        return first->Devour(second);
    return second->Devour(first);
}

bool QslColinear::IsImplemented() const {
    return mpPrimitive1 != nullptr && mpPrimitive1->GetTracker() == mpPrimitive2->GetTracker();
}

void QslColinear::Update(QslEntity* oldEntity, QslEntity* newEntity) {
    auto* primitive = dynamic_cast<QslPrimitive*>(newEntity);
    QslPrimitive** slot = oldEntity == mpPrimitive1   ? &mpPrimitive1
                          : oldEntity == mpPrimitive2 ? &mpPrimitive2
                                                      : nullptr;
    if (slot == nullptr || primitive == nullptr)
        return;
    (*slot)->DecreaseColinearityCount();
    (*slot)->GetTracker()->RemoveColinear(this);
    *slot = primitive;
    primitive->IncreaseColinearityCount();
    // Attach can change which tracker the primitives are on, so the constraint is listed only
    // afterwards, on the one they share.
    if (Attach())
        mpPrimitive1->GetTracker()->AddColinear(this);
}

// A primitive that no other colinear constraint counts leaves the shared tracker alone; when
// both are still counted, every primitive but the last gets a tracker of its own and the
// remaining constraints join what they still join.
void QslColinear::Detach() {
    QslTracker* shared = mpPrimitive1->GetTracker();
    mpPrimitive1->DecreaseColinearityCount();
    mpPrimitive2->DecreaseColinearityCount();
    shared->RemoveColinear(this);
    // The counts have already dropped, so zero means no other colinear constraint holds this
    // primitive and it can leave alone.
    if (mpPrimitive1->GetColinearityCount() == 0) {
        mpPrimitive1->CreateTracker();
        return;
    }
    if (mpPrimitive2->GetColinearityCount() == 0) {
        mpPrimitive2->CreateTracker();
        return;
    }
    // With four primitives the loop visits indexes 2, 1 and 0, leaving index 3 on the shared
    // tracker. Counting down keeps the lower indexes valid while primitives leave the list.
    for (int i = shared->GetNumOfPrimitives() - 1; i-- > 0;)
        shared->GetPrimitive(static_cast<short>(i))->CreateTracker();
    // The list is copied first because Attach merges trackers, which could change the shared one's
    // list during the loop.
    std::vector<QslColinear*> remaining;
    for (int i = 0; i < shared->GetNumOfColinears(); ++i)
        remaining.push_back(shared->GetColinear(i));
    for (QslColinear* colinear : remaining)
        colinear->Attach();
}
