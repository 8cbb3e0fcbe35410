#pragma once

#include "qsl/QslNNDistance.h"
#include "qsl/QslPrimitive.h"
#include "qsl/QslTangent.h"

class QslCirTracker;

// Two circles (or arcs) that touch: the distance between their centres, whose value follows from
// the radii and how the circles lie (apart, or one inside the other). Besides moving a centre it
// can resize either circle, or rebuild one against its partner here and the partner of a tangency
// solved earlier in the same step.
class QslCCTangent : public QslNNDistance, public QslTangent {
public:
    QslCCTangent() { mbRefreshesInPlace = true; }
    QslCCTangent(const QslCCTangent&) = default;
    QslCCTangent& operator=(const QslCCTangent&) = default;
    // Leaves the model and deletes its degrees of freedom.
    ~QslCCTangent() override;

    QSLEntityType GetType() const override { return QSL_TANGENT; }
    // Between the circles' centres, how they lie now fixed as the configuration; 0 when the
    // centre distance cannot be made.
    unsigned long Create(QslModel* model, QslPrimitive* first, QslPrimitive* second) override;

    QslEntity* GetStart() const override { return mpPrimitive1; }
    QslEntity* GetEnd() const override { return mpPrimitive2; }
    void Update(QslEntity* oldEntity, QslEntity* newEntity) override;
    void SetStatus(QSLStatusType status, QslDF* df) override;
    // The value follows from the radii: it cannot be set.
    bool SetValue(double, QSLDimensionType) override { return false; }
    // r1 + r2 for circles apart, |r1 - r2| for one inside the other.
    double GetValue(QslDF* df) const override;
    // A move of a centre; else a resize of either circle; else a circle rebuilt against both
    // partners of this and an earlier tangency.
    QslDimSolution* Solve(QslDF* df) override;
    bool Adjust(QslDimSolution* solution) override;
    QslDF* GetStopDF() override { return mpOwnStopDF; }
    using QslNNDistance::GetOrientation;
    using QslTangent::GetOrientation;
    QslTangentAttribute GetConfiguration() override { return mConfiguration; }
    void RestoreStatus(QslNode* node) override;
    // Holds the circle whose centre the solution moved at its radius while the centre moves.
    void SetVirtualSized(QslDimSolution* solution);

private:
    QslCirTracker* Tracker1() const;
    QslCirTracker* Tracker2() const;
    QslDimSolution* SolveRadial(QslDF* df);
    QslDimSolution* SolveDoubleTangent(QslDF* df, QslPrimitive* circle);
    // Both double tangencies, after the fixed sets are emptied.
    QslDimSolution* SolveDoubleTangents();
    bool AdjustDoubleTangent(QslDimSolution* solution);
    bool AdjustRadial(QslDimSolution* solution);

    QslTangentAttribute mConfiguration = TangentNone;
    QslDF* mpRadialDF1 = nullptr;
    QslDF* mpRadialDF2 = nullptr;
    QslDF* mpOwnStopDF = nullptr;
};
