#pragma once

#include <cstdint>

#include "qsl/QSLEntityType.h"
#include "qsl/QslPool.h"

class QslModel;
class QslNamesManager;

// Root of every object a constraint model holds: it knows its model and reports its kind.
class QslObject : public QslPooled {
public:
    virtual ~QslObject() = default;
    virtual QSLEntityType GetType() const = 0;

    QslModel* GetModel() const { return mpModel; }
    // The object's place in the order of creation; a copy is a new object with its own place.
    std::uint64_t GetSerial() const { return mSerial; }

protected:
    QslObject();
    QslObject(const QslObject& other);
    // Keeps the object's own place in the order of creation.
    QslObject& operator=(const QslObject& other);

    // Tells the model, if any, that a tracker's nodes, a node's trackers or a movability changed.
    void NoteStructureChange() const;

    // Null until the object is created into a model.
    QslModel* mpModel = nullptr;

private:
    friend class QslNamesManager;

    std::uint64_t mSerial;
    // The handle a names manager last bound the object to, 0 before; the manager's own map of
    // handles tells whether the binding still holds.
    unsigned long mHandle = 0;
};
