/*
 * Measures and drives the sweep of an arc, in degrees, between the ray from its centre to its
 * start and the ray to its end. Create finds or makes a linear tracker for both rays and builds
 * the QslDF objects that pair a ray to move with the ray guiding it. Adjust then turns a solution
 * into a node position: the centre goes to the crossing of the rays, or an end of the arc goes to
 * a crossing of its ray with the arc's circle. Ray trackers can be found ones or new ones, and the
 * mpOwn pointers record those this object must delete.
 */
#include "qsl/QslAngularArc.h"

#include <cmath>
#include <utility>

#include "geo/angle.h"
#include "geo/arc.h"
#include "geo/geoitem.h"
#include "geo/geolist.h"
#include "geo/line.h"
#include "geo/solvers.h"
#include "geo/tolerance.h"
#include "qsl/QslArc.h"
#include "qsl/QslDF.h"
#include "qsl/QslDimSolution.h"
#include "qsl/QslLinTracker.h"
#include "qsl/QslModel.h"
#include "qsl/QslNode.h"

namespace {

// The counter-clockwise sweep about the centre from one point to the other, in degrees; equal
// directions make a full turn, as an arc's sweep does.
double Sweep(g_point& centre, g_point& from, g_point& to) {
    const double d = angle(centre, to).deg() - angle(centre, from).deg();
    // Directions of 350 and 10 degrees give 10 - 350 = -340, so the sweep is 20.
    return d > 0 ? d : d + 360;
}

} // namespace

QslAngularArc::~QslAngularArc() {
    if (mpModel != nullptr)
        mpModel->RemoveDimension(this);
    // The field is nulled before its tracker is deleted, so it holds no dangling pointer while the
    // tracker's destructor runs.
    for (QslLinTracker** own : {&mpOwnStartTracker, &mpOwnEndTracker, &mpOwnCenterTracker})
        delete std::exchange(*own, nullptr);
}

// Reuses a linear tracker that the centre and the node already share. The parameter own is written
// only when a new one is made, which hands it to the destructor.
QslTracker* QslAngularArc::RayThrough(QslNode* node, QslLinTracker*& own) {
    QslTracker* line = mpCenterNode->GetCommonLinTracker(node);
    return line != nullptr ? line : own = new QslLinTracker(mpModel, mpCenterNode, node);
}

unsigned long QslAngularArc::Create(QslModel* model, QslArc* arc, bool add) {
    mpStart = arc;
    // With add false nothing is registered and the handle stays 1, so 0 still means refusal.
    unsigned long handle = 1;
    if (add && (handle = model->AddDimension(this)) == 0) {
        model->SetError(QSL_CREATION_REFUSED);
        return 0;
    }
    mpCenterNode = arc->GetCenter();
    mpStartNode = arc->GetStart();
    mpEndNode = arc->GetEnd();
    // Set only after registration has succeeded, since the destructor takes a non-null model as
    // its cue to call RemoveDimension. It must also precede RayThrough, which passes the model to
    // new trackers.
    mpModel = model;
    mpStartTracker = RayThrough(mpStartNode, mpOwnStartTracker);
    mpEndTracker = RayThrough(mpEndNode, mpOwnEndTracker);
    if (mpStartTracker->GetAlignment() == QSL_EMPTY && mpEndTracker->GetAlignment() == QSL_EMPTY)
        mpDoubleRotateDF = new QslDF(mpCenterNode, mpStartTracker, mpEndTracker);
    g_point& centre = mpCenterNode->GetPoint();
    mpStartDF = new QslDF(mpCenterNode, mpStartTracker, mpEndTracker);
    mpStartContactDF = new QslDF(mpCenterNode, mpStartTracker, mpEndTracker);
    mStartRayDirection = GetDirectionFlag(centre, mpStartNode->GetPoint());
    // The tracker to move comes second and its guide third, so the end pair swaps the two rays.
    mpEndDF = new QslDF(mpCenterNode, mpEndTracker, mpStartTracker);
    mpEndContactDF = new QslDF(mpCenterNode, mpEndTracker, mpStartTracker);
    mEndRayDirection = GetDirectionFlag(centre, mpEndNode->GetPoint());
    arc->AddDimaint(this);
    CalculateOrientation();
    return handle;
}

// Redirects pointers only: it deletes nothing and leaves the mpOwn fields to the caller.
void QslAngularArc::ReplaceTracker(QslTracker* old, QslTracker* replacement) {
    for (QslTracker** tracker : {&mpStartTracker, &mpEndTracker, &mpCenterTracker}) {
        if (*tracker == old)
            *tracker = replacement;
    }
    for (QslDF* df : {mpStartDF, mpStartContactDF, mpEndDF, mpEndContactDF, mpDoubleRotateDF}) {
        if (df == nullptr)
            continue;
        if (df->mpTracker == old)
            df->mpTracker = replacement;
        if (df->mpGuide == old)
            df->mpGuide = replacement;
    }
}

void QslAngularArc::ForgetTracker(QslTracker* tracker) {
    // Ownership is dropped first so that the destructor cannot delete this tracker again;
    // RayThrough may then refill the field with a replacement.
    if (tracker == mpOwnCenterTracker) {
        mpOwnCenterTracker = nullptr;
        if (mpCenterTracker == tracker)
            mpCenterTracker = nullptr;
    }
    for (QslLinTracker** own : {&mpOwnStartTracker, &mpOwnEndTracker}) {
        if (*own == tracker)
            *own = nullptr;
    }
    if (tracker == mpStartTracker)
        ReplaceTracker(tracker, RayThrough(mpStartNode, mpOwnStartTracker));
    if (tracker == mpEndTracker)
        ReplaceTracker(tracker, RayThrough(mpEndNode, mpOwnEndTracker));
}

void QslAngularArc::Update(QslEntity*, QslEntity*) {
    if (mpStartDF == nullptr)
        return;
    SetupVirtualRays();
    UpdateDoubleRotateDF();
}

// GetGeometry rebuilds the arc from its nodes, so the value follows their present positions, not
// the requested angle.
double QslAngularArc::GetImplementedValue() const {
    auto* arcEntity = dynamic_cast<QslArc*>(mpStart);
    if (arcEntity == nullptr)
        return 0;
    return angle(static_cast<arc&>(arcEntity->GetGeometry())).deg();
}

QslTracker* QslAngularArc::GetCenterTracker() {
    if (mpOwnCenterTracker == nullptr)
        mpOwnCenterTracker = new QslLinTracker(mpModel, mpCenterNode);
    return mpOwnCenterTracker;
}

void QslAngularArc::UpdateCenterTracker() {
    // The bisector is made on demand by GetCenterTracker; until then there is nothing to keep in
    // step.
    if (mpOwnCenterTracker == nullptr)
        return;
    g_point middle(mpStartNode->GetPoint(), mpEndNode->GetPoint());
    mpOwnCenterTracker->GetLine() = middle & mpCenterNode->GetPoint();
}

bool QslAngularArc::Adjust(QslDimSolution* solution) {
    if (!QslAngular::Adjust(solution))
        return false;
    QslDF* df = solution->GetDF();
    if (solution->mOpCode == QSL_OP_ANGLE) {
        // A copy, so the node itself moves only through SetPosition, and only if the assignment
        // from the crossings below succeeds.
        g_point centre(mpCenterNode->GetPoint());
        geolist_ref crossings = mpStartTracker->GetGeometry() % mpEndTracker->GetGeometry();
        if (centre = crossings)
            mpCenterNode->SetPosition(centre.x(), centre.y(), false);
        mpCenterNode->SetStatus(QSL_FIXED);
        solution->mpObjectNode = mpCenterNode;
        if (mpExtraSolution != nullptr)
            mpExtraSolution->mpObjectNode = mpCenterNode;
        return true;
    }
    auto* arcEntity = static_cast<QslArc*>(mpStart);
    geolist_ref crossings = df->mpTracker->GetGeometry() % arcEntity->GetTracker()->GetGeometry();
    if (crossings.count() < 2)
        return true;
    g_point p(crossings[0]);
    g_point& centre = mpCenterNode->GetPoint();
    const bool startRay = df == mpStartDF || df == mpStartContactDF;
    QslNode* node = startRay ? mpStartNode : mpEndNode;
    // The moving end is replaced by the candidate while the other end stays. With the end at 90
    // degrees and a value of 60, a candidate at 30 gives 60 and is kept; the opposite one at 210
    // gives 240, so the other crossing is taken.
    const double check = startRay ? Sweep(centre, p, mpEndNode->GetPoint())
                                  : Sweep(centre, mpStartNode->GetPoint(), p);
    if (std::fabs(check - GetValue(nullptr)) > GeoDif())
        p = g_point(crossings[1]);
    node->SetPosition(p.x(), p.y(), false);
    node->SetStatus(QSL_FIXED);
    solution->mpObjectNode = node;
    return true;
}
