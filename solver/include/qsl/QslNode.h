#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "geo/g_point.h"
#include "qsl/QSLStatusType.h"
#include "qsl/QslClamp.h"
#include "qsl/QslDF.h"
#include "qsl/QslEntity.h"
#include "qsl/QslIntersectionAttribute.h"
#include "qsl/QslSerialSet.h"
#include "qsl/QslShortList.h"

class QslCirTracker;
class QslDF;
class QslDimSolution;
class QslDimension;
class QslPrimitive;
class QslSegment;
class QslTracker;

// The host's position callback: the node's handle and its new position.
using QslPositionCallback = void (*)(unsigned long handle, double x, double y);

// A point of the model: the only entity whose position the host sees. It lies on trackers, from
// which it derives its degrees of freedom, keeps a lock counter per tracker, and reports every
// move beyond the geometric tolerance through the host's callback.
class QslNode : public QslEntity {
public:
    using DFIterator = QslShortList<QslDF*, 3>::iterator;
    using TrackerIterator = QslShortList<QslTracker*, 2>::const_iterator;
    // The trackers that follow a node once it is placed; a node is rarely on more than four, so
    // the list stays on the aligning call's stack.
    using FollowList = QslShortList<QslTracker*, 4>;
    using ClampIterator = QslClampList::const_iterator;

    QslNode() = default;
    // A node owns the DFs in its room: a copy would share them.
    QslNode(const QslNode&) = delete;
    QslNode& operator=(const QslNode&) = delete;
    // Deletes the node's primitives and degrees of freedom and leaves its trackers and model.
    ~QslNode() override;

    QSLEntityType GetType() const override { return QSL_NODE; }
    // A node moves exactly as its flag says; read directly, the flag spares the passes over many
    // nodes the dispatch through the node's first cache line.
    bool IsMovable() const final { return mbMovable; }
    geobject& GetGeometry() override { return GetPoint(); }

    // Places the node and lists it in the model; the handle, or 1 when none is issued.
    unsigned long Create(QslModel* model, double x, double y, QslPositionCallback callback,
                         bool issueHandle);

    // The position, handed out for a change: a recording undo list lists the node first.
    g_point& GetPoint() {
        if (IsUnlisted())
            QslUndoList::Keep(this, mPosition);
        return mPosition;
    }
    const g_point& GetPoint() const { return mPosition; }
    double& x() { return GetPoint().x(); }
    double& y() { return GetPoint().y(); }
    // Moves the node and reports the move; invalidate also drops the model's alignment.
    void SetPosition(double x, double y, bool invalidate);
    // The position minus the one last reported to the host.
    void GetShift(double* dx, double* dy);

    // Primitives that start, end or are centred here; their trackers come with them.
    void AddPrimitive(QslPrimitive* primitive);
    void RemovePrimitive(QslPrimitive* primitive);
    QslPrimitive* GetPrimitive(int index) const;
    short GetNumOfPrimitives() const { return static_cast<short>(mPrimitives.size()); }
    // The segment or arc that joins this node to the other.
    QslPrimitive* GetPrimitive(QslNode* other) const;
    // Another primitive of this node with the segment's alignment.
    QslPrimitive* GetImplicitColinear(QslSegment* segment) const;
    // The locus of a chord of the circle that starts at this node.
    QslTracker* GetInscribedTracker(QslCirTracker* circle) const;
    QslPrimitive* GetCollapsed() const;
    // Primitives the node lies on without being their end or centre; false when listed already.
    bool AddCoincident(QslPrimitive* primitive);
    void RemoveCoincident(QslPrimitive* primitive);

    // False when the node lies on the tracker already; rebuilds the degrees of freedom. The
    // tracker's own node list is the caller's to update.
    bool AddTracker(QslTracker* tracker);
    // False for a tracker the node lacks or one that carries a primitive of the node.
    bool RemoveTracker(QslTracker* tracker);
    bool BelongTo(QslTracker* tracker) const;
    // The index must be below the count.
    QslTracker* GetTracker(short index) const { return mTrackers[static_cast<std::size_t>(index)]; }
    short GetNumOfTrackers() const { return static_cast<short>(mTrackers.size()); }
    // For a node on two trackers: the one that is not the given one; null with no tracker.
    QslTracker* GetOtherTracker(QslTracker* tracker) const;

    // Null when the node has no degree of freedom.
    QslDF* Get1stDF(DFIterator& it);
    QslDF* GetNextDF(DFIterator& it);
    // A value-initialised iterator when the DF is not this node's.
    DFIterator GetDFCounter(QslDF* df);
    bool IsLastDF(QslDF* df) const;
    short GetNumOfDFs() const { return static_cast<short>(mDFs.size()); }
    // The first DF that re-solves the tracker while the node slides along some guide.
    QslDF* GetDF(QslTracker* tracker, QslTracker* guide) const;

    // Raises or lowers (not below 0) the lock on sliding along the tracker.
    void SetLock(QslTracker* tracker, bool lock);
    // 1 for a tracker the node does not lie on.
    short GetLock(QslTracker* tracker) const;
    short GetLock(TrackerIterator it) const;

    void SetStatus(QSLStatusType status) { mStatus = status; }
    // Asks for the memory of what a status reset reads and sets: the movability, the status, the
    // locks, the trackers and the position, which lie on two lines at most.
    void PrefetchStatus() const {
        __builtin_prefetch(&mStatus);
        __builtin_prefetch(reinterpret_cast<const char*>(&mPosition + 1) - 1);
    }
    QSLStatusType GetStatus() const { return mStatus; }
    // Free and unlocked, or, when immovable, fixed, locked and fixing its trackers.
    void ResetStatus();
    // Passes the fixing (2) or release of a node-node distance on to the locks and trackers.
    void UpdateStatus(QSLStatusType status, QslNode* other, QslTracker* tracker);

    // Trackers that must not move during the current solving step.
    static QslSerialSet<QslTracker> mFixedTrackers;
    // Set while the model retries an alignment after restoring the geometry.
    static bool mbRepeatAlignment;
    static void SetFixedTrackers(QslTracker* a, QslTracker* b, QslTracker* c);
    static void AddFixedTracker(QslTracker* tracker);
    // A movable node fixes all its trackers but keep.
    void SetFixedTrackers(QslNode* other, QslTracker* keep);

    QslTracker* GetCommonTracker(QslNode* other) const;
    QslTracker* GetCommonLinTracker(QslNode* other) const;
    // With other null, the node's first circular tracker.
    QslTracker* GetCommonCirTracker(QslNode* other) const;
    // A line of this node that passes through the other node's position.
    QslTracker* GetCommonGeoLinTracker(QslNode* other) const;
    QslTracker* GetParallelTracker(QslTracker* tracker) const;
    // A carrying tracker aligned (4 vertical, 5 horizontal) by rule, or fixed and so in fact.
    QslTracker* GetAlignedTracker(QSLEntityType type) const;
    // The first fixed tracker other than a and b; else, unless onlyFixed, the first candidate.
    QslTracker* GetUnmovableTracker(QslTracker* a, QslTracker* b, bool onlyFixed) const;
    // The last fixed tracker that neither dimension names for this node, else the first one.
    QslTracker* GetUnmovableTracker(QslDimension* d1, QslDimension* d2);
    QslTracker* GetIntersectionTracker() const { return mpIntersectionTracker; }
    // Puts the node back onto its loci after the caller (null: the model's alignment pass) moved
    // something, then makes the trackers that follow it align to it. Rigid loci (fixed or
    // immovable) place the node; its status is 2 once it is placed.
    bool Align(QslTracker* caller);
    // Asks for the memory of the node's trackers, and of its primitives too when asked: what an
    // alignment of the node reads, and the trackers alone for a step of the search.
    void PrefetchLoci(bool primitives) const;
    // The first bytes of a node hold its movability and its status.
    static constexpr std::size_t kHeadBytes = 72;
    // Places the node at a crossing of the two loci, the one its intersection attribute names;
    // false for lines within the angular play of each other or loci that do not meet. The move
    // is not reported here.
    bool CalculatePosition(QslTracker* a, QslTracker* b);
    // The tracker the node slides along while the moving one carries it away; null when the
    // node's other trackers cannot let it go.
    QslTracker* Solve(QslTracker* moving, QslTracker* preferred);
    QslTracker* Solve(QslTracker* moving, QslTracker* guide, QslNode* dfNode, QslNode* otherNode,
                      bool parallel);
    // Whether the node may be moved along the tracker.
    bool IsAdjustable(QslTracker* moved);
    // Follows a re-solved tracker and drags the node's other trackers along.
    bool Adjust(QslTracker* moved);
    // Follows the moved tracker while staying on the other one, while the solution's tracker is
    // aligned; the node's remaining trackers follow it.
    bool Adjust(QslTracker* moved, QslTracker* other, QslDimSolution* solution);
    // Every tracker but the one excepted passes through the node again; circles it is the
    // centre of go to the model's list of trackers to adjust.
    bool AdjustTrackers(QslTracker* except);
    bool AddAdjustmentTrackers(QslTracker* except);
    // Pulls the node off a collapsed primitive along the tracker; undone when another tracker
    // cannot follow.
    bool UnCollapse(QslTracker* tracker);
    // Two degrees of freedom of the node, one re-solving the other's guide, that satisfy d1 and
    // d2 together: the halves of a double solution (code 4). False, nothing set, when no pair
    // can.
    bool CreateDoubleSolution(QslDimension* d1, QslDimSolution*& s1, QslDimension* d2,
                              QslDimSolution*& s2);
    // Which crossing of the circle with the node's tracker at the index the node is to keep.
    QslIntersectionAttribute CalculateIntersectionAttribute(QslCirTracker* circle, short index);
    // The node lies where its trackers say.
    virtual bool IsConsistent();
    // The point lies on a primitive carried by one of the node's trackers.
    bool IsCloseToPrimitives(g_point& point) const;
    // No clamp before upTo (before the end for a value-initialised iterator) names this node.
    bool IsUnique(const QslClampList& clamps, ClampIterator upTo) const;

    // Takes the other node's primitives, dimaints and trackers and deletes it. False, nothing
    // changed, for no node, this node, or a node with which this one shares a dimaint.
    bool Merge(QslNode*& other);

private:
    // What every status pass reads and sets comes first, on the line of the movability; the two
    // narrow fields fill the room behind the flag.
    // Set while the node's own alignment is under way.
    bool mbAligning = false;
    // Bit i: the DF room's slot i holds a DF.
    std::uint8_t mDFRoomUsed = 0;
    QSLStatusType mStatus = QSL_FREE;
    QslShortList<short, 4> mLocks;
    QslShortList<QslTracker*, 2> mTrackers;
    g_point mPosition;
    QslShortList<QslDF*, 3> mDFs;
    // The first DFs of the node live here, so that the passes over a node's DFs read the node's
    // own lines instead of a block per DF; further ones come from the pool.
    static constexpr std::size_t kDFRoom = 3;
    alignas(QslDF) unsigned char mDFRoom[kDFRoom][sizeof(QslDF)];

    // Reports the position when it left the last reported one by more than the tolerance.
    void RegisterChange();
    bool AlignOnLoci(QslTracker* caller);
    void MoveToCentreOf(QslTracker* tracker);
    void ProjectOnto(QslTracker* tracker);
    void AlignOnOne(QslTracker* locus, FollowList& follow);
    bool AlignOnTwo(QslTracker* caller, QslTracker* a, QslTracker* b, FollowList& follow);
    bool AdjustOnTwo(QslTracker* moved);
    bool AdjustOnMany(QslTracker* moved);
    // Holds the node and asks every tracker but the two to let it go.
    bool OthersLetGo(QslTracker* moving, QslTracker* guide);
    void AppendDF(QslTracker* tracker, QslTracker* guide);
    // Frees the DF's slot of the room, or its pool block.
    void DeleteDF(QslDF* df);

    // The position last reported to the host.
    double mRegisteredX = 0;
    double mRegisteredY = 0;
    QslPositionCallback mpCallback = nullptr;
    QslShortList<QslPrimitive*, 2> mPrimitives;
    QslShortList<QslPrimitive*, 1> mCoincidents;
    QslTracker* mpIntersectionTracker = nullptr;
};
