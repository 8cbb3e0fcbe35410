#pragma once

#include <cstdint>
#include <vector>

#include "qsl/QslObject.h"
#include "qsl/QslShortList.h"
#include "qsl/QslUndoList.h"

class QslDimaint;
class QslNode;
class geobject;

// Base of the geometric objects of a model: nodes, primitives and trackers. An entity lists the
// dimensions and constraints attached to it; deleting it deletes them.
class QslEntity : public QslObject {
public:
    ~QslEntity() override;

    virtual geobject& GetGeometry() = 0;
    // Tells the attached dimaints that a node of this entity was replaced.
    virtual void UpdateDimaints(QslNode* oldNode, QslNode* newNode);
    virtual void SetMovable(bool movable);
    virtual bool IsMovable() const { return mbMovable; }

    // Attaches on both sides; attaching twice lists the dimaint twice.
    void AddDimaint(QslDimaint* dimaint);
    // Detaches one occurrence; the dimaint forgets this entity even when it was not listed here.
    void RemoveDimaint(QslDimaint* dimaint);
    int GetNumOfDimaints() const { return static_cast<int>(mDimaints.size()); }
    // The index must be below the count.
    QslDimaint* GetDimaint(int index) const { return mDimaints[static_cast<std::size_t>(index)]; }
    // The first attached dimaint of the type other than excluded.
    QslDimaint* GetDimaint(QSLEntityType type, QslDimaint* excluded) const;
    // The first attached dimaint that also relates other; where this entity is neither of the
    // dimaint's first two entities, a primitive there stands for its tracker's centre node.
    QslDimaint* GetCommonDimaint(QslEntity* other) const;

protected:
    QslEntity();
    QslEntity(const QslEntity& other);
    QslEntity& operator=(const QslEntity& other);

    // Deletes every attached dimaint, the last attached first.
    void KillDependants();

    // Whether the step an undo list records has not listed this entity yet: its geometry is
    // about to be handed out for a change.
    bool IsUnlisted() const {
        const std::uint64_t stamp = QslUndoList::Stamp();
        return stamp != 0 && mUndoStamp != stamp;
    }

    QslShortList<QslDimaint*, 2> mDimaints;

private:
    friend class QslUndoList;
    // The step that listed the entity, or in which it was made.
    std::uint64_t mUndoStamp = QslUndoList::Stamp();

protected:
    // Last, so that the narrow fields of the derived objects fill the room behind it.
    bool mbMovable = true;
};
