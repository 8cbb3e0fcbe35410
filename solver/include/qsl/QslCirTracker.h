#pragma once

#include <vector>

#include "geo/circle.h"
#include "qsl/QslIntersectionAttribute.h"
#include "qsl/QslSerialOrder.h"
#include "qsl/QslTracker.h"

class QslCircle;

// The circular locus that carries circles and arcs: the nodes on the circle are its nodes, the
// centre node is held apart. It records, per node on it, which crossing with each of the node's
// other trackers the node keeps.
class QslCirTracker : public QslTracker {
public:
    // About the primitive's centre, through its node on the circle; it carries the primitive.
    QslCirTracker(QslModel* model, QslCircle* primitive);
    QslCirTracker(const QslCirTracker&) = default;
    QslCirTracker& operator=(const QslCirTracker&) = default;
    // Leaves the model; the base takes the tracker off its nodes.
    ~QslCirTracker() override;

    QSLEntityType GetType() const override { return QSL_CIRCULAR_TRACKER; }
    geobject& GetGeometry() override { return GetCircle(); }
    // The circle, handed out for a change: a recording undo list lists the tracker first.
    circle& GetCircle() {
        if (IsUnlisted())
            QslUndoList::Keep(this, mCircle);
        return mCircle;
    }

    // The circle passes through the point: about the same centre, or, when a primitive carries a
    // radius dimension, with that radius and the centre moved toward the point.
    void SetPosition(double x, double y) override;
    // With full, an immovable centre fixes the circle's centre again.
    void ResetStatus(bool full) override;
    void UpdateStatus(QSLStatusType status, QslDimension* dimension, bool flag) override;
    // The flag is not used: a node on a circle is never held for its direction only.
    void UpdateStatus(QSLStatusType status, QslNode* node, bool flag) override;
    // Takes over another circular tracker's primitives, constraints and nodes and deletes it;
    // error 10 on the model, nothing moved, for another kind.
    bool Devour(QslTracker* other) override;
    // The first carried primitive from start to end.
    QslPrimitive* GetPrimitive(QslNode* start, QslNode* end) override;
    bool Align(QslNode* node) override;
    // How the circle follows when the dimension moves the DF's node; null when it cannot. The
    // flag is not used.
    using QslTracker::Solve;
    QslTrackerSolution* Solve(QslDimension* dimension, QslDF* df, bool flag) override;
    // The base solve while the other trackers hold, provided the centre can go along.
    QslTrackerSolution* Solve(QslTracker* t1, QslTracker* t2, QslTracker* t3) override;
    // A node-node distance whose two degrees of freedom both act on this circle: every other node
    // on another tracker follows a line it shares with one of the DFs' nodes, its chord locus, or
    // a tracker of its own choosing. Null when the centre or a node cannot follow.
    QslTrackerSolution* Solve(QslNode* node, QslDF* first, QslDF* second);
    // A change of radius (kind 8): at most two nodes may stay, none with the centre fixed.
    QslTrackerSolution* Solve();
    // The centre node goes to the circle's centre and follows, then the nodes are aligned.
    bool AlignNodes(QslDimSolution* solution) override;
    bool Adjust() override;
    bool Adjust(QslNode* node) override;
    // Reshapes the circle, as far as its status allows, so that the moved node reaches the
    // target; other is the dimension's other node.
    bool Adjust(g_point& target, QslNode* moved, QslNode* other);
    // Tangent to both lines, on the hint's side.
    bool Adjust(line& l1, line& l2, g_point& hint);
    // Tangent to both circles, each by its keyword: "OUTSIDE", "INSIDE" or "ENVELOPS".
    bool Adjust(circle& c1, const char* k1, circle& c2, const char* k2);
    // Tangent to the circle by its keyword and to the line on the side "LEFT" or "RIGHT".
    bool Adjust(circle& c, const char* kc, line& l, const char* kl);
    bool IsAdjustable(QslNode* node) override;
    bool WillBeUnmovable(QslNode*) override { return mStatus == QSL_FIXED; }
    bool IsParallel(QslTracker*, bool) override { return false; }
    QslNode* GetCenter() const override { return mpCenter; }
    bool UpdateCenterRegion4XCircle(double radius, polygon& region) override;
    bool UpdateCenterRegion4XCircle(g_point& a, g_point& b, double* p, double* q) override;
    bool UpdateCenterRegion4XCircle(QslNode* node, double* lo, double* hi, int count) override;
    bool UpdateCircle4Xme(g_point&, line*, circle&) override { return true; }
    // Changes the radius only, so that the circle meets the other one; false for the same centre.
    bool UpdateCircle4Xme(circle& other);
    short GetNumOfUnknowns() override { return 1; }
    // Another circular tracker about the same centre node whose radius differs by less than the
    // tolerance (GeoSnap when negative).
    bool IsGeoColinear(QslTracker* other, double tolerance, angle) override;
    // Rebuilds the crossing attributes of every node on the circle; none below two nodes.
    void SetupIntersectionAttributes() override;
    // The circle about the centre node through the first node.
    void Update() override;
    // Re-places the circle with the radius (free when not above the tolerance) through the nodes
    // that cannot follow (at most three), so that it still meets the fixed trackers of its other
    // nodes and the centre stays on its fixed tracker; false, with nothing guaranteed about the
    // circle, when there is no such circle.
    bool Update(double radius);
    // The nodes lie on the circle and the centre node at its centre.
    bool IsConsistent() override;

    // The distance from the centre node to the first node on the circle; 0 without either.
    double GetRadius() const;
    // The circle's own radius; the nodes follow at the next alignment.
    void SetRadius(double radius) { GetCircle().rad() = radius; }
    // The crossing the node keeps with its other tracker: by the other's ray when it has one,
    // else as recorded, else the nearest.
    QslIntersectionAttribute GetAttribute(QslNode* node, QslTracker* other) const;

    // The number of angular sectors of the centre region around one node on the circle, for
    // every circle of the process.
    static inline int mInterpolationDensity = 36;
    // Sets it; false, nothing changed, for a density below 1 or above 3600 (a tenth of a
    // degree).
    static bool SetIterpolationDensity(int density);

protected:
    // About the centre with the radius, carrying nothing: the base of derived loci.
    QslCirTracker(QslModel* model, QslNode* center, double radius);

private:
    void SetCenter(QslNode* center) override { mpCenter = center; }
    // Another fixed tracker the centre node lies on; null when the centre is not held.
    QslTracker* CenterHolder() const;
    bool IsCenterHeld() const { return CenterHolder() != nullptr; }
    // One of the nodes on the circle (not the centre).
    bool IsOnCircle(QslNode* node);
    // Status 0 with the other node on the circle: the centre goes between the target and it.
    bool AdjustBetween(g_point& target, QslNode* other);
    // Status 6: the radius is kept.
    bool AdjustSized(g_point& target, QslNode* moved, QslNode* other);
    // Moves the status on for a node that fixes the circle for the first time.
    void Advance(QslNode* node);
    // Recomputes the status from the clamps that remain after a release.
    void UpdateStatus();
    template <typename Match> void Release(Match match);
    // The circle about the centre node through the node.
    void Through(QslNode* node);
    bool Refit(QslNode* node);
    // The first two nodes held for the step both lie on this circle.
    bool HoldsFixedNodes() const;
    bool RefusesToFollow(QslNode* moved, QslNode* other);

    using CrossingSet = QslSet<QslTracker*, QslSerialOrder>;
    // The nodes the circle must pass through (false for more than three) and the fixed trackers
    // of its other nodes that it must keep meeting.
    bool SetupClamps(QslNode*& a, QslNode*& b, QslNode*& c, CrossingSet& s);
    // The circle meets every tracker of the set.
    bool Intersects(const CrossingSet& s);
    // The steps of Update by the clamps: two, or at most one with the centre held or free.
    bool UpdateTwoClamps(double radius, bool centreFixed, QslTracker* holder, QslNode* a,
                         QslNode* b, const CrossingSet& s);
    bool UpdateHeldCentre(double radius, QslNode* a, const CrossingSet& s);
    bool UpdateFreeCentre(double radius, QslTracker* holder, QslNode* a, const CrossingSet& s);
    // The centre moved into the region of centres for which the circle meets the set: with a
    // given radius, and with a free one.
    bool UpdateSizedRegion(double radius, QslTracker* holder, QslNode* a, const CrossingSet& s);
    bool UpdateFreeRegion(QslTracker* holder, QslNode* a, QslNode* b, const CrossingSet& s);
    bool UpdatePolarRegion(QslTracker* holder, QslNode* a, const CrossingSet& s);
    // No node to pass through and one or two circles to meet among the other trackers.
    bool UpdateUnsized1Cir(std::vector<QslTracker*>& others, std::vector<QslTracker*>& circular);
    bool UpdateUnsized2Cir(std::vector<QslTracker*>& others, std::vector<QslTracker*>& circular);
    // Through a and b with the centre at an admissible distance from their midpoint on one side.
    void MoveCenter2Region(g_point& a, g_point& b, double* lo, double* hi);
    // Through a with the centre in an admissible sector around it.
    void MoveCenter2Region(QslNode* a, double* lo, double* hi);
    // The centre node to the point, the circle about it keeping its radius.
    void MoveCentre(const g_point& to);

    circle mCircle;
    QslNode* mpCenter = nullptr;
    QslVector<QslVector<QslIntersectionAttribute>> mAttributes;
};
