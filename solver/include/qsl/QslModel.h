#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "geo/angle.h"
#include "qsl/QSLDimensionType.h"
#include "qsl/QSLEntityType.h"
#include "qsl/QSLErrorType.h"
#include "qsl/QslNamesManager.h"
#include "qsl/QslNode.h"

class QslCondition;
class QslConstraint;
class QslDimaint;
class QslDimension;
class QslEntity;
class QslObject;
class QslPrimitive;
class QslTracker;

// The constraint model of one drawing: it owns the nodes, primitives, constraints, dimensions and
// conditions, keeps the trackers, issues handles through its names manager, and walks its lists
// for the function interface and the journal writers.
class QslModel {
public:
    QslModel();
    virtual ~QslModel();
    QslModel(const QslModel&) = delete;
    QslModel& operator=(const QslModel&) = delete;

    // Returns the model to its constructed content; its settings and last error stay.
    virtual void Clear();
    // Called by a node's destructor.
    virtual void RemoveNode(QslNode* node);
    // Called by a primitive's destructor.
    virtual void RemovePrimitive(QslPrimitive* primitive);
    // Every node calls it after reporting a move to the host. While dragging, the first node
    // reported is the dragged one, and its shift and the shift's direction are kept.
    virtual void AddChangedNode(QslNode* node);
    // A derived model's own check of a solution; this model accepts every one.
    virtual bool ResolveRules(bool* retry);
    virtual void SetDrag(bool drag);

    // Building from handles. Creations return the new object's handle, 0 on refusal with the
    // error recorded (6 for nodes that do not suit, 5 for a duplicate segment); a refused
    // creation leaves nothing behind.
    virtual unsigned long CreateNode(double x, double y, QslPositionCallback callback);
    virtual unsigned long CreateSegment(unsigned long start, unsigned long end);
    unsigned long CreateCircle(unsigned long center, unsigned long node);
    virtual unsigned long CreateArc(unsigned long center, unsigned long start, unsigned long end);
    // Moves the node and reports the move; error 12 for a handle that names no node.
    bool SetNodePosition(unsigned long node, double x, double y);
    // Merges the second node into the first; error 6 when either is no node or they share a
    // dimension or constraint.
    bool MergeNodes(unsigned long first, unsigned long second);
    // Deletes a primitive, constraint, dimension or node with everything that depends on it;
    // error 11, nothing changed, for a handle that names none of them.
    bool RemoveObject(unsigned long handle);

    // Dimensions and constraints from handles; the new handle, or 0 with the error recorded (3
    // for entities that do not suit, 8 for a constraint kind that cannot be requested). A
    // refused request leaves no object, attachment or handle behind.
    unsigned long CreateConstraint(QSLEntityType type, unsigned long first, unsigned long second,
                                   unsigned long third, int weight);
    // Between two nodes, or along one segment or arc when the second handle names nothing.
    unsigned long CreateDistance(unsigned long first, unsigned long second, QSLEntityType type,
                                 int weight);
    // Values and weights; false with error 12 for a handle that names no dimension (no dimaint
    // for the weights). A value the dimension refuses still answers true.
    bool SetDimensionValue(unsigned long dimension, std::string& text);
    bool SetDimensionValue(unsigned long dimension, double value, QSLDimensionType type);
    bool GetDimensionValue(unsigned long dimension, double& value);
    bool GetDimensionValue(unsigned long dimension, std::string& text);
    bool SetWeight(unsigned long dimaint, int weight);
    bool GetWeight(unsigned long dimaint, int* weight);

    // Lists a node; issues and returns its handle when asked, else returns 1.
    unsigned long AddNode(QslNode* node, bool issueHandle);
    // 0 with error 5 when an equal primitive is already listed.
    unsigned long AddPrimitive(QslPrimitive* primitive);
    unsigned long AddConstraint(QslConstraint* constraint);
    // Inserts the dimension in solving order; 0 with error 13 when an equal one is listed.
    unsigned long AddDimension(QslDimension* dimension);
    void AddTracker(QslTracker* tracker);
    void RemoveTracker(QslTracker* tracker);
    void AddCondition(QslCondition* condition);
    bool RemoveCondition(QslCondition* condition);
    bool RemoveConstraint(QslConstraint* constraint);
    void RemoveDimension(QslDimension* dimension);
    void RemoveExtraRule(QslDimension* dimension);
    void DeleteDimensions();
    void DeleteExtraRules();
    void RequireIntersectionAttributes() { mbRequireIntersectionAttributes = true; }
    // A tracker that the application of the current solution must adjust afterwards.
    bool AddAdjustmentTracker(QslTracker* tracker);
    // Empties the sets of trackers and nodes held for the current step.
    void ClearFixed();
    void Invalidate(bool solutionToo);
    // Switches the weighted dimaints back on after a resolve switched some off.
    void ResetWeighted();

    // Iterations; the object and handle forms of one kind share one cursor.
    void Rewind();
    QslNode* Get1stNode();
    QslNode* GetNextNode();
    QslPrimitive* Get1stPrimitive(std::vector<QslObject*>* nodes);
    QslPrimitive* GetNextPrimitive(std::vector<QslObject*>* nodes);
    unsigned long GetNextPrimitive(QSLEntityType& type, unsigned long* nodes);
    QslConstraint* Get1stConstraint();
    QslConstraint* GetNextConstraint();
    unsigned long GetNextConstraint(QSLEntityType& type, unsigned long& e1, unsigned long& e2,
                                    unsigned long& e3);
    QslDimension* Get1stDimension(std::vector<QslObject*>* entities);
    QslDimension* GetNextDimension(std::vector<QslObject*>* entities);
    unsigned long GetNextDimension(QSLEntityType& type, unsigned long& start, unsigned long& end);

    // Lookups; an index out of range or an absent pair gives null.
    QslDimension* GetDimension(short index) const;
    QslDimension* GetDimension(int index, std::vector<QslObject*>* entities) const;
    QslDimension* GetDimension(QslEntity* a, QslEntity* b, bool extraRulesToo) const;
    // The dimension's position in the solving order; 0 also when it is not listed.
    short GetIndex(QslDimension* dimension) const;
    QslDimension* GetUnresolvedDimension() const;
    QslDimaint* GetUnresolved() const;
    QslNode* GetInconsistent() const;
    bool IsResolved() const;
    void GetExtents(double* minX, double* minY, double* maxX, double* maxY) const;

    void SetSmartDragging(bool smart);
    void SetBoundedSupport(bool bounded) { mbBoundedSupport = bounded; }
    bool GetBoundedSupport() const { return mbBoundedSupport; }
    bool IsInDrag() const { return mbInDrag; }
    int GetNumOfReorderings() const { return mNumOfReorderings; }
    int GetNumOfNodes() const { return static_cast<int>(mNodes.size()); }
    short GetNumOfDimensions() const { return static_cast<short>(mDimensions.size()); }
    double& LinearPlay() { return mLinearPlay; }
    angle& AngularPlay() { return mAngularPlay; }
    QslNamesManager* GetNamesManager() { return &mNamesManager; }
    unsigned long GetHandle(QslObject* object) const;
    std::string GetEntityName(unsigned long handle) const;

    // Keeps the first error since construction or since the start of the last resolve.
    void SetError(QSLErrorType error);
    QSLErrorType GetError() const { return mError; }
    static const char* GetQSLVersion();

protected:
    virtual void SetupChangedPrimitives() {}
    virtual void ClearChangedPrimitives() {}

    // Keep the weighted lists ordered by ascending weight, equal weights in insertion order.
    void AddWeighted(QslDimaint* dimaint);
    void RemoveWeighted(QslDimaint* dimaint);

private:
    friend class QslDimaint;

    static constexpr std::size_t kNotStarted = static_cast<std::size_t>(-1);

    // The object the handle names when it is of the kind; null otherwise.
    template <typename Kind> Kind* Lookup(unsigned long handle) const;
    // Lookup, recording error 12 when the handle names nothing of the kind.
    template <typename Kind> Kind* Require(unsigned long handle);

    // Every structural change drops the current solution state.
    void DiscardSolutionsAndWeighting();

    QSLErrorType mError = QSL_NO_ERROR;
    bool mbAligned = false;
    bool mbSolved = true;
    std::vector<QslNode*> mNodes;
    std::size_t mNodeCursor = kNotStarted;
    std::vector<QslPrimitive*> mPrimitives;
    std::size_t mPrimitiveCursor = kNotStarted;
    std::vector<QslConstraint*> mConstraints;
    std::size_t mConstraintCursor = kNotStarted;
    std::vector<QslTracker*> mTrackers;
    std::vector<QslDimension*> mDimensions;
    std::size_t mDimensionCursor = kNotStarted;
    QslNamesManager mNamesManager;
    bool mbRequireIntersectionAttributes = false;
    angle mAngularPlay{1.5};
    double mLinearPlay = 0.1;
    std::vector<QslCondition*> mConditions;
    std::vector<QslDimension*> mExtraRules;
    bool mbBoundedSupport = true;
    bool mbInDrag = false;
    QslNode* mpDragNode = nullptr;
    double mDragShiftX = 0;
    double mDragShiftY = 0;
    angle mDragAngle;
    bool mbSmartDragging = true;
    bool mbSimpleShift = false;
    int mNumOfReorderings = 0;
    short mReorderIndex = -1;
    std::vector<QslDimaint*> mWeighted;
    std::vector<QslDimaint*> mWeightedConstraints;
    std::vector<QslTracker*> mAdjustmentTrackers;
};

template <typename Kind> Kind* QslModel::Lookup(unsigned long handle) const {
    return dynamic_cast<Kind*>(mNamesManager.GetObjectAddress(handle));
}

template <typename Kind> Kind* QslModel::Require(unsigned long handle) {
    Kind* object = Lookup<Kind>(handle);
    if (object == nullptr)
        SetError(QSL_UNKNOWN_OBJECT);
    return object;
}
