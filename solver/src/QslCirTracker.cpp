#include "qsl/QslCirTracker.h"

#include <algorithm>
#include <cmath>

#include "QslLiesOn.h"
#include "geo/distance.h"
#include "geo/tolerance.h"
#include "qsl/QslCircle.h"
#include "qsl/QslModel.h"
#include "qsl/QslNode.h"

QslCirTracker::QslCirTracker(QslModel* model, QslCircle* primitive)
    : QslTracker(model), mpCenter(primitive->GetCenter()) {
    if (mpCenter == nullptr)
        return;
    mAttributes.reserve(3);
    mCircle.set(mpCenter->GetPoint(),
                GeoDistance(mpCenter->GetPoint(), primitive->GetStart()->GetPoint()));
    AddPrimitive(primitive);
}

QslCirTracker::QslCirTracker(QslModel* model, QslNode* center, double radius)
    : QslTracker(model), mpCenter(center) {
    if (mpCenter == nullptr)
        return;
    mAttributes.reserve(3);
    mCircle.set(mpCenter->GetPoint(), radius);
}

QslCirTracker::~QslCirTracker() {
    if (mpModel != nullptr)
        mpModel->RemoveTracker(this);
}

double QslCirTracker::GetRadius() const {
    if (mpCenter == nullptr || mNodes.empty())
        return 0;
    return GeoDistance(mpCenter->GetPoint(), mNodes.front()->GetPoint());
}

void QslCirTracker::Update() {
    if (mpCenter != nullptr)
        mCircle.set(mpCenter->GetPoint(), GetRadius());
}

bool QslCirTracker::IsConsistent() {
    if (!QslTracker::IsConsistent())
        return false;
    return mpCenter == nullptr || mpCenter->GetPoint() == mCircle.center();
}

void QslCirTracker::SetPosition(double x, double y) {
    g_point through(x, y);
    g_point centre = mpCenter != nullptr ? mpCenter->GetPoint() : mCircle.center();
    mCircle.set(centre, GeoDistance(centre, through));
}

QslPrimitive* QslCirTracker::GetPrimitive(QslNode* start, QslNode* end) {
    auto found = std::find_if(mPrimitives.begin(), mPrimitives.end(), [=](QslPrimitive* p) {
        return p->GetStart() == start && p->GetEnd() == end;
    });
    return found == mPrimitives.end() ? nullptr : *found;
}

bool QslCirTracker::IsGeoColinear(QslTracker* other, double tolerance, angle) {
    auto* ring = dynamic_cast<QslCirTracker*>(other);
    if (ring == nullptr || ring->mpCenter != mpCenter)
        return false;
    if (tolerance < 0)
        tolerance = GeoSnap();
    return std::fabs(GetRadius() - ring->GetRadius()) < tolerance;
}

void QslCirTracker::ResetStatus(bool full) {
    QslTracker::ResetStatus(full);
    if (full && mStatus != QSL_FIXED && mpCenter != nullptr && !mpCenter->IsMovable())
        UpdateStatus(QSL_FIXED, mpCenter, false);
}

bool QslCirTracker::IsCenterHeld() const {
    return mpCenter != nullptr && mpCenter->GetUnmovableTracker(const_cast<QslCirTracker*>(this),
                                                                nullptr, true) != nullptr;
}

void QslCirTracker::UpdateStatus(QSLStatusType status, QslNode* node, bool) {
    if (status != QSL_FIXED) {
        Release([node](const QslClamp& clamp) { return clamp.mpNode == node; });
        return;
    }
    if (node->IsUnique(mClamps, QslNode::ClampIterator{}))
        Advance(node);
    mClamps.emplace_back(node, false);
}

void QslCirTracker::Advance(QslNode* node) {
    const bool centre = node == mpCenter;
    switch (mStatus) {
    case QSL_FREE:
        if (centre) {
            mStatus = QSL_CENTER_FIXED;
        } else {
            mStatus = QSL_PIVOTED;
            mpPivot = node;
        }
        break;
    case QSL_PIVOTED:
        if (centre) {
            mStatus = QSL_FIXED;
        } else {
            mStatus = IsCenterHeld() ? QSL_FIXED : QSL_TWO_NODES_FIXED;
            mpClamp = node;
        }
        break;
    case QSL_CENTER_FIXED:
    case QSL_TWO_NODES_FIXED:
        mStatus = QSL_FIXED;
        break;
    case QSL_RADIUS_FIXED:
        if (centre) {
            mStatus = QSL_FIXED;
        } else {
            mStatus = IsCenterHeld() ? QSL_FIXED : QSL_RADIUS_AND_NODE_FIXED;
            mpPivot = node;
        }
        break;
    case QSL_RADIUS_AND_NODE_FIXED:
        mStatus = QSL_FIXED;
        mpClamp = node;
        break;
    default:
        break;
    }
}

void QslCirTracker::UpdateStatus(QSLStatusType status, QslDimension* dimension, bool flag) {
    if (status != QSL_FIXED) {
        Release([dimension](const QslClamp& clamp) { return clamp.mpDimension == dimension; });
        return;
    }
    switch (mStatus) {
    case QSL_FREE:
        mStatus = QSL_RADIUS_FIXED;
        break;
    case QSL_PIVOTED:
        mStatus = QSL_RADIUS_AND_NODE_FIXED;
        break;
    case QSL_CENTER_FIXED:
    case QSL_TWO_NODES_FIXED:
        mStatus = QSL_FIXED;
        break;
    default:
        break;
    }
    mClamps.emplace_back(dimension, flag);
}

template <typename Match> void QslCirTracker::Release(Match match) {
    if (mStatus == QSL_FREE || mClamps.empty())
        return;
    auto found = std::find_if(mClamps.rbegin(), mClamps.rend(), match);
    if (found == mClamps.rend())
        return;
    mClamps.erase(std::next(found).base());
    if (!mClamps.empty()) {
        UpdateStatus();
        return;
    }
    mStatus = QSL_FREE;
    mpPivot = nullptr;
    mpClamp = nullptr;
}

// A node clamped twice counts once; three distinct nodes leave the status as it is.
void QslCirTracker::UpdateStatus() {
    mpPivot = nullptr;
    mpClamp = nullptr;
    int nodes = 0;
    int dimensions = 0;
    bool centre = false;
    for (auto it = mClamps.begin(); it != mClamps.end(); ++it) {
        if (it->mpNode == nullptr) {
            ++dimensions;
            continue;
        }
        if (!it->mpNode->IsUnique(mClamps, it))
            continue;
        ++nodes;
        if (it->mpNode == mpCenter)
            centre = true;
        else if (mpPivot == nullptr)
            mpPivot = it->mpNode;
        else if (mpClamp == nullptr)
            mpClamp = it->mpNode;
    }
    if (nodes == 0)
        mStatus = QSL_RADIUS_FIXED;
    else if (nodes == 1 && dimensions > 0)
        mStatus = centre || IsCenterHeld() ? QSL_FIXED : QSL_RADIUS_AND_NODE_FIXED;
    else if (nodes == 1)
        mStatus = centre ? QSL_CENTER_FIXED : QSL_PIVOTED;
    else if (nodes == 2)
        mStatus = dimensions > 0 || centre || IsCenterHeld() ? QSL_FIXED : QSL_TWO_NODES_FIXED;
}

bool QslCirTracker::Devour(QslTracker* other) {
    auto* ring = dynamic_cast<QslCirTracker*>(other);
    if (ring == nullptr || ring == this) {
        mpModel->SetError(QSL_TRACKERS_NOT_MERGED);
        return false;
    }
    for (std::size_t i = ring->mPrimitives.size(); i-- > 0;) {
        QslPrimitive* primitive = ring->mPrimitives[i];
        ring->RemovePrimitive(primitive);
        AddPrimitive(primitive);
    }
    mColinears.insert(mColinears.end(), ring->mColinears.begin(), ring->mColinears.end());
    for (QslNode* node : ring->mCoincidents) {
        if (node->AddTracker(this))
            AddNode(node);
    }
    ring->AttachNodes(this);
    if (mbMovable && !ring->mbMovable)
        mbMovable = false;
    delete ring;
    return true;
}

void QslCirTracker::SetupIntersectionAttributes() {
    mAttributes.clear();
    if (mNodes.size() < 2)
        return;
    for (QslNode* node : mNodes) {
        const short trackers = node->GetNumOfTrackers();
        if (trackers < 2) {
            mAttributes.push_back({QSL_NEAREST});
            continue;
        }
        std::vector<QslIntersectionAttribute> row;
        row.reserve(static_cast<std::size_t>(trackers));
        for (short i = 0; i < trackers; ++i)
            row.push_back(node->CalculateIntersectionAttribute(this, i));
        mAttributes.push_back(std::move(row));
    }
}

QslIntersectionAttribute QslCirTracker::GetAttribute(QslNode* node, QslTracker* other) const {
    if (other->GetRay() != nullptr)
        return other->GetNorthEast(node) ? QSL_UPPER : QSL_LOWER;
    for (std::size_t i = 0; i < mNodes.size() && i < mAttributes.size(); ++i) {
        if (mNodes[i] != node)
            continue;
        for (short j = 0; j < node->GetNumOfTrackers(); ++j) {
            if (node->GetTracker(j) != other)
                continue;
            if (static_cast<std::size_t>(j) < mAttributes[i].size())
                return mAttributes[i][static_cast<std::size_t>(j)];
            break;
        }
    }
    return QSL_NEAREST;
}

// Placing nodes on the circle and moving it with them belong to the solving steps; until a step
// can do so, each answers that it cannot.
bool QslCirTracker::Align(QslNode*) {
    return false;
}

QslTrackerSolution* QslCirTracker::Solve(QslDimension*, QslDF*, bool) {
    return nullptr;
}

bool QslCirTracker::Adjust() {
    return false;
}

bool QslCirTracker::Adjust(QslNode*) {
    return false;
}

bool QslCirTracker::IsAdjustable(QslNode*) {
    return false;
}

bool QslCirTracker::UpdateCenterRegion4XCircle(double, polygon&) {
    return false;
}

bool QslCirTracker::UpdateCenterRegion4XCircle(g_point&, g_point&, double*, double*) {
    return false;
}

bool QslCirTracker::UpdateCenterRegion4XCircle(QslNode*, double*, double*, int) {
    return false;
}
