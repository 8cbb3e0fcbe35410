#pragma once

#include "qsl/QslDimension.h"
#include "qsl/QslOrientation.h"
#include "qsl/QslSerialOrder.h"

class QslDF;
class QslLinTracker;
class QslModel;
class QslSegment;
class g_point;

// The angle between two segments, in degrees: measured at an apex (the centre node) from the
// start ray, through an end of the first segment, counter-clockwise to the end ray, through an
// end of the second. It satisfies itself by turning the linear trackers that carry the segments:
// one ray about a pivot, or both at once while the apex moves along a third locus.
class QslAngular : public QslDimension {
public:
    QslAngular() = default;
    QslAngular(const QslAngular&) = default;
    QslAngular& operator=(const QslAngular&) = default;
    // Leaves the model and deletes its degrees of freedom, its virtual apex and its extra
    // solution.
    ~QslAngular() override;

    QSLEntityType GetType() const override { return QSL_ANGLE; }
    // Between the segments; the hint nodes (both or neither) name the ends the rays go through.
    // 0 with error 3 for segments on one line, on two aligned lines or on parallel lines, and for
    // lines that do not meet; 0 with error 13 for an angle the model has already.
    unsigned long Create(QslModel* model, QslSegment* first, QslSegment* second, QslNode* startHint,
                         QslNode* endHint);

    // Follows a merged node or a replaced segment.
    void Update(QslEntity* oldEntity, QslEntity* newEntity) override;
    // Passes the status on to both trackers, for their direction.
    void SetStatus(QSLStatusType status, QslDF* df) override;
    // 2 when both trackers are fixed or aligned, 5 when one is, else 0.
    QSLStatusType CalculateStatus() const override;
    // An angle or a parallel between the same two segments.
    bool SameAs(QslDimension* other) const override;
    // A single ray turned about its pivot (first pass), or turned while it keeps touching its
    // circles (second pass), else both rays turned about their far nodes while the apex moves.
    QslDimSolution* Solve(QslDF* df) override;
    // In [0, 360): from the start ray counter-clockwise to the end ray.
    double GetImplementedValue() const override;
    // Null gives the start node, the start the end node, the end the centre.
    QslNode* GetOtherNode(QslNode* node) const override;
    // The other segment's tracker: the first's for null or the second's, null for a stranger.
    QslTracker* GetOtherTracker(QslTracker* tracker) const override;
    // The centre minus the start node.
    void GetOrientation(double& dx, double& dy, QslEntity*) const override {
        dx = mOrientationX;
        dy = mOrientationY;
    }
    void CalculateOrientation() override;
    // Turns one ray (codes 1 and 7) or both (code 6).
    bool Adjust(QslDimSolution* solution) override;
    QslDimSolution* GetExtraSolution() override { return mpExtraSolution; }
    // The double rotation, or, without one, the last contact DF.
    bool IsLastDF(QslDF* df) const override;
    // The locus the apex moves along in a double rotation: another tracker through it.
    virtual QslTracker* GetCenterTracker();
    virtual void UpdateCenterTracker() {}
    // Records the ray the DF turned, for the tracker that carries it.
    virtual void UpdateVirtualRay(QslDF* df);
    // Records the side of the centre on which each angle node lies.
    void SetupVirtualRays();
    // Whether the other angle fixes the same direction between its rays as this one does
    // between its own, taking rays that point the other way into account.
    bool IsCongruent(QslAngular* other);

    QslNode* GetCenterNode() const { return mpCenterNode; }
    QslNode* GetStartNode() const { return mpStartNode; }
    QslNode* GetEndNode() const { return mpEndNode; }
    // The node made at the crossing of lines that do not meet at a node; null when none.
    QslNode* GetVirtualCenter() const { return mpVirtualCenter; }

protected:
    // The trackers of the two segments.
    QslTracker* FirstTracker() const;
    QslTracker* SecondTracker() const;
    bool SetupCenterNode(g_point& apex);
    void SetupAngleNodes(g_point& apex);
    void UpdateDoubleRotateDF();
    QslDF* GetNextDF(QslDF* previous, bool* second);
    void SwitchEndNode(QslNode* node);
    bool CalculateObjectLine(QslNode*& other, QslDimSolution* solution);
    // The value and the turned ray's sense put back after a turn that left the angle half a turn
    // off; false when no ray changed its side or the node cannot move.
    bool RepairHalfTurn();
    // Moves the node to the point, reported to the host.
    static void MoveNode(QslNode* node, const g_point& to);
    // The direction from the centre to the node, in degrees.
    double Direction(QslNode* node) const;

    QslDF* mpStartDF = nullptr;
    QslDF* mpEndDF = nullptr;
    QslDF* mpStartContactDF = nullptr;
    QslDF* mpEndContactDF = nullptr;
    QslDF* mpDoubleRotateDF = nullptr;
    QslNode* mpCenterNode = nullptr;
    QslNode* mpVirtualCenter = nullptr;
    QslNode* mpStartNode = nullptr;
    QslNode* mpEndNode = nullptr;
    QslDimSolution* mpExtraSolution = nullptr;
    double mOrientationX = 0;
    double mOrientationY = 0;
    QslOrientation mStartOrientation;
    QslOrientation mEndOrientation;
    bool mStartRayDirection = false;
    bool mEndRayDirection = false;
    bool mbVirtualRays = true;
    QslTracker* mpCenterTracker = nullptr;
    QslSet<QslTracker*, QslSerialOrder> mContacts;

private:
    bool AdjustDoubleRotation(QslDimSolution* solution);
    bool AdjustSingleRotation(QslDimSolution* solution);
    // Offsets of the start and end nodes from the centre along their trackers.
    void CalculateDirections(double* d1, double* d2);
    // The DFs rebuilt on the segments' current trackers.
    void RenewDFs();
    void SetCenter(QslNode* centre);
};
