#pragma once

#include <vector>

#include "qsl/QslDF.h"
#include "qsl/QslDimension.h"
#include "qsl/QslSerialOrder.h"

class QslLinTracker;
class QslModel;
class QslSegment;

// Keeps two linear trackers parallel; a fixed value of 0 that cannot be changed. For every node
// of either tracker it offers two ways of making the lines parallel again: the node's line turns
// about the node, or, when the line touches circles, translates. Both trackers list it, which
// lets them tell whether a chain of such dimensions holds two lines parallel.
class QslParallel : public QslDimension {
public:
    QslParallel() = default;
    QslParallel(const QslParallel&) = default;
    QslParallel& operator=(const QslParallel&) = default;
    // Leaves the model and both trackers' lists.
    ~QslParallel() override;

    QSLEntityType GetType() const override { return QSL_PARALLEL; }
    // Between the trackers of two segments; 0 with error 3 for one tracker, 7 when the model
    // refuses it.
    virtual unsigned long Create(QslModel* model, QslSegment* first, QslSegment* second);

    // Follows a replaced segment, then re-reads the trackers and rebuilds the DFs.
    void Update(QslEntity* oldEntity, QslEntity* newEntity) override;
    // Clamps or releases both trackers' direction.
    void SetStatus(QSLStatusType status, QslDF* df) override;
    // 2 when each tracker is fixed or aligned, 5 when one is, else 0.
    QSLStatusType CalculateStatus() const override;
    // The value is fixed.
    bool SetValue(double, QSLDimensionType) override { return false; }
    using QslDimension::SetValue;
    double GetValue(QslDF*) const override { return 0; }
    // Another parallel, normal or angle between the same two trackers, as the other dimension
    // names its ends.
    bool SameAs(QslDimension* other) const override;
    // A turn of a node's line about the node, or a translation of a line with circles; the stop
    // solution when both lines are in further chains of parallels.
    QslDimSolution* Solve(QslDF* df) override;
    // 0 for parallel lines, else 1.
    double GetImplementedValue() const override;
    QslTracker* GetOtherTracker(QslTracker* tracker) const override;
    void CalculateOrientation() override {}
    // The segments when set, else the trackers.
    QslEntity* GetStart() const override;
    QslEntity* GetEnd() const override;
    // The moved line passes through the DF's node parallel to the other line.
    bool Adjust(QslDimSolution* solution) override;
    void RestoreDFState(QslDimSolution* solution) override;
    bool IsLastDF(QslDF* df) const override;

    bool IsChecked() const { return mbChecked; }
    void SetChecked(bool checked) { mbChecked = checked; }
    bool GetOrientation(QslTracker*) const { return true; }
    using QslDimension::GetOrientation;

protected:
    // Each node of the first tracker twice, then each node of the second twice.
    void CreateDFs();
    // The DF after the given one; second says it is the second of a pair.
    QslDF* GetNextDF(QslDF* df, bool* second);
    QslLinTracker* First() const;
    QslLinTracker* Second() const;
    // The line through the DF's node at the kind's angle to the other line.
    virtual void Orient(QslDimSolution* solution);
    // Whether a translation without a safe region fails.
    virtual bool NeedsSafeRegion() const { return false; }

    QslVector<QslDF> mDFs;
    QslEntity* mpSegment1 = nullptr;
    QslEntity* mpSegment2 = nullptr;
    bool mbChecked = false;
    QslSet<QslTracker*, QslSerialOrder> mCirContacts;
    // Listed by both of its lines (a parallel made between segments; never a normal).
    bool mbListed = false;
};

// Keeps two linear trackers perpendicular (value 90). Made only by the node symmetries about a
// segment, between two trackers, listed by neither tracker.
class QslNormal : public QslParallel {
public:
    QslNormal() { mbHearsOfTrackers = true; }
    QslNormal(const QslNormal&) = default;
    QslNormal& operator=(const QslNormal&) = default;

    QSLEntityType GetType() const override { return QSL_NORMAL; }
    // 0 with error 3 for one tracker twice, 7 when the model refuses it.
    using QslParallel::Create;
    unsigned long Create(QslModel* model, QslLinTracker* first, QslLinTracker* second);
    double GetValue(QslDF*) const override { return 90; }
    // A line of the normal was merged into another: the normal follows to it. Its lines do not
    // list it, so a merge reaches it only through the model's dimensions.
    void ReplaceTracker(QslTracker* old, QslTracker* replacement) override;
    // The angle from the first line to the second, in degrees.
    double GetImplementedValue() const override;
    // A line of the normal is being destroyed: the symmetry that made the normal gives it the
    // line that replaces it.
    void ForgetTracker(QslTracker* tracker) override;

protected:
    void Orient(QslDimSolution* solution) override;
    bool NeedsSafeRegion() const override { return true; }
};
