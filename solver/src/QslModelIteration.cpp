/*
 * Walks the model's nodes, primitives, constraints and dimensions one call at a time, each list
 * with its own cursor kept in the model. A Get1st call restarts one list, Rewind restarts all
 * four, and the GetNext calls advance until they return null, or 0 in the forms that hand out
 * handles. Those forms run on the pointer forms and move the same cursors, so two walks over one
 * list cannot be interleaved. Nodes, constraints and dimensions whose handle is 0 are passed over.
 */
#include <algorithm>

#include "qsl/QslConstraint.h"
#include "qsl/QslDimension.h"
#include "qsl/QslModel.h"
#include "qsl/QslNode.h"
#include "qsl/QslPrimitive.h"

namespace {

// The nodes a primitive is built on, in the order the journals name them: a segment its start
// and end, a circle its centre and its node on the circle, an arc its centre, start and end.
std::vector<QslNode*> DefiningNodes(const QslPrimitive* primitive) {
    // Another kind gives an empty list: a caller's vector is then emptied, while a caller's handle
    // array keeps its old contents.
    switch (primitive->GetType()) {
    case QSL_SEGMENT:
        return {primitive->GetStart(), primitive->GetEnd()};
    case QSL_CIRCLE:
        return {primitive->GetCenter(), primitive->GetStart()};
    case QSL_ARC:
        return {primitive->GetCenter(), primitive->GetStart(), primitive->GetEnd()};
    default:
        return {};
    }
}

} // namespace

// Walks with the handle forms start here, because a Get1st call would already use up the first
// entry. Setting 0 also lifts kNotStarted, which otherwise keeps a walk returning null.
void QslModel::Rewind() {
    mNodeCursor = mPrimitiveCursor = mConstraintCursor = mDimensionCursor = 0;
}

QslNode* QslModel::Get1stNode() {
    if (mNodes.empty()) {
        mNodeCursor = kNotStarted;
        return nullptr;
    }
    mNodeCursor = 0;
    return GetNextNode();
}

QslNode* QslModel::GetNextNode() {
    if (mNodeCursor == kNotStarted)
        return nullptr;
    while (mNodeCursor < mNodes.size()) {
        QslNode* node = mNodes[mNodeCursor++];
        if (GetHandle(node) != 0)
            return node;
    }
    // Parking the cursor keeps later calls at null, even if a node is added meanwhile, until
    // Get1stNode or Rewind.
    mNodeCursor = kNotStarted;
    return nullptr;
}

QslPrimitive* QslModel::Get1stPrimitive(std::vector<QslObject*>* nodes) {
    mPrimitiveCursor = mPrimitives.empty() ? kNotStarted : 0;
    return GetNextPrimitive(nodes);
}

QslPrimitive* QslModel::GetNextPrimitive(std::vector<QslObject*>* nodes) {
    if (mPrimitiveCursor == kNotStarted || mPrimitiveCursor >= mPrimitives.size()) {
        mPrimitiveCursor = kNotStarted;
        return nullptr;
    }
    QslPrimitive* primitive = mPrimitives[mPrimitiveCursor++];
    if (nodes != nullptr) {
        const std::vector<QslNode*> defining = DefiningNodes(primitive);
        nodes->assign(defining.begin(), defining.end());
    }
    return primitive;
}

// The array needs room for three handles, the arc's case. A segment or circle fills two and leaves
// the third as it was; at the end of the list neither type nor array is written.
unsigned long QslModel::GetNextPrimitive(QSLEntityType& type, unsigned long* nodes) {
    QslPrimitive* primitive = GetNextPrimitive(nullptr);
    if (primitive == nullptr)
        return 0;
    type = primitive->GetType();
    if (nodes != nullptr) {
        const std::vector<QslNode*> defining = DefiningNodes(primitive);
        std::transform(defining.begin(), defining.end(), nodes,
                       [this](QslNode* node) { return GetHandle(node); });
    }
    return GetHandle(primitive);
}

QslConstraint* QslModel::Get1stConstraint() {
    mConstraintCursor = 0;
    return GetNextConstraint();
}

// The cursor is not parked at the end, so a constraint appended after a null answer is returned by
// the next call.
QslConstraint* QslModel::GetNextConstraint() {
    while (mConstraintCursor < mConstraints.size()) {
        QslConstraint* constraint = mConstraints[mConstraintCursor++];
        if (GetHandle(constraint) != 0)
            return constraint;
    }
    return nullptr;
}

unsigned long QslModel::GetNextConstraint(QSLEntityType& type, unsigned long& e1, unsigned long& e2,
                                          unsigned long& e3) {
    QslConstraint* constraint = GetNextConstraint();
    if (constraint == nullptr)
        return 0;
    QslEntity* entities[3] = {};
    constraint->GetEntities(entities[0], entities[1], entities[2]);
    type = constraint->GetType();
    e1 = GetHandle(entities[0]);
    e2 = GetHandle(entities[1]);
    e3 = GetHandle(entities[2]);
    return GetHandle(constraint);
}

QslDimension* QslModel::Get1stDimension(std::vector<QslObject*>* entities) {
    mDimensionCursor = mDimensions.empty() ? kNotStarted : 0;
    return GetNextDimension(entities);
}

QslDimension* QslModel::GetNextDimension(std::vector<QslObject*>* entities) {
    if (mDimensionCursor == kNotStarted)
        return nullptr;
    while (mDimensionCursor < mDimensions.size()) {
        QslDimension* dimension = mDimensions[mDimensionCursor++];
        // A dimension owned by a condition is left out, so the walk shows only those that stand on
        // their own.
        if (dimension->GetOwner() != nullptr || GetHandle(dimension) == 0)
            continue;
        // The two entities are appended, unlike the primitive walk, which replaces the vector's
        // contents; a caller reusing one vector must clear it between calls.
        if (entities != nullptr) {
            entities->push_back(dimension->GetStart());
            entities->push_back(dimension->GetEnd());
        }
        return dimension;
    }
    return nullptr;
}

unsigned long QslModel::GetNextDimension(QSLEntityType& type, unsigned long& start,
                                         unsigned long& end) {
    QslDimension* dimension = GetNextDimension(nullptr);
    if (dimension == nullptr)
        return 0;
    type = dimension->GetType();
    start = GetHandle(dimension->GetStart());
    end = GetHandle(dimension->GetEnd());
    return GetHandle(dimension);
}
