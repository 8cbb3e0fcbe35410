#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <type_traits>
#include <unordered_set>
#include <vector>

#include "geo/angle.h"
#include "geo/circle.h"
#include "geo/g_point.h"
#include "geo/line.h"
#include "journal/QslCaptureVCR.h"
#include "journal/QslPlayer.h"
#include "qsl/QSLDimensionType.h"
#include "qsl/QSLEntityType.h"
#include "qsl/QSLErrorType.h"
#include "qsl/QslDimSolution.h"
#include "qsl/QslFlatMap.h"
#include "qsl/QslNamesManager.h"
#include "qsl/QslNode.h"
#include "qsl/QslPairIndex.h"
#include "qsl/QslPool.h"
#include "qsl/QslPositionSet.h"
#include "qsl/QslReachedStacks.h"
#include "qsl/QslTriedSet.h"
#include "qsl/QslUndoList.h"

class QslCirTracker;
class QslCondition;
class QslEqualDimCondition;
class QslConstraint;
class QslDimaint;
class QslDimension;
class QslEntity;
class QslLinTracker;
class QslObject;
class QslPrimitive;
class QslShiftGroup;
class QslTangent;
class QslTracker;

// Watches the solution stack of a resolve: every push, pop and application. Tests use it to see
// how the search went; the model calls it only while one is set.
class QslSearchObserver {
public:
    virtual ~QslSearchObserver() = default;
    virtual void Pushed(const QslDimSolution& solution) = 0;
    virtual void Popped(const QslDimSolution& solution) = 0;
    virtual void Applied(const QslDimSolution& solution, bool applied) = 0;
};

// The constraint model of one drawing: it owns the nodes, primitives, constraints, dimensions and
// conditions, keeps the trackers, issues handles through its names manager, walks its lists for
// the function interface and the journal writers, and solves itself (Resolve). While capture is
// on, every operation that creates, sets a value or weight, removes or resolves writes its line
// of the text script.
class QslModel {
public:
    QslModel();
    virtual ~QslModel();
    QslModel(const QslModel&) = delete;
    QslModel& operator=(const QslModel&) = delete;

    // Returns the model to its constructed content; its settings and last error stay.
    virtual void Clear();
    // Moves the nodes until every dimension and constraint holds; false with the reason in the
    // error when it cannot. Positions are reported through the nodes' callbacks as they move.
    virtual bool Resolve();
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
    // error recorded (6 for nodes that do not suit, 5 for a duplicate segment, 4 for a node's
    // coordinate that is not a finite number); a refused creation leaves nothing behind.
    virtual unsigned long CreateNode(double x, double y, QslPositionCallback callback);
    virtual unsigned long CreateSegment(unsigned long start, unsigned long end);
    unsigned long CreateCircle(unsigned long center, unsigned long node);
    virtual unsigned long CreateArc(unsigned long center, unsigned long start, unsigned long end);
    // Moves the node and reports the move; error 12 for a handle that names no node, 4 for a
    // coordinate that is not a finite number.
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
    // The radius of a circle or arc; 0 with error 3 for another entity or a refused radius.
    unsigned long CreateRadial(unsigned long circle, int weight);
    // The angle between two segments; the node handles (both or neither) name the ends its rays
    // go through. 0 with error 3 for handles that name no segments or an angle the segments
    // cannot have.
    unsigned long CreateAngular(unsigned long first, unsigned long second, unsigned long startNode,
                                unsigned long endNode, int weight);
    // The sweep of an arc; 0 with error 3 for another entity.
    unsigned long CreateAngular(unsigned long arc, int weight);
    // Values and weights; false with error 12 for a handle that names no dimension (no dimaint
    // for the weights), 4 for a value (or a number of a value text) that is not finite, with
    // nothing changed. A value the dimension refuses otherwise still answers true.
    bool SetDimensionValue(unsigned long dimension, std::string& text);
    bool SetDimensionValue(unsigned long dimension, double value, QSLDimensionType type);
    // Makes the dimension equal to the source dimension (relation "~").
    bool SetDimensionValue(unsigned long dimension, unsigned long source);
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
    // A tracker, a node's list of trackers, a line's alignment or a movability changed: the
    // statuses a reset set up and the unknowns it counted no longer stand for the model.
    void NoteStructureChange() { ++mStructureVersion; }
    // A tracker that carried the nodes is being destroyed: the listed dimensions and every rule
    // on those nodes, hidden ones included, let go of it.
    void ForgetTracker(QslTracker* tracker, const std::vector<QslNode*>& nodes);
    void AddCondition(QslCondition* condition);
    // The equal-dimension chain the dimension is a member of; null when none.
    QslEqualDimCondition* GetEqualDimensionChain(const QslDimension* dimension) const;
    bool RemoveCondition(QslCondition* condition);
    bool RemoveConstraint(QslConstraint* constraint);
    void RemoveDimension(QslDimension* dimension);
    void RemoveExtraRule(QslDimension* dimension);
    void DeleteDimensions();
    void DeleteExtraRules();
    // A dimension became an extra rule: the next clean-up looks among the dimensions.
    void NoteExtraRule() { mbExtraRulesListed = true; }
    void RequireIntersectionAttributes() { mbRequireIntersectionAttributes = true; }
    // A tracker that the application of the current solution must adjust afterwards.
    bool AddAdjustmentTracker(QslTracker* tracker);
    // Empties the sets of trackers and nodes held for the current step.
    void ClearFixed();
    // The next tangency solved on the stack after the cursor (-1: from the first solution); null
    // with the cursor at the end when there is none.
    QslTangent* GetSolvedTangent(int& cursor) const;
    void Invalidate(bool solutionToo);
    // Switches the weighted dimaints back on after a resolve switched some off.
    void ResetWeighted();
    // Drops the solution stack; the next resolve searches afresh.
    void RemoveSolution();
    // The dimension is about to lay its DFs out anew. Solutions name DFs by address, so the stack
    // and the saved copy of it are dropped when they hold a solution of the dimension.
    void ForgetSolutionsOf(const QslDimension* dimension);
    // Saves a copy of the solution stack, to return to when later additions find no solution.
    void SetTempSolutionsStore();
    // A dimension's solve hands over the pair that solves it together with the top solution:
    // first replaces the top one, second is the dimension's own.
    void SetDoubleSolution(QslDimSolution* first, QslDimSolution* second, QslDimension* dimension);
    // Applies the stack from its first solution; the position of the first one that could not
    // be applied, or the stack's size.
    int Adjust();
    bool ReorderDimensions();
    // Grows the rigid group that moves with the node when a distance shifts it; null when the
    // group reaches the excluded node or tracker or something that cannot move. A group with the
    // same four keys is reused.
    QslShiftGroup* SetupShiftGroup(QslNode* node, QslNode* excludedNode,
                                   QslTracker* excludedTracker, QslDimaint* excludedDimaint);
    void DeleteShiftGroups();
    // Offered a rigid shift of the model while dragging; performs none.
    bool DoSimpleShift(double dx, double dy);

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
    QslDimension* GetDimension(int index) const;
    QslDimension* GetDimension(int index, std::vector<QslObject*>* entities) const;
    QslDimension* GetDimension(QslEntity* a, QslEntity* b, bool extraRulesToo) const;
    // The dimension's position in the solving order; 0 also when it is not listed.
    int GetIndex(QslDimension* dimension) const;
    // The dimension of the top solution when the entity is one of its two ends; null when the
    // stack is empty or its top is half of a double solution.
    QslDimension* GetLockDim(QslEntity* entity) const;
    // Some symmetry mirrors the two nodes about the element, itself or through a part.
    bool IsNodeSymmetrySet(QslNode* a, QslNode* b, QslEntity* element) const;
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
    int GetNumOfDimensions() const { return static_cast<int>(mDimensions.size()); }
    int GetNumOfSolutions() const { return static_cast<int>(mSolutions.size()); }
    int GetClusterIndex() const { return mClusterIndex; }
    bool RedundantCluster(int count) const {
        return count == GetNumOfDimensions() && mbRedundantCluster;
    }
    double& LinearPlay() { return mLinearPlay; }
    angle& AngularPlay() { return mAngularPlay; }
    QslNamesManager* GetNamesManager() { return &mNamesManager; }
    // The storage of the model's objects (see QslPool::Scope).
    QslPool* GetPool() { return &mPool; }
    unsigned long GetHandle(QslObject* object) const;
    std::string GetEntityName(unsigned long handle) const;
    void SetSearchObserver(QslSearchObserver* observer) { mpObserver = observer; }

    // The text script. Capture starts on a journal (replaying it first when it exists) and ends;
    // dumps append the script of the whole model; playback carries out a script's commands on
    // the model as it is, and Load on the model emptied first. A script that cannot be opened
    // leaves the model, its handles and its names as they were.
    bool captureInit(const char* name);
    bool captureClose();
    QslCaptureVCR* GetCapture() { return &mCapture; }
    QslPlayer* GetPlayer() { return &mPlayer; }
    void GetCommandString(QslCapture& writer, std::string* text);
    virtual bool Save(const char* name);
    // Writes the whole model to the file: a transmit file when the file's own name holds
    // ".xmt", else a text script. False when the file cannot be opened. The flag has no effect.
    bool Dump2ScriptFile(const char* name, bool);
    virtual bool Load(const char* name);
    bool playbackStart(const char* name);
    bool playbackStartFromString(std::string& text);

    // Keeps the first error since construction or since the start of the last resolve.
    void SetError(QSLErrorType error);
    // Whether every value is a finite number; else error 4 is recorded.
    bool AcceptFinite(std::initializer_list<double> values);
    QSLErrorType GetError() const { return mError; }
    static const char* GetQSLVersion();

protected:
    // Two entities of one kind (nodes, segments, circles or arcs) mirrored about the element;
    // 0, with no code of its own, for entities of different or other kinds.
    unsigned long CreateSymmetry(QslEntity* first, QslEntity* second, QslEntity* element);
    // Writes the whole model with the writer in one line.
    void Save(QslCapture& writer);
    virtual void SetupChangedPrimitives() {}
    virtual void ClearChangedPrimitives() {}

    // Keep the weighted lists ordered by ascending weight, equal weights in insertion order.
    void AddWeighted(QslDimaint* dimaint);
    void RemoveWeighted(QslDimaint* dimaint);

    // The unknowns of the nodes and trackers and the equations their loci and fixings make, as
    // the over-constraint check counts them; the dimensions' equations are not among them.
    struct Unknowns {
        int unknowns = 0;
        int equations = 0;
        bool immovableSeen = false;
        void Count(QslNode* node);
        void Count(QslTracker* tracker);
    };

    // The resolve driver.
    void DoResolve();
    // The dimensions the search starts from (those whose entities are held), in the list's
    // order, noted one by one; unmet once one of those is not met, when no order can start.
    struct StartingDimensions {
        QslVector<QslDimension*> ready;
        bool unmet = false;
        // False once unmet: the later dimensions need not be noted.
        bool Note(QslDimension* dimension);
    };
    // The nodes and trackers are counted here unless a status reset counted them since the last
    // structure change. When asked to, the walk over the dimensions notes the starting ones too,
    // complete unless the answer is true.
    bool IsOverConstrained(const Unknowns* counted, StartingDimensions* starting);
    // The search order from the starting dimensions noted over the whole list.
    bool ReorderDimensions(StartingDimensions starting);
    void SetDimensionChain(QslDimension* dimension, QslVector<QslDimension*>& order,
                           QslVector<QslDimension*>& pool);
    void UpdateDimensions();
    void RetryWithoutWeighted();

    // The search. Positions in the solution stack and in the dimension order are ints; -1 stands
    // for none.
    bool Solve(int from);
    bool FetchOtherDim(int& dimension, QslDF*& df);
    bool StepBack(int& dimension, QslDF*& df, int& tildes);
    bool SolutionCutoff();
    void ClearSolutions(int from);
    void RestoreToSingle(int at);
    void ClearTempSolutions();
    void SetupJournal();

    // The application of the stack.
    bool Solve1Step(int& at);
    bool Align(QslDimSolution* solution, QslDimension* dimension);
    bool Align(QslDimSolution* first, QslDimSolution* second);
    bool VerifyAngles(QslDimSolution* solution);

    // Snapshots, status reset and the alignment pass.
    void SavePreAdjustmentGeometry();
    void RestorePreAlignmentGeometry();
    void RestorePreAdjustmentGeometry();
    void ClearBackupGeometry();
    bool RestoreGeometry();
    // True when a second reset, with the trackers, their nodes and the positions as they are,
    // would set the same statuses: no tracker's reset read another tracker's status. Counts the
    // unknowns on its way when asked to, and keeps the geometry from before the adjustment (as
    // SavePreAdjustmentGeometry does) when asked to.
    bool ResetGeometryStatus(Unknowns* count = nullptr, bool keepPreAdjustment = false);
    // Records what a walk over every tracker found.
    void NoteTrackerKinds(bool linearOnly);
    // Aligns the nodes on their loci; keeps the geometry from before the alignment, to go back
    // to, when asked to.
    bool Align(bool keepPreAlignment);
    void DoWeightedAlign();
    // Whether the resolve's status reset follows the alignment with nothing in between that
    // reads or sets a status.
    bool StatusResetFollows() const;

    // The condition pass.
    bool IsSolvedCondition() const;
    bool ResolveConditions(bool* ok);

    // Smart dragging.
    void SetAlignmentTrackers();
    void UpdateAlignmentTrackers();
    void RemoveAlignmentTrackers();

private:
    friend class QslDimaint;

    static constexpr std::size_t kNotStarted = static_cast<std::size_t>(-1);

    // The positions and loci of one moment of the geometry, as plain records: a snapshot of a
    // large model is written and read in one sweep, and keeps its storage for the next one.
    struct Snapshot {
        QslVector<G_POINT> nodes;
        QslVector<LINE> lines;
        QslVector<CIRCLE> circles;
        // Empties the snapshot for a model of the sizes; Keep then adds the nodes and the
        // trackers, each in the model's order or each from the last to the first, and then
        // Reverse puts them in the model's order.
        void Begin(std::size_t nodeCount, std::size_t trackerCount);
        void Keep(QslNode* node);
        void Keep(QslTracker* tracker);
        void Reverse();
    };
    // For one depth of the search: the dimensions tried there, and whether another one may be
    // fetched before stepping back.
    struct SearchLevel {
        QslTriedSet tried;
        bool fetch = false;
    };

    // The object the handle names when it is of the kind; null otherwise.
    template <typename Kind> Kind* Lookup(unsigned long handle) const;
    // Lookup, recording error 12 when the handle names nothing of the kind.
    template <typename Kind> Kind* Require(unsigned long handle);
    // While capture is on, writes the line that the builder makes with the capture writer;
    // nothing for an empty one.
    template <typename Build> void Capture(Build build);
    // Capture of a created dimension or constraint (handle 0: none was created): its line and,
    // when the creation gave it a weight, its weight line, so that a replay weights it too.
    void CaptureRule(QSLEntityType type, unsigned long handle, unsigned long e1, unsigned long e2,
                     unsigned long e3, int weight);
    // The work of CreateConstraint and CreateDistance, which capture what these make.
    unsigned long BuildConstraint(QSLEntityType type, unsigned long first, unsigned long second,
                                  unsigned long third, int weight);
    unsigned long BuildDistance(unsigned long first, unsigned long second, QSLEntityType type,
                                int weight);
    // Row "Tangent" of BuildConstraint.
    unsigned long BuildTangent(QslPrimitive* a, QslPrimitive* b, int weight);

    // Every structural change drops the current solution state.
    void DiscardSolutionsAndWeighting();
    // Switches a weighted dimaint on or off. What the switch makes or deletes on its way (the
    // implicit colinear constraints of an alignment) does not switch the others back on.
    void SwitchWeighted(QslDimaint* dimaint, bool enabled);
    // The dimension's position in the solving order; -1 when it is not listed.
    int PositionOf(const QslDimension* dimension) const;
    void RefreshPositions() const;
    // The trackers in the model's order, with no holes.
    const QslVector<QslTracker*>& Trackers();
    void Save(Snapshot& snapshot);
    void Restore(const Snapshot& snapshot);
    // The reset of a model whose trackers are all linear, each node right after its trackers;
    // keeps each node and tracker in the snapshot, when one is given, from the last to the first.
    void ResetLinearGeometryStatus(Unknowns* count, Snapshot* before);
    // Applies a solution found for a condition's implementation on the spot.
    bool SolveOnTheSpot(QslCondition* condition, QslDimension* implementation,
                        QslDimSolution*& kept);
    void AdoptImplementations(QslCondition* condition, QslDimension* implementation);
    QslDimension* DimensionOf(const QslDimSolution* solution) const;
    void PushSolution(QslDimSolution* solution);
    // Takes the top solution off the stack; the caller deletes it.
    QslDimSolution* PopSolution();
    void DeleteSolution(QslDimSolution* solution);
    // The next free dimension of status 0 after the position, cyclically, never the position
    // itself; -1 when there is none.
    int NextFreeDimension(int after) const;
    int FirstFreeDimension() const;
    // Every dimension without a solution on the stack becomes free.
    void FreeUnsolvedDimensions();
    QslDimSolution* Placeholder(OpCode code) const;
    // A solution of the dimension at the depth, or a placeholder that lets it through; null when
    // the search must back up.
    QslDimSolution* SolveAt(int dimension, QslDF* df, int tildes);
    // The search's stack, read as a set of solutions with one more on it, as a key: the order in
    // which the dimensions were solved does not change it.
    std::uint64_t StackKey(const QslDimSolution* next) const;
    // Gives the solution at the position its share of the stack key in place of the one there.
    void ReplaceStackKey(QslDimSolution* replaced, QslDimSolution* solution);
    // Sums the stack key afresh after the stack was swapped or cut back wholesale.
    void RecomputeStackKey();
    // An attempt starts over: its reorderings and the stacks it reached are forgotten.
    void ResetSearchEffort();
    // Starts the search again at the first dimension with empty levels.
    void Restart(int& dimension, QslDF*& df, int& tildes);
    // A condition's implementation joins the dimensions after an exhausted search.
    bool AddImplementationAfterExhaustion();
    // Back to the complete stack saved before the condition pass added implementations.
    bool ReturnToSavedStack(int& dimension, QslDF*& df, int& tildes);
    // Sets the status of the stack's dimensions to solved and counts the "~" ones.
    int ReapplyStatuses(bool restoreDFs);

    // Declared first, so that it outlives every object the model holds.
    QslPool mPool;
    QSLErrorType mError = QSL_NO_ERROR;
    bool mbAligned = false;
    bool mbSolved = true;
    QslVector<QslNode*> mNodes;
    std::size_t mNodeCursor = kNotStarted;
    QslVector<QslPrimitive*> mPrimitives;
    std::size_t mPrimitiveCursor = kNotStarted;
    QslVector<QslConstraint*> mConstraints;
    std::size_t mConstraintCursor = kNotStarted;
    QslVector<QslTracker*> mTrackers;
    QslVector<QslDimension*> mDimensions;
    std::size_t mDimensionCursor = kNotStarted;
    QslNamesManager mNamesManager;
    // Declared after the names manager, which they use until they are destroyed.
    QslCaptureVCR mCapture;
    QslPlayer mPlayer;
    QslVector<QslDimSolution*> mSolutions;
    int mClusterIndex = 0;
    QslVector<QslDimSolution*> mTempSolutions;
    bool mbBackupRestored = false;
    QslVector<QslTracker*> mAdjustmentTrackers;
    int mBackupClusterIndex = 0;
    QslVector<QslVector<QslDimSolution*>> mBackupClusters;
    bool mbRedundantCluster = false;
    QslVector<SearchLevel> mFetchedDims;
    QslVector<SearchLevel> mSavedFetchedDims;
    bool mbRequireIntersectionAttributes = false;
    angle mAngularPlay{1.5};
    double mLinearPlay = 0.1;
    QslMap<int, QslDimSolution*> mDoubleSolutions;
    std::vector<QslCondition*> mConditions;
    // The equal-dimension chains among the conditions, in the same order.
    QslVector<QslEqualDimCondition*> mEqualChains;
    QslVector<QslDimension*> mExtraRules;
    bool mbChangedPrimitives = false;
    Snapshot mPreAdjust;
    Snapshot mPreAlign;
    // What the condition pass's attempt on the spot moved, to take a failed attempt back.
    QslUndoList mStepUndo;
    // Removed trackers leave holes in mTrackers, closed before the list is next walked, so that
    // a run of removals costs one pass over the list.
    std::size_t mTrackerHoles = 0;
    std::multimap<int, QslNode*> mAlignmentOrder;
    bool mbBoundedSupport = true;
    bool mbFallbackSolution = false;
    bool mbInDrag = false;
    QslNode* mpDragNode = nullptr;
    QslVector<QslShiftGroup*> mShiftGroups;
    double mDragShiftX = 0;
    double mDragShiftY = 0;
    QslVector<QslLinTracker*> mAlignmentTrackers;
    angle mDragAngle;
    bool mbSmartDragging = true;
    bool mbSimpleShift = false;
    int mNumOfReorderings = 0;
    // The stacks the search reached during the attempt (see StackKey), and the key of the
    // stack as it stands: the sum of its solutions' shares, kept as they come and go.
    QslReachedStacks mReachedStacks;
    std::uint64_t mStackKey = 0;
    int mMaxReorderings = 333;
    long mStartTicks = 0;
    long mDragTimeLimit = 33;
    int mReorderIndex = -1;
    QslVector<QslDimaint*> mWeighted;
    QslVector<QslDimaint*> mWeightedConstraints;
    bool mbFirstAttempt = true;
    bool mbRetried = false;
    // Counts the changes NoteStructureChange reports.
    std::uint64_t mStructureVersion = 0;
    // The structure version at which a walk over the trackers found linear ones only; a tracker
    // comes and goes only with a change of the structure.
    std::uint64_t mLinearOnlyVersion = UINT64_MAX;
    // Set by a resolve whose status reset still holds when the search first restarts: nothing
    // in between changed the structure, held a solution or reset a circle; the restart then
    // keeps those statuses instead of setting them up again.
    bool mbStatusFresh = false;

    // Indexes that keep the store's lookups independent of the model's size.
    mutable QslPairIndex<QslPrimitive> mPrimitiveIndex;
    mutable QslPairIndex<QslDimension> mDimensionIndex;
    mutable QslFlatMap<const QslDimension*, int> mDimensionPositions;
    mutable bool mbPositionsStale = true;
    // The dimensions that take a new locus when one they use is destroyed, in the list's order;
    // listed again after the dimensions change.
    QslVector<QslDimaint*> mTrackerListeners;
    bool mbListenersStale = true;
    // How many listed dimensions refresh in place; while none does, the refresh around a resolve
    // leaves the dimensions unvisited.
    std::size_t mRefreshingDimensions = 0;
    bool mbDeletingDimensions = false;
    // Whether some listed dimension may be an extra rule; while none is, the clean-up of the extra
    // rules leaves the dimensions unvisited.
    bool mbExtraRulesListed = false;
    bool mbSwitchingWeighted = false;
    // The positions of the dimensions that have no solution on the stack.
    QslPositionSet mFreeDimensions;
    QslSearchObserver* mpObserver = nullptr;
};

// A node is told by its type, which every building call asks for; other kinds by their class.
template <typename Kind> Kind* QslModel::Lookup(unsigned long handle) const {
    QslObject* object = mNamesManager.GetObjectAddress(handle);
    if constexpr (std::is_same_v<Kind, QslNode>)
        return object != nullptr && object->GetType() == QSL_NODE ? static_cast<QslNode*>(object)
                                                                  : nullptr;
    else
        return dynamic_cast<Kind*>(object);
}

template <typename Build> void QslModel::Capture(Build build) {
    if (!mCapture.isActive())
        return;
    if (const std::string line = build(mCapture); !line.empty())
        mCapture.writeln(line);
}

template <typename Kind> Kind* QslModel::Require(unsigned long handle) {
    Kind* object = Lookup<Kind>(handle);
    if (object == nullptr)
        SetError(QSL_UNKNOWN_OBJECT);
    return object;
}
