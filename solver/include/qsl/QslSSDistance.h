#pragma once

#include "qsl/QslDimension.h"
#include "qsl/QslSerialOrder.h"

class QslDF;
class QslModel;
class QslSegment;
class g_point;

// The distance between two parallel segments, that is between the two linear trackers that carry
// them. Its degrees of freedom are whole trackers: one of them translates, keeping its direction,
// to lie at the value from the other. Besides the plain move it offers a move that first slides
// the guide into the band where it still meets its circles (with the guide's own move as an extra
// solution), and a double solution with a parallelism that locks both segments.
class QslSSDistance : public QslDimension {
public:
    QslSSDistance() = default;
    QslSSDistance(const QslSSDistance&) = default;
    QslSSDistance& operator=(const QslSSDistance&) = default;
    // Leaves the model; deletes the extra solution and, when it made all four, the DFs.
    ~QslSSDistance() override;

    QSLEntityType GetType() const override { return QSL_SS_DISTANCE; }
    // Between two segments on different, parallel trackers; 0 with error 3 otherwise, 0 without a
    // code when the model refuses it.
    unsigned long Create(QslModel* model, QslSegment* first, QslSegment* second);

    // Re-points the DFs when a segment changed its tracker.
    void Update(QslEntity* oldEntity, QslEntity* newEntity) override;
    // Passes the status on to both trackers while enabled.
    void SetStatus(QSLStatusType status, QslDF* df) override;
    // 2 when both trackers are fixed, 5 when one is, else 0.
    QSLStatusType CalculateStatus() const override;
    // A tracker move, then a move through the guide's safe region, then a double solution with
    // a parallelism; null when none applies.
    QslDimSolution* Solve(QslDF* df) override;
    // The distance of the lines when they are parallel, else of the segments' end nodes.
    double GetImplementedValue() const override;
    // The second tracker for null or the first, the first for the second, else null.
    QslTracker* GetOtherTracker(QslTracker* tracker) const override;
    void CalculateOrientation() override;
    // Puts the moved line at the value from the base point, on the recorded side.
    bool Adjust(QslDimSolution* solution) override;
    QslDimSolution* GetExtraSolution() override { return mpExtraSolution; }

    // Holds both trackers in the class-wide fixed-tracker set.
    using QslDimension::SetFixedTrackers;
    void SetFixedTrackers();

protected:
    // Moves the solution's guide into its safe region, through the end of the region farther
    // from the DF's tracker, which becomes the base; false when there is no region.
    bool PresetBase(QslDimSolution* solution, g_point& base);
    // The first and third DFs move the first tracker along the second, the others the reverse.
    void RepointDFs(QslTracker* first, QslTracker* second);
    // The segments' trackers as recorded in the DFs.
    QslTracker* Tracker1() const;
    QslTracker* Tracker2() const;

    // Whether the first segment's centre lies on the side of the second that the geometry
    // library calls "less".
    bool mbOrientation = false;
    QslDF* mpDF1 = nullptr;
    QslDF* mpDF2 = nullptr;
    QslDF* mpDF3 = nullptr;
    QslDF* mpDF4 = nullptr;
    QslDimSolution* mpExtraSolution = nullptr;
    QslSet<QslTracker*, QslSerialOrder> mContacts;

private:
    QslSegment* Segment1() const;
    QslSegment* Segment2() const;
    bool TrackersQualify() const;
    QslDimSolution* SolveTrackerMoves(QslDF* df);
    QslDimSolution* SolveContacts(QslDF* df);
    QslDimSolution* SolveWithParallel();
};
