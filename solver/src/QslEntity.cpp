#include "qsl/QslEntity.h"

#include <algorithm>

#include "qsl/QslDimaint.h"
#include "qsl/QslModel.h"
#include "qsl/QslNode.h"
#include "qsl/QslPrimitive.h"
#include "qsl/QslTracker.h"

namespace {

// A primitive stands for the centre node of its tracker (null on a line); other entities for
// themselves.
QslEntity* CentreOf(QslEntity* entity) {
    auto* primitive = dynamic_cast<QslPrimitive*>(entity);
    if (primitive == nullptr)
        return entity;
    return primitive->GetTracker()->GetCenter();
}

} // namespace

QslEntity::QslEntity() = default;

QslEntity::QslEntity(const QslEntity& other)
    : QslObject(other), mDimaints(other.mDimaints), mUndoStamp(QslUndoList::Stamp()),
      mbMovable(other.mbMovable) {}

QslEntity& QslEntity::operator=(const QslEntity& other) {
    QslObject::operator=(other);
    mDimaints = other.mDimaints;
    mbMovable = other.mbMovable;
    return *this;
}

QslEntity::~QslEntity() {
    if (!mDimaints.empty())
        KillDependants();
}

void QslEntity::UpdateDimaints(QslNode*, QslNode*) {}

void QslEntity::SetMovable(bool movable) {
    mbMovable = movable;
    NoteStructureChange();
    if (mpModel != nullptr)
        mpModel->RemoveSolution();
}

void QslEntity::AddDimaint(QslDimaint* dimaint) {
    mDimaints.push_back(dimaint);
    dimaint->AddEntity(this);
}

void QslEntity::RemoveDimaint(QslDimaint* dimaint) {
    auto found = std::find(mDimaints.begin(), mDimaints.end(), dimaint);
    if (found != mDimaints.end())
        mDimaints.erase(found);
    dimaint->RemoveEntity(this);
}

QslDimaint* QslEntity::GetDimaint(QSLEntityType type, QslDimaint* excluded) const {
    auto found = std::find_if(mDimaints.begin(), mDimaints.end(), [&](const QslDimaint* d) {
        return d != excluded && d->GetType() == type;
    });
    return found == mDimaints.end() ? nullptr : *found;
}

QslDimaint* QslEntity::GetCommonDimaint(QslEntity* other) const {
    for (QslDimaint* dimaint : mDimaints) {
        QslEntity* first = nullptr;
        QslEntity* second = nullptr;
        QslEntity* third = nullptr;
        dimaint->GetEntities(first, second, third);
        if (first != this && second != this) {
            first = CentreOf(first);
            second = CentreOf(second);
        }
        if (first == other || second == other)
            return dimaint;
    }
    return nullptr;
}

// Deleting a dimaint takes it off this list, and may take others with it, so every step deletes
// the last dimaint still listed. The index only ever falls, so a dimaint that failed to detach
// cannot keep the walk going.
void QslEntity::KillDependants() {
    for (std::size_t step = mDimaints.size(); step > 0 && !mDimaints.empty(); --step) {
        const std::size_t index = std::min(step, mDimaints.size()) - 1;
        delete mDimaints[index];
    }
    mDimaints.clear();
    mDimaints.shrink_to_fit();
}
