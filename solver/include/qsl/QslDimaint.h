#pragma once

#include <vector>

#include "qsl/QslObject.h"
#include "qsl/QslShortList.h"

class QslEntity;
class QslTracker;

// Base of dimensions and constraints: a rule over entities with a weight and an enabled flag.
// The dimaint and its entities list each other; destroying it detaches it from all of them.
class QslDimaint : public QslObject {
public:
    // Detaches from every entity and leaves the model's weighted lists.
    ~QslDimaint() override;

    // The dimaint's first, second and third entity, null where it has none.
    virtual void GetEntities(QslEntity*& e1, QslEntity*& e2, QslEntity*& e3) = 0;
    virtual bool IsImplemented() const = 0;
    // Moves the attachment from the old entity to the new one; both must be set.
    virtual void ReplaceEntity(QslEntity* oldEntity, QslEntity* newEntity);
    // Follows a replacement of one of its entities' parts.
    virtual void Update(QslEntity* oldEntity, QslEntity* newEntity);
    // A line or circle it uses is being destroyed: it lets go of it and, where it needs one,
    // takes the locus it would have taken without it.
    virtual void ForgetTracker(QslTracker*) {}
    virtual void SetEnabled(bool enabled) { mbEnabled = enabled; }

    // Records the entity on this side only; the entity's AddDimaint calls it.
    void AddEntity(QslEntity* entity);
    void RemoveEntity(QslEntity* entity);
    // The first attached entity other than the given one.
    QslEntity* GetOtherEntity(QslEntity* entity) const;

    // Whether ForgetTracker does anything: the dimaints that hold loci of their own or take
    // another locus when theirs goes.
    bool HearsOfTrackers() const { return mbHearsOfTrackers; }
    // Whether Update with no entity replaced may change anything: false for the kinds that only
    // follow replacements, whose refresh before and after a resolve the model then skips.
    bool RefreshesInPlace() const { return mbRefreshesInPlace; }
    bool IsEnabled() const { return mbEnabled; }
    // 0 means unweighted; a weighted dimaint may be switched off when the model has no solution.
    int GetWeight() const { return mWeight; }
    // Keeps the model's weighted list in step; nothing without a model.
    void SetWeight(int weight);

protected:
    QslDimaint() = default;
    QslDimaint(const QslDimaint&) = default;
    QslDimaint& operator=(const QslDimaint&) = default;

    QslShortList<QslEntity*, 2> mEntities;
    int mWeight = 0;
    bool mbEnabled = false;
    bool mbHearsOfTrackers = false;
    bool mbRefreshesInPlace = true;
};
