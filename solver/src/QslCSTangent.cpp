/*
 * Keeps a circle tangent to a segment by treating the tangency as a distance from the circle's
 * centre to the segment, with the circle's current radius as its value. Solve looks for something
 * that can give way, first by plain distance, then by resizing the circle, then by combining two
 * or three tangencies, and returns a solution with an op code. Adjust later reads that code and
 * rebuilds the geometry. Between the two calls the choice lives in members: the guides in
 * mpTangentDF1 and mpTangentDF2, the partner tangencies and the two side flags. Another Solve in
 * between can overwrite them.
 */
#include "qsl/QslCSTangent.h"

#include "geo/angle.h"
#include "geo/circle.h"
#include "geo/distance.h"
#include "geo/geolist.h"
#include "geo/line.h"
#include "geo/segment.h"
#include "geo/tolerance.h"
#include "qsl/QslCirTracker.h"
#include "qsl/QslDF.h"
#include "qsl/QslDimSolution.h"
#include "qsl/QslLinTracker.h"
#include "qsl/QslModel.h"
#include "qsl/QslNNTangentDistance.h"
#include "qsl/QslNode.h"
#include "qsl/QslSegment.h"
#include "qsl/QslTrackerSolution.h"

namespace {

circle& CircleOf(QslTracker* tracker) {
    return static_cast<circle&>(tracker->GetGeometry());
}

line& LineOf(QslTracker* tracker) {
    return static_cast<line&>(tracker->GetGeometry());
}

// Having a centre is what tells a circle from a line here; it decides whether callers cast the
// geometry with CircleOf or with LineOf.
bool IsCircular(QslTracker* tracker) {
    return tracker != nullptr && tracker->GetCenter() != nullptr;
}

// The tracker of the tangency's primitive that is not on the given tracker.
QslTracker* OtherTracker(QslTangent* tangent, QslTracker* own) {
    QslTracker* first = tangent->GetPrimitive1()->GetTracker();
    return first == own ? tangent->GetPrimitive2()->GetTracker() : first;
}

bool Touches(QslTangent* tangent, QslTracker* tracker) {
    return tangent->GetPrimitive1()->GetTracker() == tracker ||
           tangent->GetPrimitive2()->GetTracker() == tracker;
}

} // namespace

QslCSTangent::~QslCSTangent() {
    // The model lets go of the tangency while both DFs still exist. The DFs belong to this object
    // and are deleted after that.
    if (mpModel != nullptr)
        mpModel->RemoveDimension(this);
    delete mpTangentDF1;
    delete mpTangentDF2;
}

// Asked at every status change and value: the tracker's kind is read instead of searching its
// class tree.
QslCirTracker* QslCSTangent::CircleTracker() const {
    QslTracker* tracker = mpPrimitive1 == nullptr ? nullptr : mpPrimitive1->GetTracker();
    return tracker != nullptr && tracker->GetType() == QSL_CIRCULAR_TRACKER
               ? static_cast<QslCirTracker*>(tracker)
               : nullptr;
}

line& QslCSTangent::SegmentLine() const {
    return LineOf(SegmentTracker());
}

// The primitives are known before the distance registers, so that the model files the tangency
// under the circle and the segment.
unsigned long QslCSTangent::Create(QslModel* model, QslPrimitive* circle, QslPrimitive* segment) {
    auto* carried = dynamic_cast<QslSegment*>(segment);
    auto* tracker =
        circle == nullptr ? nullptr : dynamic_cast<QslCirTracker*>(circle->GetTracker());
    // The refusal comes before the primitives are stored: without a segment, a circular tracker
    // and a centre node there are no two ends to measure a distance between.
    if (carried == nullptr || tracker == nullptr || tracker->GetCenter() == nullptr) {
        model->SetError(QSL_CREATION_REFUSED);
        return 0;
    }
    mpPrimitive1 = circle;
    mpPrimitive2 = segment;
    const unsigned long handle = QslNSDistance::Create(model, tracker->GetCenter(), carried);
    if (handle == 0)
        return 0;
    mbEnabled = true;
    mPrimaryType = QSL_EQUAL;
    circle->AddDimaint(this);
    // mpTangentDF1 stands for resizing the circle, so its tracker is known now. mpTangentDF2
    // starts empty, because which tracker gives way in a double or triple tangency is found out by
    // Solve.
    mpTangentDF1 = new QslDF(nullptr, tracker, nullptr);
    mpTangentDF2 = new QslDF(nullptr, nullptr, nullptr);
    if (circle->GetCommonNode(segment) != nullptr)
        model->RemoveCondition(this);
    return handle;
}

void QslCSTangent::Update(QslEntity* oldEntity, QslEntity* newEntity) {
    QslNSDistance::Update(oldEntity, newEntity);
    mbImplementable = true;
}

// The radius is measured from the nodes, not read from the circle's geometry, so a radius written
// by AdjustResize shows here once the nodes on the circle have followed. Without a circular
// tracker the value is 0.
double QslCSTangent::GetValue(QslDF*) const {
    QslCirTracker* tracker = CircleTracker();
    return tracker == nullptr ? 0 : tracker->GetRadius();
}

void QslCSTangent::RestoreStatus(QslNode*) {
    Restore(CircleTracker());
}

// QSL_FIXED reaches the circle as a radius clamp held by this dimension, and another status takes
// that clamp away again. The double and triple solvers rely on this when they free a solved
// tangency to see what the circle could do without it.
void QslCSTangent::SetStatus(QSLStatusType status, QslDF* df) {
    StatusGuard(df);
    QslNSDistance::SetStatus(status, nullptr);
    CircleTracker()->UpdateStatus(status, this, false);
}

QslDimension* QslCSTangent::CreateImplementationDim(bool* addToModel) {
    QslDimension* implementation = QslNSDistance::CreateImplementationDim(addToModel);
    if (implementation != nullptr)
        mbEnabled = true;
    return implementation;
}

void QslCSTangent::SetupImplementationDim(QslNNDistance* implementation, bool) {
    implementation->SetEnabled(true);
    implementation->SetPrimaryType(QSL_EQUAL);
    if (auto* tangent = dynamic_cast<QslNNTangentDistance*>(implementation))
        tangent->SetCirTracker(CircleTracker());
}

QslNNDistance* QslCSTangent::AllocateImplementationDim() {
    return new QslNNTangentDistance;
}

std::string QslCSTangent::KeywordFor(QslTangent* other) {
    // The other tangency may list this circle first or second, so the flag tells SetConfiguration
    // which of its primitives the circle is.
    return SetConfiguration(other->GetPrimitive1() == mpPrimitive1, other->GetConfiguration());
}

QslDimSolution* QslCSTangent::Solve(QslDF* df) {
    StatusGuard(df);
    // The DF passed in tells how far the search has come: mpTangentDF1 means that distance and
    // resizing are used up and goes on with the double tangencies, mpTangentDF2 ends the search.
    if (mpTangentDF1 == nullptr || df == mpTangentDF2)
        return nullptr;
    if (df != mpTangentDF1) {
        if (QslDimSolution* solution = QslNSDistance::Solve(df))
            return solution;
        mpModel->ClearFixed();
        QslCirTracker* tracker = CircleTracker();
        const QSLStatusType status = tracker->GetStatus();
        // QSL_RADIUS_AND_NODE_FIXED is let through although its radius is held, because
        // AdjustResize can still swing the circle about its pivot until it touches the line.
        if (status != QSL_FIXED && status != QSL_RADIUS_FIXED) {
            if (QslTrackerSolution* solution = tracker->Solve())
                return new QslDimSolution(mpTangentDF1, solution, QSL_OP_TANGENT);
        }
    }
    if (QslDimSolution* solution = SolveDoubleTangency())
        return solution;
    return SolveTripleTangencies();
}

// The circle, or the segment's line, rebuilt to touch this partner and the other partner of a
// tangency solved earlier in this step.
QslDimSolution* QslCSTangent::SolveDoubleTangency() {
    mpModel->ClearFixed();
    QslTracker* ring = CircleTracker();
    QslTracker* carrier = SegmentTracker();
    int cursor = -1;
    while ((mpOtherTangent1 = mpModel->GetSolvedTangent(cursor)) != nullptr) {
        QslTangent* solved = mpOtherTangent1;
        QslTracker* a = nullptr;
        QslTracker* b = nullptr;
        // a is the tracker both tangencies share and the one to be rebuilt, b is this tangency's
        // other partner and c the solved one's. If circle K already touches line L and must now
        // touch this segment's line M, then a is K, b is M and c is L.
        if (Touches(solved, ring)) {
            a = ring;
            b = carrier;
        } else if (Touches(solved, carrier)) {
            a = carrier;
            b = ring;
        } else {
            continue;
        }
        QslTracker* c = OtherTracker(solved, a);
        // The solved tangency clamps its circle's radius, so it is freed before the status is
        // read; otherwise a would look more tightly held than it is for this purpose. Success and
        // failure both set it back to QSL_FIXED.
        solved->SetStatus(QSL_FREE);
        const QSLStatusType status = a->GetStatus();
        QslTrackerSolution* solution = nullptr;
        if ((status == QSL_FREE || (status == QSL_PIVOTED && IsCircular(a))) &&
            a->GetAlignment() == QSL_EMPTY &&
            !(status == QSL_RADIUS_FIXED && b->IsParallel(c, true)))
            solution = a->Solve(b, c, nullptr);
        if (solution != nullptr) {
            mpTangentDF2->mpTracker = a;
            mpTangentDF2->mpGuide = c;
            solved->SetStatus(QSL_FIXED);
            if (IsCircular(a))
                SetSideFlags(a, c);
            return new QslDimSolution(mpTangentDF2, solution, QSL_OP_DOUBLE_TANGENT);
        }
        solved->SetStatus(QSL_FIXED);
    }
    return nullptr;
}

void QslCSTangent::SetSideFlags(QslTracker* a, QslTracker* c) {
    g_point& centre = a->GetCenter()->GetPoint();
    if (IsCircular(c)) {
        mbLeft = IsLeftOfFoot(centre, c->GetCenter()->GetPoint(), SegmentLine());
        return;
    }
    // Two crossing lines have two bisectors, and a circle touching both lines has its centre on
    // one of them. mbLeft here means that "BIG" is the nearer one, not a side.
    // AdjustDoubleTangency must combine the lines in this same order, or the two keywords could
    // change places.
    line big(LineOf(c) & SegmentLine() & "BIG");
    line small(LineOf(c) & SegmentLine() & "SMALL");
    mbLeft = GeoDistance(centre, big) < GeoDistance(centre, small);
    g_point crossing(big & small);
    line& bisector = mbLeft ? big : small;
    g_point foot(bisector & centre);
    // The crossing splits the bisector into two rays, and this records which one the centre is on.
    // With a bisector at 30 degrees and the centre towards 210 degrees the flag is false, and the
    // adjustment turns the direction by 180.
    mbSameDirection = angle(bisector) == angle(crossing & foot);
}

// Solved tangencies on this circle are paired in the order found: first with second, third with
// fourth.
QslDimSolution* QslCSTangent::SolveTripleTangencies() {
    mpOtherTangent1 = mpOtherTangent2 = nullptr;
    QslTracker* ring = CircleTracker();
    int cursor = -1;
    while (QslTangent* solved = mpModel->GetSolvedTangent(cursor)) {
        if (!Touches(solved, ring))
            continue;
        if (mpOtherTangent1 == nullptr) {
            mpOtherTangent1 = solved;
            continue;
        }
        mpOtherTangent2 = solved;
        if (QslDimSolution* solution = SolveTripleTangency())
            return solution;
    }
    return nullptr;
}

QslDimSolution* QslCSTangent::SolveTripleTangency() {
    QslTangent* first = mpOtherTangent1;
    QslTangent* second = mpOtherTangent2;
    first->SetStatus(QSL_FREE);
    second->SetStatus(QSL_FREE);
    QslCirTracker* ring = CircleTracker();
    QslTrackerSolution* solution = nullptr;
    // Three tangencies determine centre and radius together, so the circle must have nothing else
    // holding it once the two partners are freed.
    if (ring->GetStatus() == QSL_FREE) {
        mpTangentDF1->mpGuide = OtherTracker(first, ring);
        mpTangentDF2->mpGuide = OtherTracker(second, ring);
        solution = ring->Solve(SegmentTracker(), mpTangentDF1->mpGuide, mpTangentDF2->mpGuide);
    }
    // Clearing both members makes the caller's loop begin a new pair with the next tangency it
    // finds.
    if (solution == nullptr) {
        first->SetStatus(QSL_FIXED);
        second->SetStatus(QSL_FIXED);
        mpOtherTangent1 = mpOtherTangent2 = nullptr;
        return nullptr;
    }
    mpTangentDF2->mpTracker = ring;
    g_point& centre = ring->GetCenter()->GetPoint();
    if (IsCircular(mpTangentDF1->mpGuide)) {
        mbLeft =
            IsLeftOfFoot(centre, mpTangentDF1->mpGuide->GetCenter()->GetPoint(), SegmentLine());
    }
    // With two circular guides the flags hold one side each: mbLeft for the first guide,
    // mbSameDirection for the second. Here the latter says nothing about a direction along a
    // bisector.
    if (IsCircular(mpTangentDF2->mpGuide)) {
        mbSameDirection =
            IsLeftOfFoot(centre, mpTangentDF2->mpGuide->GetCenter()->GetPoint(), SegmentLine());
    }
    first->MarkAsSolved();
    second->MarkAsSolved();
    return new QslDimSolution(mpTangentDF2, solution, QSL_OP_TRIPLE_TANGENT);
}

bool QslCSTangent::Adjust(QslDimSolution* solution) {
    switch (solution->mOpCode) {
    case QSL_OP_DOUBLE_TANGENT:
        return AdjustDoubleTangency(solution);
    case QSL_OP_TRIPLE_TANGENT:
        return AdjustTripleTangency();
    case QSL_OP_TANGENT:
        return AdjustResize();
    // Op codes not listed above belong to the plain distance and go to the base class.
    default:
        break;
    }
    if (!QslNSDistance::Adjust(solution))
        return false;
    if (solution->GetDF() == mpDF1)
        HoldRadius(CircleTracker());
    return true;
}

bool QslCSTangent::AdjustDoubleTangency(QslDimSolution* solution) {
    if (mpOtherTangent1 == nullptr)
        return false;
    mpOtherTangent1->SetStatus(QSL_FREE);
    QslDF* df = solution->GetDF();
    QslCirTracker* ring = CircleTracker();
    QslTracker* guide = df->mpGuide;
    if (guide == nullptr)
        return false;
    if (df->mpTracker == ring && IsCircular(guide)) {
        return ring->Adjust(CircleOf(guide), KeywordFor(mpOtherTangent1).c_str(), SegmentLine(),
                            mbLeft ? "LEFT" : "RIGHT");
    }
    if (df->mpTracker == ring) {
        g_point crossing(SegmentLine() & LineOf(guide));
        line bisector(LineOf(guide) & SegmentLine() & (mbLeft ? "BIG" : "SMALL"));
        angle toward(bisector);
        // The hint picks one of the circles touching both lines: it lies one radius from the
        // crossing on the recorded ray. With radius 10 and a bisector at 30 degrees taken
        // backwards, that is 10 away in direction -150 degrees.
        if (!mbSameDirection)
            toward -= 180;
        g_point hint(crossing & toward & CircleOf(ring).rad());
        return ring->Adjust(LineOf(guide), SegmentLine(), hint);
    }
    QslSegment* carried = Segment();
    // From here the circles stay and the segment's line becomes their common tangent. An end lying
    // on the circle says nothing about the side to choose, so the other end decides it.
    QslNode* free = carried->GetStart()->BelongTo(ring) ? carried->GetEnd() : carried->GetStart();
    circle c2(CircleOf(guide));
    circle c1(CircleOf(ring));
    g_point p2 = c2.center();
    g_point p1 = c1.center();
    // An external tangent has both circles on the same side, an internal one passes between them.
    // Equal orientations of the two tangencies ask for the external one.
    const char* kind =
        GetOrientation() == mpOtherTangent1->GetOrientation() ? "EXTERNAL" : "INTERNAL";
    const char* side = free->GetPoint() < segment(p2, p1) ? "LEFT" : "RIGHT";
    return SegmentLine() = c2 & c1 & side & kind;
}

bool QslCSTangent::AdjustTripleTangency() {
    if (mpOtherTangent1 == nullptr || mpOtherTangent2 == nullptr)
        return false;
    mpOtherTangent1->SetStatus(QSL_FREE);
    mpOtherTangent2->SetStatus(QSL_FREE);
    QslCirTracker* ring = CircleTracker();
    // The three partners determine the centre by themselves, so a centre tied to an unmovable
    // tracker could not be kept on it.
    if (ring->GetCenter()->GetUnmovableTracker(ring, nullptr, true) != nullptr)
        return false;
    QslTracker* g1 = mpTangentDF1->mpGuide;
    QslTracker* g2 = mpTangentDF2->mpGuide;
    if (g1 == nullptr || g2 == nullptr)
        return false;
    circle& own = CircleOf(ring);
    const std::string k1 = KeywordFor(mpOtherTangent1);
    const std::string k2 = KeywordFor(mpOtherTangent2);
    // A keyword goes with a circular partner, in the order the circles appear in the chain, so k1
    // must stay with g1 and k2 with g2.
    if (!IsCircular(g1) && !IsCircular(g2))
        return own = SegmentLine() & LineOf(g1) & LineOf(g2);
    if (!IsCircular(g1))
        return own = CircleOf(g2) & SegmentLine() & LineOf(g1) & k2.c_str();
    if (!IsCircular(g2))
        return own = CircleOf(g1) & SegmentLine() & LineOf(g2) & k1.c_str();
    return own = CircleOf(g1) & SegmentLine() & CircleOf(g2) & k1.c_str() & k2.c_str();
}

// The circle takes the radius of its distance to the line, as far as its status lets it.
bool QslCSTangent::AdjustResize() {
    QslCirTracker* ring = CircleTracker();
    circle& own = CircleOf(ring);
    g_point centre = ring->GetCenter()->GetPoint();
    const double r = own.rad();
    const QSLStatusType status = ring->GetStatus();
    QslTracker* holder = ring->GetCenter()->GetUnmovableTracker(ring, nullptr, true);
    QslNode* pivot = ring->GetPivot();
    // The centre stays and the radius gives way: a circle of radius 5 whose centre is 7 from the
    // line gets radius 7.
    auto toLine = [&] {
        g_point foot(SegmentLine() & centre);
        own.rad() = GeoDistance(centre, foot);
    };
    switch (status) {
    case QSL_FREE:
        // Of two lines and a radius, "CENTER" is the form that puts the centre on the first
        // line ("CENTER_1ST" puts it on the second there); a circle carries it with "CENTER_1ST".
        if (holder != nullptr) {
            return own = holder->GetGeometry() & SegmentLine() & r &
                         (IsCircular(holder) ? "CENTER_1ST" : "CENTER");
        }
        toLine();
        return KeepOnSegment(status);
    // The result is not passed to KeepOnSegment, because that may rebuild the circle around
    // another centre and the centre is fixed here.
    case QSL_CENTER_FIXED:
        toLine();
        return true;
    case QSL_TWO_NODES_FIXED:
        if (pivot == nullptr || ring->GetClamp() == nullptr)
            return false;
        return own = SegmentLine() & pivot->GetPoint() & ring->GetClamp()->GetPoint();
    case QSL_RADIUS_AND_NODE_FIXED:
        if (pivot == nullptr)
            return false;
        return own = SegmentLine() & pivot->GetPoint() & r;
    case QSL_PIVOTED: {
        if (pivot == nullptr)
            return false;
        if (holder != nullptr)
            return own = holder->GetGeometry() & SegmentLine() & pivot->GetPoint() & "CENTER_1ST";
        g_point foot(SegmentLine() & pivot->GetPoint());
        // The smallest circle through the pivot that touches the line has the perpendicular from
        // the pivot as its diameter. A pivot 8 from the line gives radius 4; a pivot on the line
        // gives radius 0 and is refused.
        g_point middle(foot, pivot->GetPoint());
        const double radius = GeoDistance(middle, foot);
        if (radius <= GeoSnap())
            return false;
        own.set(middle, radius);
        return KeepOnSegment(status);
    }
    default:
        return KeepOnSegment(status);
    }
}

// Whether the circle touches the segment itself is measured against the bounded segment: the
// distance to the unbounded line equals the radius once the circle has been resized.
bool QslCSTangent::KeepOnSegment(QSLStatusType status) {
    if (!mpModel->GetBoundedSupport())
        return true;
    QslCirTracker* ring = CircleTracker();
    circle& own = CircleOf(ring);
    g_point centre = own.center();
    QslSegment* carried = Segment();
    // For a segment from (0,0) to (10,0) and a circle of radius 4 around (13,4), the line is 4
    // away but the segment 5, so the touching point is past the end. The circle is then rebuilt to
    // touch the line at (10,0).
    if (GeoEQ(GeoDistance(centre, carried->GetGeometry()), own.rad()))
        return true;
    QslNode* start = carried->GetStart();
    QslNode* end = carried->GetEnd();
    QslNode* nearer =
        GeoDistance(centre, start->GetPoint()) < GeoDistance(centre, end->GetPoint()) ? start : end;
    // A pivoted circle has to keep passing through its pivot, so its radius gives way; in the
    // other cases the radius is kept and the centre moves.
    if (status == QSL_PIVOTED && ring->GetPivot() != nullptr)
        return own = SegmentLine() & nearer->GetPoint() & ring->GetPivot()->GetPoint();
    return own = SegmentLine() & nearer->GetPoint() & own.rad();
}
