#pragma once

#include "qsl/QslPrimitive.h"

// A circle about a centre node through a node on it, carried by a circular tracker of its own
// (or one shared with equal concentric circles).
class QslCircle : public QslPrimitive {
public:
    QslCircle() = default;
    QslCircle(const QslCircle&) = default;
    QslCircle& operator=(const QslCircle&) = default;
    // Leaves its nodes and deletes the dimaints attached to it.
    ~QslCircle() override;

    QSLEntityType GetType() const override { return QSL_CIRCLE; }
    // The carrying tracker's circle.
    geobject& GetGeometry() override;
    void SetTracker(QslTracker* tracker) override;
    void DetachTracker() override;
    g_point GetGeoCenter() override;
    QslNode* GetStart() const override { return mpStart; }
    QslNode* GetEnd() const override { return nullptr; }
    QslNode* GetCenter() const override { return mpCenter; }
    // Circles are never duplicates of one another.
    bool SameAs(QslPrimitive*) const override { return false; }
    QslOrientation FindOrientation() override { return QslOrientation(); }
    // The node on the circle is closer to the centre than the model's linear play.
    bool IsCollapsed() override;
    void ReplaceStart(QslNode* node) override { mpStart = node; }
    void ReplaceEnd(QslNode*) override {}
    void ReplaceCenter(QslNode* node) override { mpCenter = node; }
    // A new circle about the centre through the node on it that carries this primitive.
    QslTracker* CreateTracker() override;

    // The handle; 0 with error 3 when the model refuses the circle or no tracker can be made.
    unsigned long Create(QslModel* model, QslNode* center, QslNode* node);
    // The carrying tracker's radius; 0 without a tracker.
    float GetRadius() const;

protected:
    // Leaves the centre and the node on the circle and deletes the attached dimaints.
    void Release();

    QslNode* mpCenter = nullptr;
    QslNode* mpStart = nullptr;
};
