#include "qsl/QslAngularArc.h"

#include <cmath>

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
    return d > 0 ? d : d + 360;
}

} // namespace

QslAngularArc::~QslAngularArc() {
    if (mpModel != nullptr)
        mpModel->RemoveDimension(this);
    delete mpOwnStartTracker;
    delete mpOwnEndTracker;
    delete mpOwnCenterTracker;
}

unsigned long QslAngularArc::Create(QslModel* model, QslArc* arc, bool add) {
    mpStart = arc;
    unsigned long handle = 1;
    if (add && (handle = model->AddDimension(this)) == 0) {
        model->SetError(QSL_CREATION_REFUSED);
        return 0;
    }
    mpCenterNode = arc->GetCenter();
    mpStartNode = arc->GetStart();
    mpEndNode = arc->GetEnd();
    mpStartTracker = mpCenterNode->GetCommonLinTracker(mpStartNode);
    if (mpStartTracker == nullptr)
        mpStartTracker = mpOwnStartTracker = new QslLinTracker(model, mpCenterNode, mpStartNode);
    mpEndTracker = mpCenterNode->GetCommonLinTracker(mpEndNode);
    if (mpEndTracker == nullptr)
        mpEndTracker = mpOwnEndTracker = new QslLinTracker(model, mpCenterNode, mpEndNode);
    if (mpStartTracker->GetAlignment() == QSL_EMPTY && mpEndTracker->GetAlignment() == QSL_EMPTY)
        mpDoubleRotateDF = new QslDF(mpCenterNode, mpStartTracker, mpEndTracker);
    g_point& centre = mpCenterNode->GetPoint();
    mpStartDF = new QslDF(mpCenterNode, mpStartTracker, mpEndTracker);
    mpStartContactDF = new QslDF(mpCenterNode, mpStartTracker, mpEndTracker);
    mStartRayDirection = GetDirectionFlag(centre, mpStartNode->GetPoint());
    mpEndDF = new QslDF(mpCenterNode, mpEndTracker, mpStartTracker);
    mpEndContactDF = new QslDF(mpCenterNode, mpEndTracker, mpStartTracker);
    mEndRayDirection = GetDirectionFlag(centre, mpEndNode->GetPoint());
    mpModel = model;
    arc->AddDimaint(this);
    CalculateOrientation();
    return handle;
}

void QslAngularArc::Update(QslEntity*, QslEntity*) {
    if (mpStartDF == nullptr)
        return;
    SetupVirtualRays();
    UpdateDoubleRotateDF();
}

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
    const double check = startRay ? Sweep(centre, p, mpEndNode->GetPoint())
                                  : Sweep(centre, mpStartNode->GetPoint(), p);
    if (std::fabs(check - GetValue(nullptr)) > GeoDif())
        p = g_point(crossings[1]);
    node->SetPosition(p.x(), p.y(), false);
    node->SetStatus(QSL_FIXED);
    solution->mpObjectNode = node;
    return true;
}
