/*
 * Keeps two linear trackers parallel, or at a right angle in QslNormal. Create registers the
 * object with the model and builds mDFs, a flat list of attempts; Solve walks it onward from the
 * DF it is given and returns one solution at a time. Adjust carries a solution out by rewriting
 * the tracker's line through Orient. These steps share mCirContacts: Solve fills it,
 * RestoreDFState fills it again for a given solution, and Adjust reads it. The DFs point at
 * trackers, so a change of tracker calls for CreateDFs again.
 */
#include "qsl/QslParallel.h"

#include <utility>

#include "geo/geolist.h"
#include "qsl/QslCondition.h"
#include "qsl/QslDimSolution.h"
#include "qsl/QslLinTracker.h"
#include "qsl/QslModel.h"
#include "qsl/QslNode.h"
#include "qsl/QslSegment.h"
#include "qsl/QslTrackerSolution.h"

namespace {

// Solve passes over held trackers as well, and also over those with status QSL_DIRECTION_FIXED,
// which do not count as held here.
bool IsHeld(const QslTracker* tracker) {
    return tracker->GetStatus() == QSL_FIXED || tracker->GetAlignment() != QSL_EMPTY;
}

} // namespace

QslParallel::~QslParallel() {
    // With no start tracker there is nothing to take out of the model or the trackers.
    if (mpStart == nullptr)
        return;
    if (mpModel != nullptr)
        mpModel->RemoveDimension(this);
    // QslParallel::Create sets this flag once both trackers list the object; QslNormal::Create
    // does not enter it in those lists.
    if (mbListed) {
        First()->RemoveParallel(this);
        Second()->RemoveParallel(this);
    }
    mDFs.clear();
}

QslLinTracker* QslParallel::First() const {
    return static_cast<QslLinTracker*>(mpStart);
}

QslLinTracker* QslParallel::Second() const {
    return static_cast<QslLinTracker*>(mpEnd);
}

QslEntity* QslParallel::GetStart() const {
    return mpSegment1 != nullptr ? mpSegment1 : mpStart;
}

QslEntity* QslParallel::GetEnd() const {
    return mpSegment2 != nullptr ? mpSegment2 : mpEnd;
}

unsigned long QslParallel::Create(QslModel* model, QslSegment* first, QslSegment* second) {
    auto* t1 = dynamic_cast<QslLinTracker*>(first->GetTracker());
    auto* t2 = dynamic_cast<QslLinTracker*>(second->GetTracker());
    if (t1 == nullptr || t2 == nullptr || t1 == t2) {
        model->SetError(QSL_CREATION_REFUSED);
        return 0;
    }
    mpStart = t1;
    mpEnd = t2;
    const unsigned long handle = model->AddDimension(this);
    if (handle == 0) {
        // Clearing both ends makes the destructor return early, so it does not remove a dimension
        // the model never took.
        mpStart = mpEnd = nullptr;
        model->SetError(QSL_DIMENSION_NOT_ADDED);
        return 0;
    }
    t1->AddParallel(this);
    t2->AddParallel(this);
    mbListed = true;
    mpModel = model;
    mbEnabled = true;
    mPrimaryType = QSL_EQUAL;
    CreateDFs();
    // Until the segments are set, GetStart and GetEnd answer with the trackers.
    mpSegment1 = first;
    mpSegment2 = second;
    first->AddDimaint(this);
    second->AddDimaint(this);
    return handle;
}

unsigned long QslNormal::Create(QslModel* model, QslLinTracker* first, QslLinTracker* second) {
    if (first == second) {
        model->SetError(QSL_CREATION_REFUSED);
        return 0;
    }
    mpStart = first;
    mpEnd = second;
    mpModel = model;
    const unsigned long handle = model->AddDimension(this);
    if (handle == 0) {
        model->SetError(QSL_DIMENSION_NOT_ADDED);
        return 0;
    }
    mbEnabled = true;
    mPrimaryType = QSL_EQUAL;
    CreateDFs();
    return handle;
}

void QslNormal::ReplaceTracker(QslTracker* old, QslTracker* replacement) {
    if (mpStart != old && mpEnd != old)
        return;
    if (mpStart == old)
        mpStart = replacement;
    if (mpEnd == old)
        mpEnd = replacement;
    // With null arguments no segment is exchanged, but an end that has a segment takes its tracker
    // from there again, and the DFs are rebuilt.
    Update(nullptr, nullptr);
}

void QslNormal::ForgetTracker(QslTracker* tracker) {
    if (tracker != mpStart && tracker != mpEnd)
        return;
    if (auto* owner = dynamic_cast<QslDimaint*>(mpOwner))
        owner->ForgetTracker(tracker);
}

// Each node gets two DFs in a row, one for each kind of attempt in Solve. Trackers with 2 and 3
// nodes give 2 * (2 + 3) = 10 DFs, those of the first tracker leading.
void QslParallel::CreateDFs() {
    DFLayout layout(
        this, mDFs,
        2 * static_cast<std::size_t>(First()->GetNumOfNodes() + Second()->GetNumOfNodes()));
    for (QslLinTracker* tracker : {First(), Second()}) {
        QslLinTracker* other = tracker == First() ? Second() : First();
        for (int i = 0; i < tracker->GetNumOfNodes(); ++i) {
            QslNode* node = tracker->GetNode(static_cast<short>(i));
            layout.Add(node, tracker, other);
            layout.Add(node, tracker, other);
        }
    }
}

// The flag describes the DF returned, not the one passed in. The tracker is compared as well
// because both trackers may share a node: with nodes A, B and B, C the list runs A A B B B B C C,
// and the fifth entry is a first attempt although the fourth has the same node.
QslDF* QslParallel::GetNextDF(QslDF* df, bool* second) {
    if (df == nullptr) {
        *second = false;
        return mDFs.empty() ? nullptr : mDFs.data();
    }
    QslDF* begin = mDFs.data();
    QslDF* end = begin + mDFs.size();
    if (df < begin || df >= end || df + 1 == end)
        return nullptr;
    *second = df[1].mpNode == df->mpNode && df[1].mpTracker == df->mpTracker;
    return df + 1;
}

bool QslParallel::IsLastDF(QslDF* df) const {
    return !mDFs.empty() && df == &mDFs.back();
}

void QslParallel::Update(QslEntity* oldEntity, QslEntity* newEntity) {
    if (oldEntity != nullptr && oldEntity == mpSegment1)
        mpSegment1 = dynamic_cast<QslSegment*>(newEntity);
    else if (oldEntity != nullptr && oldEntity == mpSegment2)
        mpSegment2 = dynamic_cast<QslSegment*>(newEntity);
    // The trackers follow the segments; an end without a segment keeps the tracker it has.
    for (auto [segment, tracker] :
         {std::pair{mpSegment1, &mpStart}, std::pair{mpSegment2, &mpEnd}}) {
        if (segment != nullptr)
            *tracker = static_cast<QslSegment*>(segment)->GetTracker();
    }
    CreateDFs();
}

void QslParallel::SetStatus(QSLStatusType status, QslDF*) {
    mStatus = status;
    First()->UpdateStatus(status, this, true);
    Second()->UpdateStatus(status, this, true);
}

// One held tracker still leaves the other to be turned, which gives QSL_TWO_NODES_FIXED; only two
// held ones make the dimension fixed.
QSLStatusType QslParallel::CalculateStatus() const {
    const bool first = IsHeld(First());
    const bool second = IsHeld(Second());
    if (first && second)
        return QSL_FIXED;
    return first || second ? QSL_TWO_NODES_FIXED : QSL_FREE;
}

bool QslParallel::SameAs(QslDimension* other) const {
    const QSLEntityType type = other->GetType();
    if (type != QSL_ANGLE && type != QSL_PARALLEL && type != QSL_NORMAL)
        return false;
    QslEntity* start = other->GetStart();
    QslEntity* end = other->GetEnd();
    return (start == mpStart && end == mpEnd) || (start == mpEnd && end == mpStart);
}

// Null is answered with the second tracker, and a tracker that is neither end with null.
QslTracker* QslParallel::GetOtherTracker(QslTracker* tracker) const {
    if (tracker == nullptr || tracker == mpStart)
        return Second();
    return tracker == mpEnd ? First() : nullptr;
}

double QslParallel::GetImplementedValue() const {
    return First()->GetLine().IsParallel(Second()->GetLine()) ? 0 : 1;
}

double QslNormal::GetImplementedValue() const {
    return angle(First()->GetLine(), Second()->GetLine());
}

// A null df starts at the first attempt; otherwise the search resumes just after df, so passing
// the last solution's DF yields the next alternative.
QslDimSolution* QslParallel::Solve(QslDF* df) {
    bool second = false;
    while ((df = GetNextDF(df, &second)) != nullptr) {
        auto* tracker = static_cast<QslLinTracker*>(df->mpTracker);
        const QSLStatusType status = tracker->GetStatus();
        if (status == QSL_FIXED || status == QSL_DIRECTION_FIXED ||
            tracker->GetAlignment() != QSL_EMPTY)
            continue;
        // The first attempt solves the tracker at the node itself; a failure moves on to the
        // node's second DF.
        if (!second) {
            if (QslTrackerSolution* ts = tracker->Solve(df->mpNode, nullptr, nullptr))
                return new QslDimSolution(df, ts, QSL_OP_TURN);
            continue;
        }
        // The second attempt needs circle contacts, and the call that counts them also leaves them
        // in mCirContacts for Adjust.
        if (status == QSL_PIVOTED || tracker->GetCirContacts(mCirContacts) == 0)
            continue;
        if (QslTrackerSolution* ts = tracker->Solve(df->mpGuide, nullptr, false))
            return new QslDimSolution(df, ts, QSL_OP_RETRYABLE);
    }
    // Once the attempts run out, a last solution without a tracker solution is offered, provided
    // both trackers have at least two parallels.
    if (First()->GetNumOfParallels() <= 1 || Second()->GetNumOfParallels() <= 1)
        return nullptr;
    return new QslDimSolution(mpStopDF, nullptr, QSL_OP_COINCIDE);
}

// Solve may since have collected the contacts of another tracker, so those of this solution's
// tracker are fetched again before Adjust uses them.
void QslParallel::RestoreDFState(QslDimSolution* solution) {
    if (solution->mOpCode == QSL_OP_RETRYABLE)
        solution->GetDF()->mpTracker->GetCirContacts(mCirContacts);
}

void QslParallel::Orient(QslDimSolution* solution) {
    QslDF* df = solution->GetDF();
    auto* other = static_cast<QslLinTracker*>(df->mpGuide);
    static_cast<QslLinTracker*>(df->mpTracker)->GetLine() =
        line(other->GetLine() & df->mpNode->GetPoint());
}

// Differs from the parallel case by the 90 degrees added to the guide's line; the guide itself
// stays unchanged.
void QslNormal::Orient(QslDimSolution* solution) {
    QslDF* df = solution->GetDF();
    auto* other = static_cast<QslLinTracker*>(df->mpGuide);
    angle right(90.0);
    static_cast<QslLinTracker*>(df->mpTracker)->GetLine() =
        line(other->GetLine() & df->mpNode->GetPoint() & right);
}

bool QslParallel::Adjust(QslDimSolution* solution) {
    // The new line must be in place before the safe region is asked for, since the region is
    // sought for the tracker as it then stands.
    Orient(solution);
    if (solution->mOpCode != QSL_OP_RETRYABLE)
        return true;
    auto* tracker = static_cast<QslLinTracker*>(solution->GetDF()->mpTracker);
    g_point a;
    g_point b;
    // Without a safe region the line from Orient stays, and the result is success only if no
    // region is needed.
    if (!tracker->GetSafeRegion(mCirContacts, a, b))
        return !NeedsSafeRegion();
    tracker->GetLine() = g_point(a, b);
    return true;
}
