/*
 * Holds the angle between two segments at a value by turning one line or both. Create finds or
 * makes the apex node, picks a far node on each segment to mark the start and end rays, and builds
 * the DFs, each naming a line to turn and the other as its guide. Solve walks the DFs and returns
 * the first turn the trackers allow; Adjust then carries it out on the geometry. The angle is
 * measured from the start ray to the end ray, so far nodes, ray flags and DFs must change
 * together, as Update does.
 */
#include "qsl/QslAngular.h"

#include <cmath>
#include <new>

#include "QslLiesOn.h"
#include "geo/angle.h"
#include "geo/distance.h"
#include "geo/geolist.h"
#include "geo/line.h"
#include "geo/solvers.h"
#include "geo/tolerance.h"
#include "qsl/QslDF.h"
#include "qsl/QslDimSolution.h"
#include "qsl/QslLinTracker.h"
#include "qsl/QslModel.h"
#include "qsl/QslNode.h"
#include "qsl/QslSegment.h"
#include "qsl/QslTrackerSolution.h"

namespace {

QslSegment* SegmentOf(QslEntity* entity) {
    return dynamic_cast<QslSegment*>(entity);
}

// The segment's end farther from the point; its end node on a tie.
QslNode* FartherEnd(QslSegment* segment, g_point& from) {
    QslNode* start = segment->GetStart();
    QslNode* end = segment->GetEnd();
    return GeoDistance(from, start->GetPoint()) > GeoDistance(from, end->GetPoint()) ? start : end;
}

bool IsEndOf(QslNode* node, QslSegment* segment) {
    return node == segment->GetStart() || node == segment->GetEnd();
}

// Equal within the library's point tolerance.
bool SamePoint(const g_point& a, const g_point& b) {
    return a == b;
}

double Degrees(g_point& from, g_point& to) {
    return angle(from, to).deg();
}

} // namespace

QslAngular::~QslAngular() {
    // Create sets mpModel only once AddDimension has accepted the dimension, so a refused one is
    // not removed from the model.
    if (mpModel != nullptr)
        mpModel->RemoveDimension(this);
    // mpStartDF tells whether Create got as far as building the DFs. The virtual centre and the
    // extra solution are owned here too and go with them.
    if (mpStartDF != nullptr) {
        delete mpDoubleRotateDF;
        delete mpStartDF;
        delete mpStartContactDF;
        delete mpEndDF;
        delete mpEndContactDF;
        delete mpVirtualCenter;
        delete mpExtraSolution;
    }
}

QslTracker* QslAngular::FirstTracker() const {
    QslSegment* segment = SegmentOf(mpStart);
    return segment == nullptr ? nullptr : segment->GetTracker();
}

QslTracker* QslAngular::SecondTracker() const {
    QslSegment* segment = SegmentOf(mpEnd);
    return segment == nullptr ? nullptr : segment->GetTracker();
}

unsigned long QslAngular::Create(QslModel* model, QslSegment* first, QslSegment* second,
                                 QslNode* startHint, QslNode* endHint) {
    QslTracker* t1 = first->GetTracker();
    QslTracker* t2 = second->GetTracker();
    // Refused when both segments lie on one tracker, when both lines are held to an alignment,
    // such as one horizontal and one vertical, so that neither may turn, or when the lines are
    // parallel and have no apex.
    if (t1 == nullptr || t2 == nullptr || t1 == t2 ||
        (t1->GetAlignment() != QSL_EMPTY && t2->GetAlignment() != QSL_EMPTY) ||
        t1->IsParallel(t2, false)) {
        model->SetError(QSL_CREATION_REFUSED);
        return 0;
    }
    mpStart = first;
    mpEnd = second;
    const unsigned long handle = model->AddDimension(this);
    if (handle == 0)
        return 0;
    mpModel = model;
    g_point apex;
    if (!SetupCenterNode(apex)) {
        model->SetError(QSL_CREATION_REFUSED);
        return 0;
    }
    // Hints are taken only as a pair: two different nodes, neither of them the apex, each an end
    // of one of the segments. Otherwise the far nodes are chosen here.
    const bool hinted = startHint != nullptr && endHint != nullptr && startHint != endHint &&
                        startHint != mpCenterNode && endHint != mpCenterNode &&
                        (IsEndOf(startHint, first) || IsEndOf(startHint, second)) &&
                        (IsEndOf(endHint, first) || IsEndOf(endHint, second));
    if (hinted) {
        mpStartNode = startHint;
        mpEndNode = endHint;
    } else if (mpVirtualCenter != nullptr) {
        SetupAngleNodes(apex);
    } else {
        // When the apex is an end of the segment, the other end marks the ray; when it only lies
        // on the segment's line, the farther end does.
        mpStartNode = IsEndOf(mpCenterNode, first) ? first->GetOtherNode(mpCenterNode)
                                                   : FartherEnd(first, apex);
        mpEndNode = IsEndOf(mpCenterNode, second) ? second->GetOtherNode(mpCenterNode)
                                                  : FartherEnd(second, apex);
    }
    // Turning both lines needs both free of alignment; with one aligned, only the other can turn
    // and the single DFs are enough.
    if (t1->GetAlignment() == QSL_EMPTY && t2->GetAlignment() == QSL_EMPTY)
        mpDoubleRotateDF = new QslDF(mpCenterNode, t1, t2);
    mpStartDF = new QslDF(mpCenterNode, t1, t2);
    mpStartContactDF = new QslDF(mpCenterNode, t1, t2);
    mpEndDF = new QslDF(mpCenterNode, t2, t1);
    mpEndContactDF = new QslDF(mpCenterNode, t2, t1);
    first->AddDimaint(this);
    second->AddDimaint(this);
    CalculateOrientation();
    SetupVirtualRays();
    return handle;
}

// Where the trackers share a node the far ends are measured from that node; a crossing at an
// end of one segment makes that end the apex on the other line too; anywhere else a node of the
// dimension's own is made there.
bool QslAngular::SetupCenterNode(g_point& apex) {
    QslTracker* t1 = FirstTracker();
    QslTracker* t2 = SecondTracker();
    if (QslNode* common = t1->GetCommonNode(t2)) {
        mpCenterNode = common;
        apex = common->GetPoint();
        return true;
    }
    geolist_ref crossings = t1->GetGeometry() % t2->GetGeometry();
    if (!(apex = crossings))
        return false;
    auto endAt = [&apex](QslSegment* segment) -> QslNode* {
        if (SamePoint(apex, segment->GetStart()->GetPoint()))
            return segment->GetStart();
        if (SamePoint(apex, segment->GetEnd()->GetPoint()))
            return segment->GetEnd();
        return nullptr;
    };
    // The first segment's ends are tried first. The node found already belongs to its own segment,
    // so only the other line's tracker is linked to it.
    QslNode* centre = endAt(SegmentOf(mpStart));
    QslTracker* other = t2;
    if (centre == nullptr) {
        centre = endAt(SegmentOf(mpEnd));
        other = t1;
    }
    if (centre != nullptr) {
        mpCenterNode = centre;
        centre->AddTracker(other);
        other->AddNode(centre);
        return true;
    }
    // No end stands at the crossing, so a node is made there and linked with both trackers, each
    // way round. mpVirtualCenter marks it as owned here; mpCenterNode is the same node and must
    // not be deleted as well.
    auto* node = new QslNode;
    node->Create(mpModel, apex.x(), apex.y(), nullptr, false);
    mpVirtualCenter = node;
    mpCenterNode = node;
    node->AddTracker(t1);
    t1->AddNode(node);
    node->AddTracker(t2);
    t2->AddNode(node);
    return true;
}

void QslAngular::SetupAngleNodes(g_point& apex) {
    QslSegment* first = SegmentOf(mpStart);
    QslSegment* second = SegmentOf(mpEnd);
    // Where the apex lies within a segment, its two ends point opposite ways and either can mark
    // the ray. Where it lies outside, both ends are on the same side and the farther one is used.
    const bool onFirst = QslLiesOn(apex, first->GetGeometry());
    const bool onSecond = QslLiesOn(apex, second->GetGeometry());
    // The end ray should lie within a half turn counter-clockwise of the start ray; the
    // difference of the directions is taken within (-180, 180] so that a switch settles it.
    auto turnsBack = [&] {
        // Example: a start at 20 and an end at 350 give 330, taken as -30, so the end turns back;
        // switched to the segment's other end, at 170, it gives 150.
        double d = Degrees(apex, mpEndNode->GetPoint()) - Degrees(apex, mpStartNode->GetPoint());
        if (d > 180)
            d -= 360;
        else if (d <= -180)
            d += 360;
        return d < 0;
    };
    // Both segments run through the apex, so the start node stays and the end node is switched if
    // needed. Nodes chosen earlier are the starting point, so that a later Update keeps to the
    // same rays where it can.
    if (onFirst && onSecond) {
        if (mpStartNode == nullptr)
            mpStartNode = first->GetStart();
        if (mpEndNode == nullptr)
            mpEndNode = second->GetStart();
        if (turnsBack())
            SwitchEndNode(mpEndNode);
    } else if (onFirst) {
        if (mpStartNode == nullptr)
            mpStartNode = first->GetStart();
        mpEndNode = FartherEnd(second, apex);
        if (turnsBack())
            SwitchEndNode(mpStartNode);
    } else if (onSecond) {
        mpStartNode = FartherEnd(first, apex);
        if (mpEndNode == nullptr)
            mpEndNode = second->GetStart();
        if (turnsBack())
            SwitchEndNode(mpEndNode);
    } else {
        mpStartNode = FartherEnd(first, apex);
        mpEndNode = FartherEnd(second, apex);
    }
}

void QslAngular::SwitchEndNode(QslNode* node) {
    if (node == mpStartNode)
        mpStartNode = SegmentOf(mpStart)->GetOtherNode(node);
    else if (node == mpEndNode)
        mpEndNode = SegmentOf(mpEnd)->GetOtherNode(node);
}

void QslAngular::CalculateOrientation() {
    if (mpCenterNode == nullptr || mpStartNode == nullptr || mpEndNode == nullptr)
        return;
    g_point& centre = mpCenterNode->GetPoint();
    mStartOrientation = QslOrientation(centre, mpStartNode->GetPoint());
    mEndOrientation = QslOrientation(centre, mpEndNode->GetPoint());
    mOrientationX = centre.x() - mpStartNode->x();
    mOrientationY = centre.y() - mpStartNode->y();
}

void QslAngular::SetupVirtualRays() {
    g_point& centre = mpCenterNode->GetPoint();
    // A far node lying on the apex gives no direction. Its ray keeps the flag it had, and
    // mbVirtualRays goes off, so that GetImplementedValue measures between the lines instead of
    // the nodes.
    const bool startApart = !SamePoint(mpStartNode->GetPoint(), centre);
    const bool endApart = !SamePoint(mpEndNode->GetPoint(), centre);
    if (startApart)
        mStartRayDirection = GetDirectionFlag(centre, mpStartNode->GetPoint());
    if (endApart)
        mEndRayDirection = GetDirectionFlag(centre, mpEndNode->GetPoint());
    mbVirtualRays = startApart && endApart;
}

// The ray is told by the tracker the DF turns, so that a contact DF refreshes its own ray.
void QslAngular::UpdateVirtualRay(QslDF* df) {
    auto* tracker = dynamic_cast<QslLinTracker*>(df->mpTracker);
    if (tracker == nullptr)
        return;
    g_point& centre = mpCenterNode->GetPoint();
    if (df->mpTracker == mpStartDF->mpTracker) {
        mStartRayDirection = GetDirectionFlag(centre, mpStartNode->GetPoint());
        tracker->SetupVirtualRays(mpCenterNode, mpStartNode, mStartRayDirection);
    } else {
        mEndRayDirection = GetDirectionFlag(centre, mpEndNode->GetPoint());
        tracker->SetupVirtualRays(mpCenterNode, mpEndNode, mEndRayDirection);
    }
}

double QslAngular::Direction(QslNode* node) const {
    return Degrees(mpCenterNode->GetPoint(), node->GetPoint());
}

double QslAngular::GetImplementedValue() const {
    if (mpCenterNode == nullptr || mpStartNode == nullptr || mpEndNode == nullptr)
        return 0;
    g_point& centre = mpCenterNode->GetPoint();
    double v = 0;
    // With both rays known the value is the end direction less the start direction: a start at 350
    // and an end at 20 give -330, which the return brings to 30.
    if (!SamePoint(centre, mpStartNode->GetPoint()) && !SamePoint(centre, mpEndNode->GetPoint()) &&
        mbVirtualRays) {
        v = Direction(mpEndNode) - Direction(mpStartNode);
    } else if (mpEnd == nullptr) {
        v = 0;
    } else if (!mbVirtualRays) {
        auto& l1 = static_cast<line&>(FirstTracker()->GetGeometry());
        auto& l2 = static_cast<line&>(SecondTracker()->GetGeometry());
        v = angle(l1, l2).deg();
        if (mPrimaryType != QSL_REFERENCE) {
            if (v < 0 && GetValue(nullptr) > 0)
                v = -v;
            if (mValue > 90)
                v = 180 - v;
        }
    } else {
        // A far node has come to lie on the apex since the rays were set up, so the stored flags
        // choose the direction along each line.
        auto& l1 = static_cast<line&>(FirstTracker()->GetGeometry());
        auto& l2 = static_cast<line&>(SecondTracker()->GetGeometry());
        v = angle(l1, mStartRayDirection ? 1 : 0, l2, mEndRayDirection ? 1 : 0).deg();
    }
    return v < 0 ? v + 360 : v;
}

// Serves to walk the nodes: null gives the start node, then come the end node and the apex, and
// the apex gives null.
QslNode* QslAngular::GetOtherNode(QslNode* node) const {
    if (node == nullptr)
        return mpStartNode;
    if (node == mpStartNode)
        return mpEndNode;
    if (node == mpEndNode)
        return mpCenterNode;
    return nullptr;
}

QslTracker* QslAngular::GetOtherTracker(QslTracker* tracker) const {
    QslTracker* first = FirstTracker();
    QslTracker* second = SecondTracker();
    if (tracker == first)
        return second;
    if (tracker == nullptr || tracker == second)
        return first;
    return nullptr;
}

bool QslAngular::SameAs(QslDimension* other) const {
    // A parallel dimension on the same two entities counts as the same too, and the order of the
    // entities does not matter.
    if (other == nullptr || (other->GetType() != QSL_ANGLE && other->GetType() != QSL_PARALLEL))
        return false;
    return (other->GetStart() == mpStart && other->GetEnd() == mpEnd) ||
           (other->GetStart() == mpEnd && other->GetEnd() == mpStart);
}

// The rays' trackers: the segments' own, or an arc's lines through its ends.
void QslAngular::SetStatus(QSLStatusType status, QslDF*) {
    mStatus = status;
    if (mpStartDF == nullptr)
        return;
    mpStartDF->mpTracker->UpdateStatus(status, this, true);
    mpEndDF->mpTracker->UpdateStatus(status, this, true);
}

QSLStatusType QslAngular::CalculateStatus() const {
    auto blocked = [](QslTracker* t) {
        return t->GetStatus() == QSL_FIXED || t->GetAlignment() != QSL_EMPTY;
    };
    if (mpStartDF == nullptr)
        return QSL_FIXED;
    const bool first = blocked(mpStartDF->mpTracker);
    const bool second = blocked(mpEndDF->mpTracker);
    if (first && second)
        return QSL_FIXED;
    return first || second ? QSL_TWO_NODES_FIXED : QSL_FREE;
}

void QslAngular::UpdateDoubleRotateDF() {
    // A line may gain or lose its alignment after Create: the DF is dropped while either line has
    // one and made again when both are free.
    if (mpStartDF->mpTracker->GetAlignment() != QSL_EMPTY ||
        mpEndDF->mpTracker->GetAlignment() != QSL_EMPTY) {
        delete mpDoubleRotateDF;
        mpDoubleRotateDF = nullptr;
    } else if (mpDoubleRotateDF == nullptr) {
        mpDoubleRotateDF = new QslDF(mpCenterNode, mpStartDF->mpTracker, mpEndDF->mpTracker);
    }
}

void QslAngular::SetCenter(QslNode* centre) {
    mpCenterNode = centre;
    for (QslDF* df : {mpStartDF, mpStartContactDF, mpEndDF, mpEndContactDF, mpDoubleRotateDF}) {
        if (df != nullptr)
            df->mpNode = centre;
    }
}

void QslAngular::RenewDFs() {
    QslTracker* first = FirstTracker();
    QslTracker* second = SecondTracker();
    // The DFs are pointed at the new trackers in place rather than made anew, so a solution that
    // holds one of them stays valid.
    if (mpStartDF->mpTracker == first && mpEndDF->mpTracker == second)
        return;
    for (QslDF* df : {mpStartDF, mpStartContactDF}) {
        df->mpTracker = first;
        df->mpGuide = second;
    }
    for (QslDF* df : {mpEndDF, mpEndContactDF}) {
        df->mpTracker = second;
        df->mpGuide = first;
    }
}

void QslAngular::Update(QslEntity* oldEntity, QslEntity* newEntity) {
    if (mpStartDF == nullptr)
        return;
    if (auto* oldNode = dynamic_cast<QslNode*>(oldEntity)) {
        auto* newNode = dynamic_cast<QslNode*>(newEntity);
        if (oldNode == mpCenterNode)
            SetCenter(newNode);
        else if (oldNode == mpStartNode)
            mpStartNode = newNode;
        else if (oldNode == mpEndNode)
            mpEndNode = newNode;
    } else if (auto* oldPrimitive = dynamic_cast<QslPrimitive*>(oldEntity)) {
        auto* newPrimitive = dynamic_cast<QslPrimitive*>(newEntity);
        // If segment A-B gives way to A-C with the apex at A, the ray marked by B is now marked by
        // C. If the two primitives meet at a node other than the apex, the apex moves to the new
        // primitive's other end.
        QslNode* common =
            newPrimitive == nullptr ? nullptr : oldPrimitive->GetCommonNode(newPrimitive);
        if (common != nullptr && common == mpCenterNode) {
            QslNode* o = oldPrimitive->GetOtherNode(common);
            QslNode* n = newPrimitive->GetOtherNode(common);
            if (mpStartNode == o)
                mpStartNode = n;
            else if (mpEndNode == o)
                mpEndNode = n;
        } else if (common != nullptr) {
            SetCenter(newPrimitive->GetOtherNode(common));
        }
    }
    // The order matters: trackers are renewed first, far nodes are chosen again where the apex is
    // virtual, and only then are orientations and ray flags read from those nodes.
    RenewDFs();
    if (mpVirtualCenter != nullptr)
        SetupAngleNodes(mpVirtualCenter->GetPoint());
    CalculateOrientation();
    mbImplementable = !FirstTracker()->IsParallel(SecondTracker(), true);
    SetupVirtualRays();
    UpdateDoubleRotateDF();
}

// Gives the start DF, the end DF, then the contact DFs, and null after the last. A contact DF is
// given only if its line is not pivoted and touches circles; second is then set, and Solve treats
// it as a contact turn.
QslDF* QslAngular::GetNextDF(QslDF* previous, bool* second) {
    *second = false;
    if (previous == nullptr)
        return mpStartDF;
    if (previous == mpStartDF)
        return mpEndDF;
    // GetCirContacts leaves its findings in mContacts, which AdjustSingleRotation reads later, so
    // this test also prepares the contact turn.
    auto touchesCircles = [this](QslDF* df) {
        return df->mpTracker->GetStatus() != QSL_PIVOTED &&
               df->mpTracker->GetCirContacts(mContacts) != 0;
    };
    if (previous == mpEndDF && touchesCircles(mpStartContactDF)) {
        *second = true;
        return mpStartContactDF;
    }
    if ((previous == mpEndDF || previous == mpStartContactDF) && touchesCircles(mpEndContactDF)) {
        *second = true;
        return mpEndContactDF;
    }
    return nullptr;
}

bool QslAngular::IsLastDF(QslDF* df) const {
    return df == mpDoubleRotateDF || (mpDoubleRotateDF == nullptr && df == mpEndContactDF);
}

QslTracker* QslAngular::GetCenterTracker() {
    return mpCenterNode->GetUnmovableTracker(mpStartDF->mpTracker, mpEndDF->mpTracker, false);
}

// Pass null for the first solution and the DF of the last one for the next; nothing follows the
// double rotation. The returned solution is new and not kept here, while mpExtraSolution stays
// owned by the dimension.
QslDimSolution* QslAngular::Solve(QslDF* df) {
    if (mpStartDF == nullptr || (df != nullptr && df == mpDoubleRotateDF))
        return nullptr;
    bool second = false;
    for (QslDF* p = GetNextDF(df, &second); p != nullptr; p = GetNextDF(p, &second)) {
        auto* tracker = dynamic_cast<QslLinTracker*>(p->mpTracker);
        const QSLStatusType status = p->mpTracker->GetStatus();
        if (tracker == nullptr || tracker->GetAlignment() != QSL_EMPTY || status == QSL_FIXED ||
            status == QSL_DIRECTION_FIXED)
            continue;
        QslTrackerSolution* solution = nullptr;
        if (second) {
            solution = tracker->Solve(p->mpGuide, nullptr, false);
        } else {
            // A pivoted line turns about its pivot, any other about the apex. AdjustSingleRotation
            // tells the two cases apart by this mpNode.
            p->mpNode = status == QSL_PIVOTED ? tracker->GetPivot() : mpCenterNode;
            solution = tracker->Solve(p->mpNode, p->mpGuide, mpCenterNode);
        }
        if (solution != nullptr) {
            solution->mpSubject = mpCenterNode;
            return new QslDimSolution(p, solution, second ? QSL_OP_RETRYABLE : QSL_OP_TURN);
        }
    }
    auto* first = dynamic_cast<QslLinTracker*>(mpStartDF->mpTracker);
    auto* last = dynamic_cast<QslLinTracker*>(mpEndDF->mpTracker);
    if (mpDoubleRotateDF == nullptr || first == nullptr || last == nullptr ||
        first->GetStatus() == QSL_FIXED || last->GetStatus() == QSL_FIXED)
        return nullptr;
    // Both lines can turn only if the apex has a tracker to move along; AdjustDoubleRotation takes
    // its locus from the same mpCenterTracker.
    mpCenterTracker = GetCenterTracker();
    if (mpCenterTracker == nullptr)
        return nullptr;
    // Each line turns about its pivot or, lacking one, its far node. The apex itself cannot serve,
    // since it is the node that moves.
    mpStartDF->mpNode = first->GetStatus() == QSL_PIVOTED ? first->GetPivot() : mpStartNode;
    mpEndDF->mpNode = last->GetStatus() == QSL_PIVOTED ? last->GetPivot() : mpEndNode;
    if (mpStartDF->mpNode == mpCenterNode || mpEndDF->mpNode == mpCenterNode)
        return nullptr;
    QslTrackerSolution* s1 = first->Solve(mpStartDF->mpNode, mpCenterTracker, mpCenterNode);
    if (s1 == nullptr)
        return nullptr;
    QslTrackerSolution* s2 = last->Solve(mpEndDF->mpNode, mpCenterTracker, mpCenterNode);
    if (s2 == nullptr) {
        delete s1;
        return nullptr;
    }
    // One half of the double rotation is kept here and the other returned. The half kept from an
    // earlier walk is freed first.
    delete mpExtraSolution;
    mpExtraSolution = new QslDimSolution(mpDoubleRotateDF, s2, QSL_OP_ANGLE);
    return new QslDimSolution(mpDoubleRotateDF, s1, QSL_OP_ANGLE);
}

void QslAngular::MoveNode(QslNode* node, const g_point& to) {
    g_point target(to);
    node->SetPosition(target.x(), target.y(), false);
}

bool QslAngular::Adjust(QslDimSolution* solution) {
    if (solution->mOpCode == QSL_OP_ANGLE)
        return AdjustDoubleRotation(solution);
    return AdjustSingleRotation(solution);
}

// The apex goes to a point of its locus from which the two far nodes are seen under the value,
// and each line turns about its far node through it. The apex is placed there and held, so that
// the lines' alignment keeps it at their crossing.
bool QslAngular::AdjustDoubleRotation(QslDimSolution* solution) {
    if (mpCenterTracker == nullptr)
        return false;
    g_point& a = mpStartDF->mpNode->GetPoint();
    g_point& b = mpEndDF->mpNode->GetPoint();
    const double value = GetValue(nullptr);
    g_point candidates[4];
    int count = 0;
    if (mpCenterTracker->GetCenter() != nullptr) {
        count = AdjustDoubleRotateAngleOnCircle(
            static_cast<circle&>(mpCenterTracker->GetGeometry()), a, b, value, candidates);
    } else {
        UpdateCenterTracker();
        count = AdjustDoubleRotateAngle(a, b, static_cast<line&>(mpCenterTracker->GetGeometry()),
                                        value, candidates);
    }
    for (int i = 0; i < count; ++i) {
        // A candidate can lie on the wrong side of the two nodes, so the directed angle decides:
        // with a value of 60, one that sees them under -60 counts as 300 and is passed over.
        double d = Degrees(candidates[i], mpEndNode->GetPoint()) -
                   Degrees(candidates[i], mpStartNode->GetPoint());
        if (d < 0)
            d += 360;
        if (std::fabs(value - d) < GeoDif()) {
            auto& first = static_cast<line&>(mpStartDF->mpTracker->GetGeometry());
            auto& second = static_cast<line&>(mpEndDF->mpTracker->GetGeometry());
            first = a & candidates[i];
            second = b & candidates[i];
            MoveNode(mpCenterNode, candidates[i]);
            mpCenterNode->SetStatus(QSL_FIXED);
            solution->mpObjectNode = mpCenterNode;
            if (mpExtraSolution != nullptr)
                mpExtraSolution->mpObjectNode = mpCenterNode;
            return true;
        }
    }
    return false;
}

bool QslAngular::CalculateObjectLine(QslNode*& other, QslDimSolution* solution) {
    QslDF* df = solution->GetDF();
    auto& turned = static_cast<line&>(df->mpTracker->GetGeometry());
    g_point& centre = mpCenterNode->GetPoint();
    const double value = GetValue(nullptr);
    // The ray that does not turn is the reference: the end ray when the start line turns, and the
    // reverse. AdjustRotateAngle gets the turned line and its ray flag by address, so both can
    // change here.
    if (df->mpTracker == mpStartDF->mpTracker) {
        if (df->mpNode != mpCenterNode)
            mEndRayDirection = GetDirectionFlag(centre, mpEndNode->GetPoint());
        other = mpEndNode;
        return AdjustRotateAngle(centre, mpEndNode->GetPoint(), true, value, &mStartRayDirection,
                                 &turned);
    }
    if (df->mpNode != mpCenterNode)
        mStartRayDirection = GetDirectionFlag(centre, mpStartNode->GetPoint());
    other = mpStartNode;
    return AdjustRotateAngle(centre, mpStartNode->GetPoint(), false, value, &mEndRayDirection,
                             &turned);
}

// A turn that left the measured value half a turn off (either way) flips the ray whose node
// went over to the other side of the apex.
bool QslAngular::RepairHalfTurn() {
    const double measured = GetImplementedValue();
    const double target = GetValue(nullptr);
    const double play = mpModel->AngularPlay().deg();
    const double off = std::fabs(measured - target);
    // Passes when the value is met, and also when the error is not close to a half turn, as no
    // flip would mend it. Example: 240 measured for a value of 60 is 180 off and goes on.
    if (!(off > play) || mpEnd == nullptr || !(std::fabs(off - 180) < play))
        return true;
    g_point& centre = mpCenterNode->GetPoint();
    QslNode* flipped = nullptr;
    // The flags hold the side each ray should be on, so the node that disagrees with its flag is
    // the one that went across.
    if (GetDirectionFlag(centre, mpEndNode->GetPoint()) != mEndRayDirection)
        flipped = mpEndNode;
    else if (GetDirectionFlag(centre, mpStartNode->GetPoint()) != mStartRayDirection)
        flipped = mpStartNode;
    if (flipped == nullptr || !flipped->IsAdjustable(nullptr))
        return false;
    // Mirrors the node through the apex at the same distance: with the apex at (0, 0), a node at
    // (3, 0) goes to (-3, 0).
    angle back(flipped->GetPoint(), centre);
    g_point opposite(centre & back & GeoDistance(centre, flipped->GetPoint()));
    MoveNode(flipped, opposite);
    flipped->AdjustTrackers(nullptr);
    return true;
}

bool QslAngular::AdjustSingleRotation(QslDimSolution* solution) {
    QslDF* df = solution->GetDF();
    auto* tracker = dynamic_cast<QslLinTracker*>(df->mpTracker);
    if (tracker == nullptr || df->mpNode == nullptr)
        return false;
    line& turned = tracker->GetLine();
    QslNode* other = nullptr;
    // The second test does the turning itself; when it fails, the line is laid by the branch
    // without rays.
    if (mbVirtualRays && CalculateObjectLine(other, solution)) {
        const bool onFirst = df->mpTracker == mpStartDF->mpTracker;
        if (df->mpNode == mpCenterNode) {
            QslNode* node = onFirst ? mpStartNode : mpEndNode;
            g_point foot(node->GetPoint());
            foot = turned;
            MoveNode(node, foot);
        } else {
            // The line has to pass through its own node rather than the old apex, so it is put
            // there and the apex moves to the crossing with the guide. With no crossing the apex
            // stays.
            turned = df->mpNode->GetPoint();
            if (mpEnd != nullptr) {
                g_point apex(mpCenterNode->GetPoint());
                geolist_ref crossings = turned % df->mpGuide->GetGeometry();
                if (apex = crossings)
                    MoveNode(mpCenterNode, apex);
                if (mpVirtualCenter != nullptr) {
                    SetupAngleNodes(mpCenterNode->GetPoint());
                    df->mpNode = onFirst ? mpStartNode : mpEndNode;
                }
            }
        }
        if (!RepairHalfTurn())
            return false;
        if (solution->mOpCode != QSL_OP_RETRYABLE && df->mpNode == mpCenterNode)
            solution->mpPivot = mpCenterNode;
        UpdateVirtualRay(df);
    } else {
        // Lines without rays cross at 90 at most, so a value of 120 is laid as 60. With
        // mbVirtualRays off, GetImplementedValue measures between the lines until SetupVirtualRays
        // finds both rays again.
        double value = GetValue(nullptr);
        if (value > 90)
            value = 180 - value;
        angle a(value);
        turned = df->mpGuide->GetGeometry() & mpCenterNode->GetPoint() & a;
        mbVirtualRays = false;
        tracker->ResetRay();
    }
    if (solution->mOpCode == QSL_OP_RETRYABLE) {
        // For a contact turn, mContacts as last filled by GetNextDF gives the region; if there is
        // one, the line through its two points replaces the line computed above.
        g_point p1;
        g_point p2;
        if (tracker->GetSafeRegion(mContacts, p1, p2))
            turned = g_point(p1, p2);
    }
    return true;
}

void QslAngular::CalculateDirections(double* d1, double* d2) {
    auto offset = [this](QslNode* node, QslTracker* tracker) {
        // Along a vertical line x does not change, so y tells the side of the apex; otherwise x
        // does. IsCongruent uses only the sign and whether the offset is near zero.
        if (tracker != nullptr && tracker->IsVertical())
            return node->y() - mpCenterNode->y();
        return node->x() - mpCenterNode->x();
    };
    *d1 = offset(mpStartNode, FirstTracker());
    *d2 = offset(mpEndNode, SecondTracker());
}

bool QslAngular::IsCongruent(QslAngular* other) {
    if (other == nullptr || !mbEnabled || !other->mbEnabled || mpCenterNode == nullptr ||
        other->mpCenterNode == nullptr)
        return false;
    double mine[2];
    double theirs[2];
    CalculateDirections(&mine[0], &mine[1]);
    other->CalculateDirections(&theirs[0], &theirs[1]);
    auto agree = [](double a, double b) {
        return (a < 0 && b < 0) || (a > 0 && b > 0) ||
               (std::fabs(a) < GeoSnap() && std::fabs(b) < GeoSnap());
    };
    const bool startAgree = agree(mine[0], theirs[0]);
    const bool endAgree = agree(mine[1], theirs[1]);
    const double value = GetValue(nullptr);
    const double otherValue = other->GetValue(nullptr);
    // With both rays on the same sides, or both reversed, the values must be equal. One reversed
    // ray gives the supplement: 60 and 120 match, since 60 - 180 + 120 is 0.
    if (startAgree == endAgree)
        return std::fabs(value - otherValue) < GeoDif();
    return std::fabs(value - 180 + otherValue) < GeoDif();
}
