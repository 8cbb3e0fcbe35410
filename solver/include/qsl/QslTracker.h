#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "geo/g_point.h"
#include "qsl/QSLStatusType.h"
#include "qsl/QslClamp.h"
#include "qsl/QslEntity.h"
#include "qsl/QslSerialOrder.h"
#include "qsl/QslSerialSet.h"

class QslColinear;
class QslDF;
class QslDimSolution;
class QslDimension;
class QslNode;
class QslPrimitive;
class QslTrackerSolution;
class angle;
class circle;
class line;
class polygon;

// Base of the loci along which nodes move: linear trackers (lines) and circular ones (circles).
// A tracker carries primitives, lists the nodes that lie on it, and keeps a status that says how
// much of it the current solving step has fixed, with the clamps that fixed it.
class QslTracker : public QslEntity {
public:
    // Takes the tracker off its nodes, then lets every rule that uses it know (the derived classes
    // take it off the model).
    ~QslTracker() override;

    // Records the flag, then recomputes the status: fixed when not movable.
    void SetMovable(bool movable) override;
    virtual void ResetAlignment() {}
    virtual void SetPosition(double x, double y) = 0;
    // Status 0 or, when not movable, 2; with full, the immovable nodes on the locus fix it again.
    virtual void ResetStatus(bool full);
    virtual void UpdateStatus(QSLStatusType status, QslDimension* dimension, bool flag) = 0;
    // A node on the tracker was fixed (status 2) or released; parallel: held only through a
    // parallel.
    virtual void UpdateStatus(QSLStatusType status, QslNode* node, bool parallel) = 0;
    virtual bool Devour(QslTracker* other) = 0;
    virtual QslPrimitive* GetPrimitive(QslNode* a, QslNode* b) = 0;
    virtual bool Align(QslNode* node) = 0;
    virtual QslTrackerSolution* Solve(QslDimension* dimension, QslDF* df, bool flag) = 0;
    // The tracker moves while t1 and t2 (and t3, when given: kind 10, else 11) stay put: per
    // node, the tracker it slides along. Null when a node can neither follow nor hold the
    // tracker in place.
    virtual QslTrackerSolution* Solve(QslTracker* t1, QslTracker* t2, QslTracker* t3);
    // The tracker moves while node p slides along g1 and node q along g2 (kind 14); every node
    // on another tracker must follow, else null.
    QslTrackerSolution* Solve(QslNode* p, QslTracker* g1, QslNode* q, QslTracker* g2);
    // After the solution moved the tracker, brings its nodes back onto it: the nodes the
    // solution moved are held, the others follow along the trackers the solution names for them.
    virtual bool AlignNodes(QslDimSolution* solution);
    virtual bool Adjust() = 0;
    virtual bool Adjust(QslNode* node) = 0;
    virtual bool IsAdjustable(QslNode* node) = 0;
    virtual bool WillBeUnmovable(QslNode* node) = 0;
    virtual bool IsParallel(QslTracker* other, bool constrainedOnly) = 0;
    virtual bool IsVertical() { return false; }
    virtual int GetNumOfParallels() { return 0; }
    // The centre node of a circular tracker; null for a linear one.
    virtual QslNode* GetCenter() const = 0;
    virtual bool GetNorthEast(QslNode*) { return false; }
    virtual bool UpdateCenterRegion4XCircle(double radius, polygon& region) = 0;
    virtual bool UpdateCenterRegion4XCircle(g_point& a, g_point& b, double* p, double* q) = 0;
    virtual bool UpdateCenterRegion4XCircle(QslNode* a, double* lo, double* hi, int count) = 0;
    virtual bool UpdateCircle4Xme(g_point& centre, line* other, circle& x) = 0;
    virtual short GetNumOfUnknowns() = 0;
    virtual bool IsGeoColinear(QslTracker* other, double tolerance, angle direction) = 0;
    virtual void SetupIntersectionAttributes() {}
    // The point of the node's ray that the node is to take; the origin without a ray.
    virtual g_point GetPointOnRay(QslNode* node, g_point* from);
    virtual void Update() = 0;
    virtual void UnCollapse(g_point&, bool) {}
    // Every node of the tracker lies on its geometry.
    virtual bool IsConsistent();
    virtual bool IsGeoAligned(QSLEntityType) { return false; }

    // Nodes: appended without a duplicate test.
    void AddNode(QslNode* node);
    void RemoveNode(QslNode* node);
    // Null outside the list.
    QslNode* GetNode(short index) const;
    int GetNumOfNodes() const { return static_cast<int>(mNodes.size()); }
    // False when the primitive is carried already; otherwise the primitive moves onto this
    // tracker and the model renews its intersection attributes before the next resolve.
    bool AddPrimitive(QslPrimitive* primitive);
    bool RemovePrimitive(QslPrimitive* primitive);
    QslPrimitive* GetPrimitive(short index) const;
    int GetNumOfPrimitives() const { return static_cast<int>(mPrimitives.size()); }
    void AddColinear(QslColinear* colinear) { mColinears.push_back(colinear); }
    void RemoveColinear(QslColinear* colinear);
    // The index must be below the count.
    QslColinear* GetColinear(int index) const {
        return mColinears[static_cast<std::size_t>(index)];
    }
    int GetNumOfColinears() const { return static_cast<int>(mColinears.size()); }
    void AddCoincident(QslNode* node) { mCoincidents.push_back(node); }
    void RemoveCoincident(QslNode* node);
    // Replaces the centre, or else the node in its place; a new node listed already stays listed
    // once.
    void ReplaceNode(QslNode* oldNode, QslNode* newNode);
    // Hands the nodes over to the target when two trackers merge.
    void AttachNodes(QslTracker* target);
    QslNode* GetCommonNode(QslTracker* other) const;

    QSLStatusType GetStatus() const { return mStatus; }
    void SetStatus(QSLStatusType status) { mStatus = status; }
    QSLEntityType GetAlignment() const { return mAlignment; }
    QslNode* GetPivot() const { return mpPivot; }
    QslNode* GetClamp() const { return mpClamp; }
    // Whether the node may slide along this tracker.
    bool IsFree(QslNode* node) const;

    // The entry of the solution for the node's place on this tracker; null for a node not on it
    // or no solution.
    QslTracker* GetSubject(QslNode* node, QslTrackerSolution* solution) const;

    QslNode* GetRay() const { return mpRay; }
    void ResetRay() { mpRay = nullptr; }

    // Nodes that must not move during the current alignment or solving step.
    static QslSerialSet<QslNode> mFixedNodes;
    // Empties the set, then holds a and b; b alone is never held.
    static void SetFixedNodes(QslNode* a, QslNode* b);

    // The distinct trackers with a centre node, other than this one, of this tracker's nodes.
    short GetCirContacts(QslSet<QslTracker*, QslSerialOrder>& contacts) const;
    // The earlier one on equal distances; the tracker must have a node.
    QslNode* GetMostDistantNode(geobject& geometry) const;
    // The node lies on one of the carried primitives.
    bool IsCloseToPrimitives(QslNode* node) const;

protected:
    void AddClamp(const QslClamp& clamp) { mClamps.push_back(clamp); }
    // Drops the most recent clamp that matches; false when none does or the tracker is free.
    template <typename Match> bool PopClamp(Match match) {
        if (mStatus == QSL_FREE)
            return false;
        for (QslClamp* at = mClamps.end(); at != mClamps.begin();) {
            --at;
            if (match(*at)) {
                mClamps.erase(at);
                return true;
            }
        }
        return false;
    }

    explicit QslTracker(QslModel* model);
    // The node keeps the tracker where it is: the pivot of a pivoted tracker, or one of the two
    // fixed nodes of a tracker held by two.
    bool HoldsInPlace(QslNode* node) const;
    QslTracker(const QslTracker&) = default;
    QslTracker& operator=(const QslTracker&) = default;

    // What every status pass reads and sets lies together behind the movability: the status and
    // the alignment, the pivot and the clamp, the clamps and the nodes.
    QSLStatusType mStatus = QSL_FREE;
    QSLEntityType mAlignment = QSL_EMPTY;

private:
    friend class QslModel;

    // The tracker's place in its model's list, kept by the model; it fills the word behind the
    // alignment.
    std::uint32_t mModelPlace = 0;

protected:
    QslNode* mpPivot = nullptr;
    QslNode* mpClamp = nullptr;
    QslClampList mClamps;
    QslShortList<QslNode*, 2> mNodes;
    QslShortList<QslPrimitive*, 2> mPrimitives;
    QslShortList<QslColinear*, 1> mColinears;
    QslShortList<QslNode*, 1> mCoincidents;
    QslNode* mpRay = nullptr;

private:
    virtual void SetCenter(QslNode*) {}
    // The node lies on a collapsed primitive and cannot be pulled off it along this tracker; never
    // while dragging.
    bool IsCollapsed(QslNode* node);
    // Holds a node the solution moved once its trackers beyond two agree to adjust to it.
    bool HoldMovedNode(QslNode* node);
    // Puts every node the solution did not move back onto the tracker.
    bool RealignNodes(QslDimSolution* solution);
};
