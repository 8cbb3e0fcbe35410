/*
 * Implements the distance between two parallel segments as a search for a line that can be moved,
 * followed by the move itself. Solve takes the DF after which to resume and goes from plain
 * tracker moves to contacts with circles and then to a joint turn with a parallel constraint.
 * Adjust then places the moving line at the wanted distance from its guide, on the side recorded
 * in mbOrientation. The trackers are read through the DFs, so Update must repoint these after a
 * segment has changed its tracker.
 */
#include "qsl/QslSSDistance.h"

#include <cmath>

#include "geo/distance.h"
#include "geo/geolist.h"
#include "geo/tolerance.h"
#include "qsl/QslDF.h"
#include "qsl/QslDimSolution.h"
#include "qsl/QslLinTracker.h"
#include "qsl/QslModel.h"
#include "qsl/QslNode.h"
#include "qsl/QslSegment.h"
#include "qsl/QslTrackerSolution.h"

namespace {

// A tracker counts as set for the tracker moves when it is fixed or may only translate.
bool IsSet(const QslTracker* tracker) {
    return tracker->GetStatus() == QSL_FIXED || tracker->GetStatus() == QSL_DIRECTION_FIXED;
}

bool IsAligned(const QslTracker* tracker) {
    return tracker->GetAlignment() != QSL_EMPTY;
}

} // namespace

QslSSDistance::~QslSSDistance() {
    if (mpModel != nullptr)
        mpModel->RemoveDimension(this);
    delete mpExtraSolution;
    // Create makes mpDF4 last, so a non-null mpDF4 means that all four exist.
    if (mpDF4 != nullptr) {
        delete mpDF4;
        delete mpDF3;
        delete mpDF1;
        delete mpDF2;
    }
}

QslSegment* QslSSDistance::Segment1() const {
    return static_cast<QslSegment*>(mpStart);
}

QslSegment* QslSSDistance::Segment2() const {
    return static_cast<QslSegment*>(mpEnd);
}

QslTracker* QslSSDistance::Tracker1() const {
    return mpDF1->mpTracker;
}

QslTracker* QslSSDistance::Tracker2() const {
    return mpDF2->mpTracker;
}

unsigned long QslSSDistance::Create(QslModel* model, QslSegment* first, QslSegment* second) {
    QslTracker* t1 = first->GetTracker();
    QslTracker* t2 = second->GetTracker();
    // Two segments on one tracker lie on the same line and have no distance to set, so they are
    // refused along with lines that are not parallel. No member has been touched at this point.
    if (t1 == nullptr || t2 == nullptr || t1 == t2 || !t1->IsParallel(t2, false)) {
        model->SetError(QSL_CREATION_REFUSED);
        return 0;
    }
    mpStart = first;
    mpEnd = second;
    const unsigned long handle = model->AddDimension(this);
    if (handle == 0)
        return 0;
    // Each direction of movement has two DFs with equal contents: mpDF1 and mpDF3 move the first
    // tracker, mpDF2 and mpDF4 the second. Solve compares the pointers, so the pair used tells it
    // whether the search stands at the plain moves or at the later steps.
    mpDF1 = new QslDF(nullptr, t1, t2);
    mpDF2 = new QslDF(nullptr, t2, t1);
    mpDF3 = new QslDF(nullptr, t1, t2);
    mpDF4 = new QslDF(nullptr, t2, t1);
    mpModel = model;
    first->AddDimaint(this);
    second->AddDimaint(this);
    CalculateOrientation();
    return handle;
}

// Records on which side of the second segment the centre of the first one lies. Adjust relies on
// it to keep the lines from changing sides.
void QslSSDistance::CalculateOrientation() {
    g_point centre = Segment1()->GetGeoCenter();
    mbOrientation = centre < Segment2()->GetGeometry();
}

// The segments' current lines: a merge of lines may have replaced the recorded ones, which the
// next refresh (Update) re-reads.
double QslSSDistance::GetImplementedValue() const {
    auto* l1 = dynamic_cast<line*>(&Segment1()->GetTracker()->GetGeometry());
    auto* l2 = dynamic_cast<line*>(&Segment2()->GetTracker()->GetGeometry());
    // The distance between lines is used only while their ltan values differ by less than
    // GeoDif(); otherwise the distance between the two end nodes stands in for it.
    if (l1 != nullptr && l2 != nullptr && std::fabs(l1->ltan() - l2->ltan()) < GeoDif())
        return GeoDistance(*l1, *l2);
    return GeoDistance(Segment1()->GetEnd()->GetPoint(), Segment2()->GetEnd()->GetPoint());
}

// A null tracker yields the second one, and a tracker that belongs to neither side yields null.
QslTracker* QslSSDistance::GetOtherTracker(QslTracker* tracker) const {
    if (tracker == nullptr || tracker == Tracker1())
        return Tracker2();
    return tracker == Tracker2() ? Tracker1() : nullptr;
}

void QslSSDistance::Update(QslEntity*, QslEntity*) {
    QslTracker* t1 = Segment1()->GetTracker();
    QslTracker* t2 = Segment2()->GetTracker();
    if (t1 != Tracker1() || t2 != Tracker2()) {
        RepointDFs(t1, t2);
        // Without parallel lines the side is not measured again, and the earlier orientation
        // stays.
        if (t1->IsParallel(t2, false))
            CalculateOrientation();
    }
    mbImplementable = Segment1()->IsMovable() || Segment2()->IsMovable();
}

// All four DFs must change together, since the steps of Solve read different pairs of them.
void QslSSDistance::RepointDFs(QslTracker* first, QslTracker* second) {
    for (QslDF* df : {mpDF1, mpDF3}) {
        df->mpTracker = first;
        df->mpGuide = second;
    }
    for (QslDF* df : {mpDF2, mpDF4}) {
        df->mpTracker = second;
        df->mpGuide = first;
    }
}

void QslSSDistance::SetStatus(QSLStatusType status, QslDF*) {
    // The status is recorded even while the dimension is disabled; the trackers hear of it only
    // when it is enabled.
    mStatus = status;
    if (!mbEnabled)
        return;
    Tracker1()->UpdateStatus(status, this, false);
    Tracker2()->UpdateStatus(status, this, false);
}

QSLStatusType QslSSDistance::CalculateStatus() const {
    const bool fixed1 = Tracker1()->GetStatus() == QSL_FIXED;
    const bool fixed2 = Tracker2()->GetStatus() == QSL_FIXED;
    if (fixed1 && fixed2)
        return QSL_FIXED;
    return fixed1 || fixed2 ? QSL_TWO_NODES_FIXED : QSL_FREE;
}

void QslSSDistance::SetFixedTrackers() {
    QslNode::AddFixedTracker(Tracker1());
    QslNode::AddFixedTracker(Tracker2());
}

// Step 1 for a null DF: the tracker moves are tried only when both trackers are held or aligned
// (a held tracker with an aligned one will do); otherwise the dimension offers nothing yet.
bool QslSSDistance::TrackersQualify() const {
    QslTracker* t1 = Tracker1();
    QslTracker* t2 = Tracker2();
    return (IsSet(t1) && IsSet(t2)) || (IsAligned(t1) && IsAligned(t2)) ||
           (IsSet(t1) && IsAligned(t2)) || (IsSet(t2) && IsAligned(t1));
}

// Step 1: a plain translation of one tracker along the other, from the first DF after df.
QslDimSolution* QslSSDistance::SolveTrackerMoves(QslDF* df) {
    for (QslDF* p : {mpDF1, mpDF2}) {
        // A null df tries both trackers, while mpDF1 resumes with mpDF2. A fixed tracker is passed
        // over because it cannot be the one that moves.
        if ((df == mpDF1 && p == mpDF1) || p->mpTracker->GetStatus() == QSL_FIXED)
            continue;
        auto* tracker = static_cast<QslLinTracker*>(p->mpTracker);
        if (QslTrackerSolution* ts = tracker->Solve(p->mpGuide, nullptr, false))
            return new QslDimSolution(p, ts, static_cast<OpCode>(ts->mKind));
    }
    return nullptr;
}

// Step 2: the tracker moves while its guide slides into the band where it still meets its
// circles; the guide's own move is kept as the extra solution.
QslDimSolution* QslSSDistance::SolveContacts(QslDF* df) {
    // Both lines move in this step, so one fixed tracker rules it out. mpDF4 is the last
    // candidate, and nothing is left after it.
    if (df == mpDF4 || mpDF3->mpTracker->GetStatus() == QSL_FIXED ||
        mpDF4->mpTracker->GetStatus() == QSL_FIXED)
        return nullptr;
    QslDF* candidates[2] = {nullptr, mpDF4};
    if (df == mpDF2)
        candidates[0] = mpDF3;
    // Empty slots are skipped: after mpDF2 the loop tries mpDF3 and then mpDF4, after mpDF3 just
    // mpDF4. GetCirContacts works on mContacts, which PresetBase reads again when the solution is
    // carried out.
    for (QslDF* q : candidates) {
        if (q == nullptr || q->mpGuide->GetCirContacts(mContacts) == 0)
            continue;
        auto* tracker = static_cast<QslLinTracker*>(q->mpTracker);
        auto* guide = static_cast<QslLinTracker*>(q->mpGuide);
        QslTrackerSolution* ts1 = tracker->Solve(q->mpGuide, nullptr, false);
        if (ts1 == nullptr)
            continue;
        QslTrackerSolution* ts2 = guide->Solve(q->mpTracker, nullptr, false);
        // The step needs a move for both lines, so the tracker's solution is freed when the guide
        // has none.
        if (ts2 == nullptr) {
            delete ts1;
            continue;
        }
        // This object owns the extra solution: a new one replaces the old here, and the destructor
        // deletes the last.
        delete mpExtraSolution;
        mpExtraSolution = new QslDimSolution(q, ts2, QSL_OP_SEGMENT_DISTANCE);
        return new QslDimSolution(q, ts1, QSL_OP_SEGMENT_DISTANCE);
    }
    return nullptr;
}

// Step 3: both lines turn together with the parallelism that the top solution of the search
// solved.
QslDimSolution* QslSSDistance::SolveWithParallel() {
    if (mpModel->GetNumOfSolutions() == 0)
        return nullptr;
    QslDimension* lock = mpModel->GetLockDim(mpEnd);
    if (lock == nullptr || lock->GetType() != QSL_PARALLEL || IsAligned(mpDF3->mpTracker) ||
        IsAligned(mpDF4->mpTracker) || mpModel->GetLockDim(mpStart) == nullptr)
        return nullptr;
    // The parallel constraint is released while the two trackers are solved and set back to fixed
    // below, whether or not a solution was found. No return may be added in between, or the
    // constraint would stay free.
    lock->SetStatus(QSL_FREE, nullptr);
    auto* t3 = static_cast<QslLinTracker*>(mpDF3->mpTracker);
    auto* t4 = static_cast<QslLinTracker*>(mpDF4->mpTracker);
    QslNode* none = nullptr;
    QslDimSolution* result = nullptr;
    QslTrackerSolution* ts1 = t3->Solve(none, nullptr, none);
    QslTrackerSolution* ts2 = ts1 == nullptr ? nullptr : t4->Solve(none, nullptr, none);
    if (ts2 != nullptr) {
        auto* first = new QslDimSolution(mpDF3, ts1, QSL_OP_DOUBLE);
        result = new QslDimSolution(mpDF4, ts2, QSL_OP_DOUBLE);
        mpModel->SetDoubleSolution(first, result, lock);
    } else {
        delete ts1;
    }
    lock->SetStatus(QSL_FIXED, nullptr);
    return result;
}

QslDimSolution* QslSSDistance::Solve(QslDF* df) {
    // The check guards just the start of a search; a resumed one has passed it before.
    if (df == nullptr && !TrackersQualify())
        return nullptr;
    if (df == nullptr || df == mpDF1) {
        if (QslDimSolution* solution = SolveTrackerMoves(df))
            return solution;
        df = nullptr;
    }
    if (QslDimSolution* solution = SolveContacts(df))
        return solution;
    return SolveWithParallel();
}

bool QslSSDistance::PresetBase(QslDimSolution* solution, g_point& base) {
    QslDF* df = solution->GetDF();
    auto* guide = dynamic_cast<QslLinTracker*>(df->mpGuide);
    g_point p1;
    g_point p2;
    if (guide == nullptr || !guide->GetSafeRegion(mContacts, p1, p2))
        return false;
    geobject& moving = df->mpTracker->GetGeometry();
    // Picks the end of the safe region that is farther from the moving line: with distances of 7
    // and 3 it is p1, and with equal distances p2.
    base = GeoDistance(p1, moving) > GeoDistance(p2, moving) ? p1 : p2;
    guide->GetLine() = base;
    return true;
}

bool QslSSDistance::Adjust(QslDimSolution* solution) {
    QslDF* df = solution->GetDF();
    auto* moving = dynamic_cast<line*>(&df->mpTracker->GetGeometry());
    auto* guide = dynamic_cast<line*>(&df->mpGuide->GetGeometry());
    if (moving == nullptr || guide == nullptr || !moving->IsParallel(*guide))
        return false;
    g_point base;
    if (solution->mOpCode == QSL_OP_SEGMENT_DISTANCE) {
        if (!PresetBase(solution, base))
            return false;
    } else {
        // The distance is measured from a point on the line that stays: when mpDF1 moves the first
        // line, that is the end node of the second segment.
        base = (df == mpDF1 ? Segment2() : Segment1())->GetEnd()->GetPoint();
    }
    angle direction = Segment2()->GetAngle();
    angle right(90.0);
    // The sign depends on which line moves as well as on the recorded side. With mbOrientation
    // true, moving the first line gives true == true and adds 90 degrees; moving the second gives
    // false == true and subtracts them, so both cases keep the same arrangement.
    const bool plus = (df == mpDF1 || df == mpDF3) == mbOrientation;
    angle towards = plus ? direction + right : direction - right;
    // Steps from the base at a right angle to the lines by the wanted value. For a direction of 0
    // degrees, plus true and a value of 5, the moved line passes through the point 5 units from
    // the base at 90 degrees.
    base = g_point(base & towards & GetValue(nullptr));
    *moving = line(base & direction);
    return true;
}
