#pragma once

#include "qsl/QslNSDistance.h"
#include "qsl/QslPrimitive.h"
#include "qsl/QslTangent.h"

class QslCirTracker;

// A circle (or arc) that touches a segment's line: the distance from the circle's centre to the
// segment, whose value is the radius. Besides the distance's moves it can resize the circle, or
// rebuild the circle or the segment's line against the partners of tangencies solved earlier in
// the same step (a double tangency with one of them, a triple with two).
class QslCSTangent : public QslNSDistance, public QslTangent {
public:
    // Measures, solves and adjusts as itself, never through its auxiliary distance.
    QslCSTangent() { mbUseImplementationDim = false; }
    QslCSTangent(const QslCSTangent&) = default;
    QslCSTangent& operator=(const QslCSTangent&) = default;
    // Leaves the model and deletes its degrees of freedom.
    ~QslCSTangent() override;

    QSLEntityType GetType() const override { return QSL_TANGENT; }
    // From the circle's centre to the segment; 0 when the distance cannot be made. A circle and
    // a segment that share a node never become a condition.
    unsigned long Create(QslModel* model, QslPrimitive* circle, QslPrimitive* segment) override;

    QslEntity* GetStart() const override { return mpPrimitive1; }
    QslEntity* GetEnd() const override { return mpPrimitive2; }
    void Update(QslEntity* oldEntity, QslEntity* newEntity) override;
    void SetStatus(QSLStatusType status, QslDF* df) override;
    // The value is the radius: it cannot be set.
    bool SetValue(double, QSLDimensionType) override { return false; }
    double GetValue(QslDF* df) const override;
    // The distance's moves; else a resize; else a double, else a triple tangency.
    QslDimSolution* Solve(QslDF* df) override;
    bool Adjust(QslDimSolution* solution) override;
    void RestoreDFState(QslDimSolution*) override { mSavedStatus = kNothingSaved; }
    bool IsLastDF(QslDF* df) const override { return df == mpTangentDF2; }
    // The distance's condition, with the tangency enabled again once it has an implementation.
    QslDimension* CreateImplementationDim(bool* addToModel) override;
    // Which side of the segment's line the centre lies on.
    bool GetOrientation() override { return mbOrientation; }
    using QslNSDistance::GetOrientation;
    void RestoreStatus(QslNode* node) override;

protected:
    // The auxiliary distance is an equality whose value is the circle's radius.
    void SetupImplementationDim(QslNNDistance* implementation, bool first) override;
    QslNNDistance* AllocateImplementationDim() override;

private:
    QslCirTracker* CircleTracker() const;
    line& SegmentLine() const;
    // The keyword for this circle against the other tangency's partner.
    std::string KeywordFor(QslTangent* other);
    QslDimSolution* SolveDoubleTangency();
    QslDimSolution* SolveTripleTangencies();
    QslDimSolution* SolveTripleTangency();
    // The flags that say where the rebuilt circle lies against its partners.
    void SetSideFlags(QslTracker* a, QslTracker* c);
    bool AdjustDoubleTangency(QslDimSolution* solution);
    bool AdjustTripleTangency();
    bool AdjustResize();
    // With bounded support a circle that touches the line beyond the segment is rebuilt to touch
    // it at the nearer end.
    bool KeepOnSegment(QSLStatusType status);
};
