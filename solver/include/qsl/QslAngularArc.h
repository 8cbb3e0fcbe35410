#pragma once

#include "qsl/QslAngular.h"

class QslArc;
class QslLinTracker;

// The sweep of an arc, in degrees: the angle at its centre from its start node counter-clockwise
// to its end node. The rays are lines through the centre and each end node (ones found there, or
// its own); turning a ray moves its end node along the arc's circle.
class QslAngularArc : public QslAngular {
public:
    QslAngularArc() { mbHearsOfTrackers = true; }
    QslAngularArc(const QslAngularArc&) = default;
    QslAngularArc& operator=(const QslAngularArc&) = default;
    // Leaves the model and deletes the lines it made.
    ~QslAngularArc() override;

    // On the arc; with add the model lists it and issues its handle, else the result is 1. 0
    // with error 3 when the model refuses it.
    unsigned long Create(QslModel* model, QslArc* arc, bool add);

    // Only the rays' sides and the double rotation are renewed.
    void Update(QslEntity* oldEntity, QslEntity* newEntity) override;
    // The arc's sweep, in [0, 360).
    double GetImplementedValue() const override;
    // None: the dimension relates one arc.
    QslTracker* GetOtherTracker(QslTracker*) const override { return nullptr; }
    // The base turn; then the moved end node back on the arc's circle, or the centre to the
    // crossing of the two rays.
    bool Adjust(QslDimSolution* solution) override;
    bool IsAdjacent(QslDimension*) const override { return false; }
    // A line of its own through the centre, made on first use.
    QslTracker* GetCenterTracker() override;
    // The centre's line goes through the centre and the middle of the end nodes.
    void UpdateCenterTracker() override;
    void UpdateVirtualRay(QslDF*) override {}
    // A ray's line, or the centre's, was merged into another line: the rays follow.
    void ReplaceTracker(QslTracker* old, QslTracker* replacement) override;
    // A ray's line is being destroyed: the ray takes the line it would have taken without it.
    void ForgetTracker(QslTracker* tracker) override;

private:
    // The line the centre shares with the end node; else a line of its own through both.
    QslTracker* RayThrough(QslNode* node, QslLinTracker*& own);

    QslTracker* mpStartTracker = nullptr;
    QslTracker* mpEndTracker = nullptr;
    QslLinTracker* mpOwnStartTracker = nullptr;
    QslLinTracker* mpOwnEndTracker = nullptr;
    QslLinTracker* mpOwnCenterTracker = nullptr;
};
