/*
 * Ties a dimaint to its entities and to the model's list of weighted dimaints. Entity and dimaint
 * refer to each other, so a link is undone from the entity's side, whose RemoveDimaint also
 * updates the list here. A non-zero weight goes with a place in the model's list, which the
 * destructor gives up last.
 */
#include "qsl/QslDimaint.h"

#include <algorithm>

#include "qsl/QslEntity.h"
#include "qsl/QslModel.h"

QslDimaint::~QslDimaint() {
    // Each entity's RemoveDimaint also takes the entity off this list.
    while (!mEntities.empty()) {
        const std::size_t before = mEntities.size();
        mEntities.back()->RemoveDimaint(this);
        // An entity that did not take itself off is dropped here, since the loop would otherwise
        // never end.
        if (mEntities.size() == before)
            mEntities.pop_back();
    }
    if (mpModel != nullptr && mWeight != 0)
        mpModel->RemoveWeighted(this);
}

void QslDimaint::ReplaceEntity(QslEntity* oldEntity, QslEntity* newEntity) {
    oldEntity->RemoveDimaint(this);
    newEntity->AddDimaint(this);
    Update(oldEntity, newEntity);
}

void QslDimaint::Update(QslEntity*, QslEntity*) {}

void QslDimaint::AddEntity(QslEntity* entity) {
    if (entity != nullptr)
        mEntities.push_back(entity);
}

void QslDimaint::RemoveEntity(QslEntity* entity) {
    auto found = std::find(mEntities.begin(), mEntities.end(), entity);
    if (found != mEntities.end())
        mEntities.erase(found);
}

QslEntity* QslDimaint::GetOtherEntity(QslEntity* entity) const {
    // A null argument yields the first entity, as AddEntity keeps null out of the list.
    auto found = std::find_if(mEntities.begin(), mEntities.end(),
                              [entity](const QslEntity* e) { return e != entity; });
    return found == mEntities.end() ? nullptr : *found;
}

// A change between two non-zero weights keeps the dimaint's place in the weighted list.
void QslDimaint::SetWeight(int weight) {
    if (mpModel == nullptr || weight == mWeight)
        return;
    if (mWeight != 0) {
        if (weight == 0)
            mpModel->RemoveWeighted(this);
        mWeight = weight;
        return;
    }
    mWeight = weight;
    mpModel->AddWeighted(this);
}
