/*
 * Keeps two circles tangent by treating the tangency as a distance between their centres, whose
 * value comes from the radii. Create settles whether the circles touch from outside or one lies
 * within the other. Solve proposes one way at a time to restore the contact: moving by the plain
 * distance, changing a circle on its own, or rebuilding a circle against two partners at once.
 * Adjust carries out the proposal according to its operation code. A rebuild against two partners
 * relies on mpOtherTangent1 and mbLeft, which Solve leaves behind for Adjust, so the two must run
 * in that order.
 */
#include "qsl/QslCCTangent.h"

#include <cmath>

#include "geo/circle.h"
#include "geo/distance.h"
#include "geo/geolist.h"
#include "geo/line.h"
#include "qsl/QslCirTracker.h"
#include "qsl/QslDF.h"
#include "qsl/QslDimSolution.h"
#include "qsl/QslModel.h"
#include "qsl/QslNode.h"
#include "qsl/QslPrimitive.h"
#include "qsl/QslTrackerSolution.h"

namespace {

// Null covers both a missing primitive and one whose tracker is not circular, so callers need a
// single test.
QslCirTracker* CircleTrackerOf(QslPrimitive* primitive) {
    return primitive == nullptr ? nullptr : dynamic_cast<QslCirTracker*>(primitive->GetTracker());
}

// The cast is unchecked: the tracker must carry a circle. AdjustDoubleTangent therefore handles a
// line guide separately.
circle& CircleOf(QslTracker* tracker) {
    return static_cast<circle&>(tracker->GetGeometry());
}

} // namespace

QslCCTangent::~QslCCTangent() {
    if (mpModel != nullptr)
        mpModel->RemoveDimension(this);
    // The five DFs are made in Create and belong to this object.
    delete mpTangentDF1;
    delete mpTangentDF2;
    delete mpRadialDF1;
    delete mpRadialDF2;
    delete mpOwnStopDF;
}

QslCirTracker* QslCCTangent::Tracker1() const {
    return CircleTrackerOf(mpPrimitive1);
}

QslCirTracker* QslCCTangent::Tracker2() const {
    return CircleTrackerOf(mpPrimitive2);
}

// The primitives are known before the distance registers, so that the model files the tangency
// under its two circles.
unsigned long QslCCTangent::Create(QslModel* model, QslPrimitive* first, QslPrimitive* second) {
    // Both circles need a centre node, as the base class measures between the two centres.
    QslCirTracker* t1 = CircleTrackerOf(first);
    QslCirTracker* t2 = CircleTrackerOf(second);
    if (t1 == nullptr || t2 == nullptr || t1->GetCenter() == nullptr ||
        t2->GetCenter() == nullptr) {
        model->SetError(QSL_CREATION_REFUSED);
        return 0;
    }
    mpPrimitive1 = first;
    mpPrimitive2 = second;
    const unsigned long handle =
        QslNNDistance::Create(model, t1->GetCenter(), t2->GetCenter(), true);
    if (handle == 0)
        return 0;
    mbEnabled = true;
    mPrimaryType = QSL_EQUAL;
    first->AddDimaint(this);
    second->AddDimaint(this);
    mpTangentDF1 = new QslDF(nullptr, t1, nullptr);
    mpTangentDF2 = new QslDF(nullptr, t2, nullptr);
    // The first tracker is the circle to change and the second its guide, so the two radial DFs
    // mirror each other.
    mpRadialDF1 = new QslDF(nullptr, t1, t2);
    mpRadialDF2 = new QslDF(nullptr, t2, t1);
    // Carries no node or tracker; it serves as a marker that makes Solve skip the plain distance.
    mpOwnStopDF = new QslDF(nullptr, nullptr, nullptr);
    const double d = GeoDistance(t1->GetCenter()->GetPoint(), t2->GetCenter()->GetPoint());
    const double r1 = t1->GetRadius();
    const double r2 = t2->GetRadius();
    // A circle that does not reach past the other's centre counts as outside it. With centres 10
    // apart, radii 3 and 7 give TangentOutside; with centres 4 apart, only 7 exceeds the distance,
    // so the first circle is TangentInside. If both exceed it, the smaller circle is the inner
    // one, and equal radii give TangentEnvelops.
    if (r1 <= d && r2 <= d)
        mConfiguration = TangentOutside;
    else if (r1 <= d)
        mConfiguration = TangentInside;
    else if (r2 <= d)
        mConfiguration = TangentEnvelops;
    else
        mConfiguration = r1 < r2 ? TangentInside : TangentEnvelops;
    return handle;
}

void QslCCTangent::Update(QslEntity* oldEntity, QslEntity* newEntity) {
    QslNNDistance::Update(oldEntity, newEntity);
    // Set after the base update so that it overrides whatever that call left in the flag.
    mbImplementable = true;
}

// The centre distance that makes the circles touch: radii 3 and 7 give 10 from outside and 4 from
// inside. It is read from the trackers each time, so a changed radius changes the value.
double QslCCTangent::GetValue(QslDF*) const {
    QslCirTracker* t1 = Tracker1();
    QslCirTracker* t2 = Tracker2();
    if (t1 == nullptr || t2 == nullptr)
        return 0;
    const double r1 = t1->GetRadius();
    const double r2 = t2->GetRadius();
    return mConfiguration == TangentOutside ? r1 + r2 : std::fabs(r1 - r2);
}

void QslCCTangent::RestoreStatus(QslNode* node) {
    QslCirTracker* t1 = Tracker1();
    Restore(t1 != nullptr && node == t1->GetCenter() ? static_cast<QslTracker*>(t1) : Tracker2());
}

void QslCCTangent::SetStatus(QSLStatusType status, QslDF* df) {
    StatusGuard(df);
    QslNNDistance::SetStatus(status, nullptr);
    Tracker1()->UpdateStatus(status, this, false);
    Tracker2()->UpdateStatus(status, this, false);
}

// Applies only when the solution moved a centre rather than one of the two circle trackers. The
// circle around the moved node then has its radius held, with the second circle as the fallback.
void QslCCTangent::SetVirtualSized(QslDimSolution* solution) {
    QslDF* df = solution->GetDF();
    QslCirTracker* t1 = Tracker1();
    QslCirTracker* t2 = Tracker2();
    if (df->mpTracker == t1 || df->mpTracker == t2)
        return;
    HoldRadius(df->mpNode != nullptr && df->mpNode == t1->GetCenter() ? t1 : t2);
}

QslDimSolution* QslCCTangent::SolveRadial(QslDF* df) {
    auto* tracker = static_cast<QslCirTracker*>(df->mpTracker);
    // A fixed circle has no freedom left, so the caller goes on to the other one.
    if (tracker->GetStatus() == QSL_FIXED)
        return nullptr;
    QslTrackerSolution* solution = tracker->Solve();
    return solution == nullptr ? nullptr : new QslDimSolution(df, solution, QSL_OP_RADIAL);
}

// Walks the tangencies solved earlier in this step while they share the circle; the first whose
// other partner lets this circle be rebuilt against both partners is the one.
QslDimSolution* QslCCTangent::SolveDoubleTangent(QslDF* df, QslPrimitive* circle) {
    auto* tracker = static_cast<QslCirTracker*>(df->mpTracker);
    QslCirTracker* partner = circle == mpPrimitive1 ? Tracker2() : Tracker1();
    int cursor = -1;
    while ((mpOtherTangent1 = mpModel->GetSolvedTangent(cursor)) != nullptr) {
        QslTangent* solved = mpOtherTangent1;
        if (solved->GetPrimitive1() != circle && solved->GetPrimitive2() != circle) {
            mpOtherTangent1 = nullptr;
            return nullptr;
        }
        // Released for the moment so that the tracker's status no longer counts this tangency; the
        // line after the attempt fixes it again, whether or not a solution was found.
        solved->SetStatus(QSL_FREE);
        const QSLStatusType status = tracker->GetStatus();
        QslTrackerSolution* solution = nullptr;
        QslTracker* third = nullptr;
        if (status == QSL_FREE || status == QSL_RADIUS_FIXED || status == QSL_PIVOTED) {
            const bool first = tracker == solved->GetPrimitive1()->GetTracker();
            // The tangency's far side: the circle being rebuilt is one of its primitives, and the
            // other becomes the second partner.
            third = (first ? solved->GetPrimitive2() : solved->GetPrimitive1())->GetTracker();
            solution = tracker->Solve(partner, third, nullptr);
        }
        solved->SetStatus(QSL_FIXED);
        if (solution != nullptr) {
            df->mpGuide = third;
            // A partner without a centre is a line. The side is noted now, from the positions
            // before the rebuild, because Adjust needs it to choose between the possible circles.
            if (third->GetCenter() == nullptr) {
                mbLeft =
                    IsLeftOfFoot(tracker->GetCenter()->GetPoint(), partner->GetCenter()->GetPoint(),
                                 static_cast<line&>(third->GetGeometry()));
            }
            solved->MarkAsSolved();
            return new QslDimSolution(df, solution, QSL_OP_DOUBLE_TANGENT);
        }
    }
    return nullptr;
}

QslDimSolution* QslCCTangent::SolveDoubleTangents() {
    // Reached once the simpler ways have failed; the first circle is tried before the second.
    mpModel->ClearFixed();
    if (QslDimSolution* solution = SolveDoubleTangent(mpTangentDF1, mpPrimitive1))
        return solution;
    return SolveDoubleTangent(mpTangentDF2, mpPrimitive2);
}

// The argument is the DF tried last, and the result is the next choice. The order is plain
// distance, radial on the first circle, radial on the second, double tangent on the first, double
// tangent on the second, then null. Passing mpOwnStopDF enters at the first radial step.
QslDimSolution* QslCCTangent::Solve(QslDF* df) {
    StatusGuard(df);
    if (mpTangentDF1 == nullptr || df == mpTangentDF2)
        return nullptr;
    if (df == mpTangentDF1)
        return SolveDoubleTangent(mpTangentDF2, mpPrimitive2);
    QslDimSolution* solution = nullptr;
    if (df == mpRadialDF1) {
        solution = SolveRadial(mpRadialDF2);
    } else if (df != mpRadialDF2) {
        if (df != mpOwnStopDF)
            solution = QslNNDistance::Solve(df);
        if (solution == nullptr) {
            mpModel->ClearFixed();
            solution = SolveRadial(mpRadialDF1);
            if (solution == nullptr)
                solution = SolveRadial(mpRadialDF2);
        }
    }
    if (solution != nullptr) {
        // Leaves no earlier partner behind, as these solutions do not involve a second tangency.
        mpOtherTangent1 = nullptr;
        return solution;
    }
    return SolveDoubleTangents();
}

bool QslCCTangent::Adjust(QslDimSolution* solution) {
    QslDF* df = solution->GetDF();
    if (solution->mOpCode == QSL_OP_DOUBLE_TANGENT)
        return AdjustDoubleTangent(solution);
    if (solution->mOpCode == QSL_OP_RADIAL && (df == mpRadialDF1 || df == mpRadialDF2))
        return AdjustRadial(solution);
    if (!QslNNDistance::Adjust(solution))
        return false;
    // The distance was met by moving a centre, so the circle's radius must now be kept from
    // undoing it.
    SetVirtualSized(solution);
    return true;
}

bool QslCCTangent::AdjustDoubleTangent(QslDimSolution* solution) {
    if (mpOtherTangent1 == nullptr)
        return false;
    mpOtherTangent1->SetStatus(QSL_FREE);
    QslDF* df = solution->GetDF();
    auto* tracker = dynamic_cast<QslCirTracker*>(df->mpTracker);
    if (tracker == nullptr || df->mpGuide == nullptr)
        return false;
    const bool first = df == mpTangentDF1;
    QslCirTracker* partner = first ? Tracker2() : Tracker1();
    // The flag tells which side of the tangency the rebuilt circle is on, since inside and
    // enveloping swap when seen from the other circle.
    const std::string k1 = SetConfiguration(first, mConfiguration);
    const std::string k2 =
        SetConfiguration(df->mpGuide == mpOtherTangent1->GetPrimitive2()->GetTracker(),
                         mpOtherTangent1->GetConfiguration());
    // No configuration text for the second partner means the guide is handled as a line, with the
    // recorded side in its place.
    if (k2.empty()) {
        return tracker->Adjust(CircleOf(partner), k1.c_str(),
                               static_cast<line&>(df->mpGuide->GetGeometry()),
                               mbLeft ? "LEFT" : "RIGHT");
    }
    return tracker->Adjust(CircleOf(partner), k1.c_str(), CircleOf(df->mpGuide), k2.c_str());
}

bool QslCCTangent::AdjustRadial(QslDimSolution* solution) {
    QslDF* df = solution->GetDF();
    auto* tracker = static_cast<QslCirTracker*>(df->mpTracker);
    const bool first = df == mpRadialDF1;
    const std::string k = SetConfiguration(first, mConfiguration);
    circle& own = CircleOf(tracker);
    circle& partner = CircleOf(df->mpGuide);
    // Centre and radius are copied before own is overwritten, because they also feed the
    // expressions that rebuild it.
    g_point centre = tracker->GetCenter()->GetPoint();
    const double radius = own.rad();
    switch (tracker->GetStatus()) {
    case QSL_PIVOTED:
    case QSL_RADIUS_AND_NODE_FIXED:
        if (tracker->GetPivot() == nullptr)
            return false;
        return own = partner & tracker->GetPivot()->GetPoint() & centre & radius & k.c_str();
    case QSL_TWO_NODES_FIXED:
        if (tracker->GetPivot() == nullptr || tracker->GetClamp() == nullptr)
            return false;
        // Pivot and clamp give two points the circle must keep, so the old centre and radius are
        // not passed.
        return own = partner & tracker->GetPivot()->GetPoint() & tracker->GetClamp()->GetPoint() &
                     k.c_str();
    case QSL_RADIUS_FIXED: {
        QslNode* onCircle = (first ? mpPrimitive1 : mpPrimitive2)->GetStart();
        return own = partner & onCircle->GetPoint() & centre & radius & k.c_str();
    }
    case QSL_FREE:
    case QSL_CENTER_FIXED: {
        // The centre stays and only the radius changes. Outside, a distance of 10 and a partner of
        // 7 give 3. Inside, the smaller circle gets 7 - 4 = 3 and the enveloping one 3 + 4 = 7;
        // which formula applies depends on whether own is the first circle.
        g_point other = partner.center();
        const double d = GeoDistance(centre, other);
        const double big = partner.rad();
        double r = 0;
        if (mConfiguration == TangentOutside)
            r = d - big;
        else if (mConfiguration == TangentInside)
            r = first ? big - d : big + d;
        else
            r = first ? big + d : big - d;
        // A partner of 7 at distance 5 would need an outside radius of -2. Such a result is
        // refused before own is touched, and the negated test also rejects a NaN.
        if (!(r > 0))
            return false;
        own.rad() = r;
        return true;
    }
    default:
        return false;
    }
}
