#include <initializer_list>
#include <utility>

#include "geo/distance.h"
#include "geo/geolist.h"
#include "geo/tolerance.h"
#include "qsl/QslLinTracker.h"
#include "qsl/QslModel.h"
#include "qsl/QslNNDistance.h"
#include "qsl/QslNode.h"
#include "qsl/QslParallel.h"
#include "qsl/QslSegment.h"
#include "qsl/QslSymmetry.h"

QslNNSymmetry::~QslNNSymmetry() {
    // Without a centre the symmetry builds no line when the one it made goes below.
    mpCenter = nullptr;
    if (mpOwnerSymmetry != nullptr)
        mpOwnerSymmetry->ForgetPart(this);
    if (mpDistance1 != nullptr) {
        delete std::exchange(mpDistance1, nullptr);
        delete std::exchange(mpDistance2, nullptr);
        delete std::exchange(mpNormal, nullptr);
    }
    delete std::exchange(mpFoot, nullptr);
    delete std::exchange(mpLinTracker, nullptr);
}

void QslNNSymmetry::ForgetDimension(QslDimension* dimension) {
    if (dimension == mpDistance1)
        mpDistance1 = nullptr;
    else if (dimension == mpDistance2)
        mpDistance2 = nullptr;
    else if (dimension == mpNormal)
        mpNormal = nullptr;
}

bool QslNNSymmetry::CreateDistances(QslModel* model, QslNode* centre, QslNode* first,
                                    QslNode* second) {
    mpDistance1 = new QslNNDistance;
    mpDistance2 = new QslNNDistance;
    if (mpDistance1->Create(model, centre, first, false) != 0 &&
        mpDistance2->Create(model, centre, second, false) != 0)
        return true;
    delete std::exchange(mpDistance1, nullptr);
    delete std::exchange(mpDistance2, nullptr);
    return false;
}

namespace {

// The node joins the tracker, unless it is on it already.
void Join(QslNode* node, QslTracker* tracker) {
    if (node->AddTracker(tracker))
        tracker->AddNode(node);
}

// A linear tracker that carries all three nodes; null when they share none.
QslTracker* LineThrough(QslNode* a, QslNode* b, QslNode* c) {
    QslTracker* line = a->GetCommonLinTracker(b);
    return line != nullptr && a->GetCommonLinTracker(c) == line ? line : nullptr;
}

} // namespace

// The centre and both nodes go onto one line: one the centre shares with either node, else a
// new line through the centre and the first node.
void QslNNSymmetry::AboutNode(QslNode* centre, QslNode* first, QslNode* second) {
    QslNode* joining = second;
    QslTracker* shared = centre->GetCommonLinTracker(first);
    if (shared != nullptr && centre->GetCommonLinTracker(second) == shared)
        return;
    if (shared == nullptr) {
        shared = centre->GetCommonLinTracker(second);
        joining = first;
    }
    if (shared == nullptr) {
        shared = mpLinTracker = new QslLinTracker(mpModel, centre, first);
        joining = second;
    }
    Join(joining, shared);
}

QslTracker* QslNNSymmetry::AcrossLine(QslNode* first, QslNode* second) {
    QslTracker* across = second->GetCommonLinTracker(first);
    return across != nullptr ? across : mpLinTracker = new QslLinTracker(mpModel, second, first);
}

// The nodes keep the line the symmetry gave them: the line it made itself, or the one they
// shared with the centre (a segment's, say), is made again as the symmetry would make it now,
// and the distances and the perpendicularity move onto it.
void QslNNSymmetry::ForgetTracker(QslTracker* tracker) {
    if (tracker == mpLinTracker)
        mpLinTracker = nullptr;
    if (mpCenter == nullptr)
        return;
    auto* first = static_cast<QslNode*>(mpEntity1);
    auto* second = static_cast<QslNode*>(mpEntity2);
    QslTracker* line = LineThrough(mpCenter, first, second);
    if (line == nullptr && mpFoot == nullptr) {
        AboutNode(mpCenter, first, second);
        line = mpCenter->GetCommonLinTracker(first);
    } else if (line == nullptr) {
        line = AcrossLine(first, second);
        Join(mpFoot, line);
    }
    for (QslDimension* part :
         std::initializer_list<QslDimension*>{mpDistance1, mpDistance2, mpNormal}) {
        if (part != nullptr)
            part->ReplaceTracker(tracker, line);
    }
}

unsigned long QslNNSymmetry::Create(QslModel* model, QslNode* first, QslNode* second,
                                    QslEntity* element, bool registered) {
    const bool distinct = first != nullptr && second != nullptr && element != nullptr &&
                          first != second && first != element && second != element;
    if (!distinct || (element->GetType() != QSL_NODE && element->GetType() != QSL_SEGMENT)) {
        model->SetError(QSL_CREATION_REFUSED);
        return 0;
    }
    mpModel = model;
    if (auto* centre = dynamic_cast<QslNode*>(element)) {
        AboutNode(centre, first, second);
        if (!CreateDistances(model, centre, first, second)) {
            model->SetError(QSL_CREATION_REFUSED);
            return 0;
        }
        mpCenter = centre;
    } else {
        QslTracker* across = AcrossLine(first, second);
        QslTracker* axis = static_cast<QslSegment*>(element)->GetTracker();
        geolist_ref crossing = axis->GetGeometry() % across->GetGeometry();
        g_point foot(crossing);
        mpFoot = new QslNode;
        mpFoot->Create(model, foot.x(), foot.y(), nullptr, false);
        for (QslTracker* tracker : {across, axis})
            Join(mpFoot, tracker);
        mpNormal = new QslNormal;
        if (!CreateDistances(model, mpFoot, first, second)) {
            delete std::exchange(mpNormal, nullptr);
            model->SetError(QSL_CREATION_REFUSED);
            return 0;
        }
        // A refused normal (one line twice, or the same perpendicular listed already) is not
        // kept: it would be checked, and its lines followed, by nobody.
        if (mpNormal->Create(model, static_cast<QslLinTracker*>(axis),
                             static_cast<QslLinTracker*>(across)) == 0)
            delete std::exchange(mpNormal, nullptr);
        else
            mpNormal->SetOwner(this);
        mpCenter = mpFoot;
    }
    mpDistance1->SetValue(mpDistance2);
    mpDistance1->SetOwner(this);
    mpDistance2->SetOwner(this);
    return QslConstraint::Create(model, first, second, element, registered);
}

bool QslNNSymmetry::IsImplemented() const {
    return mpDistance1 != nullptr && mpDistance1->IsConditionImplemented() && IsMirrored() &&
           (mpNormal == nullptr || mpNormal->IsImplemented());
}

bool QslNNSymmetry::IsNodeSymmetrySet(QslNode* a, QslNode* b, QslEntity* element) const {
    return element == mpEntity3 &&
           ((a == mpEntity1 && b == mpEntity2) || (a == mpEntity2 && b == mpEntity1));
}

bool QslNNSymmetry::IsAcrossCentre() const {
    if (mpCenter == nullptr)
        return false;
    auto* first = static_cast<QslNode*>(mpEntity1);
    auto* second = static_cast<QslNode*>(mpEntity2);
    return GeoDistance(first->GetPoint(), mpCenter->GetPoint()) <=
           GeoDistance(first->GetPoint(), second->GetPoint());
}

bool QslNNSymmetry::IsMirrored() const {
    if (mpCenter == nullptr)
        return false;
    auto* first = static_cast<QslNode*>(mpEntity1);
    auto* second = static_cast<QslNode*>(mpEntity2);
    g_point midpoint((first->x() + second->x()) / 2, (first->y() + second->y()) / 2);
    return GeoEQ(GeoDistance(midpoint, mpCenter->GetPoint()), 0);
}

// The node that may move is sought on the side of the centre away from the other one.
void QslNNSymmetry::UpdateConfiguration() {
    if (mpDistance1 == nullptr || mpDistance2 == nullptr || IsAcrossCentre())
        return;
    QslNNDistance* stays = mpDistance2;
    QslNNDistance* moves = mpDistance1;
    if (!static_cast<QslNode*>(mpEntity1)->IsMovable())
        std::swap(stays, moves);
    double dx = 0;
    double dy = 0;
    stays->CalculateOrientation();
    stays->GetOrientation(dx, dy, mpCenter);
    moves->SetOrientation(-dx, -dy, mpCenter);
}
