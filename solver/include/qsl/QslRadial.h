#pragma once

#include "qsl/QslDimension.h"

class QslCircle;
class QslDF;
class QslModel;

// The radius of a circle or arc. Its one degree of freedom is the carrying circular tracker: a
// solution re-solves the circle (kind 8) and applying it gives the circle the radius.
class QslRadial : public QslDimension {
public:
    QslRadial() = default;
    QslRadial(const QslRadial&) = default;
    QslRadial& operator=(const QslRadial&) = default;
    // Leaves the model and deletes its degree of freedom.
    ~QslRadial() override;

    QSLEntityType GetType() const override { return QSL_RADIUS; }
    // On the circle or arc; with add the model lists it and issues its handle, else the result
    // is 1. 0 with error 7 (after 13 for a radius the circle has already) when the model refuses.
    unsigned long Create(QslModel* model, QslCircle* circle, bool add);

    // Passes a fixing status on to the circle while enabled.
    void SetStatus(QSLStatusType status, QslDF* df) override;
    // The radius is solved on its own: always free.
    QSLStatusType CalculateStatus() const override { return QSL_FREE; }
    // Another radius on a primitive of the same circular tracker.
    bool SameAs(QslDimension* other) const override;
    // The circle re-solved on its own, once per search step; null while its radius is fixed.
    QslDimSolution* Solve(QslDF* df) override;
    // The carrying circle's radius.
    double GetImplementedValue() const override;
    void GetOrientation(double&, double&, QslEntity*) const override {}
    void CalculateOrientation() override {}
    // A held centre takes the radius directly; any other circle is re-placed with it.
    bool Adjust(QslDimSolution* solution) override;

private:
    QslDF* mpDF = nullptr;
};
