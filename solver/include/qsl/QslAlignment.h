#pragma once

#include "qsl/QslConstraint.h"

class QslSegment;

// Makes a segment vertical (4) or horizontal (5) by aligning it and the line that carries it;
// segments of the same alignment meeting it end to end become colinear with it.
class QslAlignment : public QslConstraint {
public:
    QslAlignment() = default;
    QslAlignment(const QslAlignment&) = default;
    QslAlignment& operator=(const QslAlignment&) = default;
    // Takes the alignment off the segment while enabled.
    ~QslAlignment() override;

    QSLEntityType GetType() const override { return mType; }
    // The segment's end points agree in x (vertical) or y (horizontal) within the tolerance.
    bool IsImplemented() const override;
    // Moves to a segment that replaces the aligned one, taking the alignment off the old one.
    void Update(QslEntity* oldEntity, QslEntity* newEntity) override;
    // Applies or withdraws the alignment.
    void SetEnabled(bool enabled) override;

    // The handle; 0 with the segment's refusal (7 or 9) or error 3.
    unsigned long Create(QslModel* model, QSLEntityType type, QslSegment* segment,
                         bool implicitColinear);

private:
    QSLEntityType mType = QSL_EMPTY;
    QslSegment* mpSegment = nullptr;
};
