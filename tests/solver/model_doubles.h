#pragma once

// Model objects for tests of the store. They join and leave their model the way the solver's own
// objects do: created into the model, and taken out of its lists by their destructors.

#include <string>
#include <vector>

#include "geo/angle.h"
#include "geo/circle.h"
#include "geo/line.h"
#include "qsl/QslCirTracker.h"
#include "qsl/QslCondition.h"
#include "qsl/QslConstraint.h"
#include "qsl/QslDimension.h"
#include "qsl/QslModel.h"
#include "qsl/QslNode.h"
#include "qsl/QslPrimitive.h"

// Records destructions in order, so tests can see what a clean-up deleted and when.
struct DeletionLog {
    std::vector<std::string> names;
};

class FakeNode : public QslNode {
public:
    FakeNode(QslModel& model, double x, double y, bool issueHandle = true,
             DeletionLog* log = nullptr, std::string name = {})
        : mpLog(log), mName(std::move(name)) {
        handle = Create(&model, x, y, nullptr, issueHandle);
    }
    ~FakeNode() override {
        if (mpLog != nullptr)
            mpLog->names.push_back(mName);
    }
    bool IsConsistent() override { return consistent; }

    unsigned long handle;
    bool consistent = true;

private:
    DeletionLog* mpLog;
    std::string mName;
};

// The position reports a host callback received, in order; tests clear it first.
struct Report {
    unsigned long handle;
    double x;
    double y;
};

inline std::vector<Report> reports;

inline void Record(unsigned long handle, double x, double y) {
    reports.push_back({handle, x, y});
}

// A node created into the model as the host's creation does.
inline QslNode* NewNode(QslModel& model, double x, double y,
                        QslPositionCallback callback = nullptr) {
    auto* node = new QslNode;
    node->Create(&model, x, y, callback, true);
    return node;
}

// Puts the node on the tracker on both sides, as the primitives and constraints do.
inline void Join(QslNode* node, QslTracker* tracker) {
    if (node->AddTracker(tracker))
        tracker->AddNode(node);
}

// Neutral bodies for the tracker slots that a test does not exercise. Status updates of the node
// form are recorded.
template <typename Base> class TrackerSlots : public Base {
public:
    struct NodeUpdate {
        QSLStatusType status;
        QslNode* node;
        bool parallel;
    };

    using Base::GetPrimitive;

    template <typename... Args>
    explicit TrackerSlots(QslModel& model, Args... args) : Base(&model, args...) {}
    ~TrackerSlots() override {
        if (log != nullptr)
            log->names.push_back("tracker");
        this->mpModel->RemoveTracker(this);
    }

    void ResetAlignment() override { ++alignmentResets; }
    void SetPosition(double, double) override {}
    void UpdateStatus(QSLStatusType, QslDimension*, bool) override {}
    void UpdateStatus(QSLStatusType status, QslNode* node, bool parallel) override {
        updates.push_back({status, node, parallel});
        if (status == QSL_FIXED && this->mStatus == QSL_FREE) {
            this->mStatus = QSL_PIVOTED;
            this->mpPivot = node;
        }
    }
    bool Devour(QslTracker*) override { return false; }
    QslPrimitive* GetPrimitive(QslNode*, QslNode*) override { return nullptr; }
    bool Align(QslNode*) override { return true; }
    QslTrackerSolution* Solve(QslDimension*, QslDF*, bool) override { return nullptr; }
    bool Adjust() override { return true; }
    bool Adjust(QslNode*) override { return true; }
    bool IsAdjustable(QslNode*) override { return true; }
    bool WillBeUnmovable(QslNode*) override { return false; }
    bool IsParallel(QslTracker* other, bool) override { return other == parallelTo; }
    bool UpdateCenterRegion4XCircle(double, polygon&) override { return true; }
    bool UpdateCenterRegion4XCircle(g_point&, g_point&, double*, double*) override { return true; }
    bool UpdateCenterRegion4XCircle(QslNode*, double*, double*, int) override { return true; }
    bool UpdateCircle4Xme(g_point&, line*, circle&) override { return true; }
    short GetNumOfUnknowns() override { return 2; }
    bool IsGeoColinear(QslTracker*, double, angle) override { return false; }
    void Update() override {}
    bool IsGeoAligned(QSLEntityType type) override { return type == geoAlignment; }

    std::vector<NodeUpdate> updates;
    int alignmentResets = 0;
    DeletionLog* log = nullptr;
    QslTracker* parallelTo = nullptr;
    QSLEntityType geoAlignment = QSL_EMPTY;
};

// A straight locus through two points.
class FakeLinTracker : public TrackerSlots<QslTracker> {
public:
    FakeLinTracker(QslModel& model, g_point a = g_point(0, 0), g_point b = g_point(1, 0))
        : TrackerSlots(model), mLine(a, b) {}

    QSLEntityType GetType() const override { return QSL_LINEAR_TRACKER; }
    geobject& GetGeometry() override { return mLine; }
    QslNode* GetCenter() const override { return nullptr; }
    void SetAlignment(QSLEntityType alignment) { mAlignment = alignment; }

private:
    line mLine;
};

// A circle about the centre (which may be null) with the slots of the test's choosing.
class FakeCirTracker : public TrackerSlots<QslCirTracker> {
public:
    FakeCirTracker(QslModel& model, QslNode* centre, double radius)
        : TrackerSlots(model, centre, radius) {}
};

// A segment, circle or arc by its kind, listed in the model without joining its nodes; two are
// the same when kind, start and end match.
class FakePrimitive : public QslPrimitive {
public:
    FakePrimitive(QslModel& model, QSLEntityType type, QslNode* start, QslNode* end,
                  QslNode* centre, QslTracker* tracker = nullptr)
        : mType(type), mpStart(start), mpEnd(end), mpCenter(centre) {
        mpModel = &model;
        mpTracker = tracker;
    }
    ~FakePrimitive() override { mpTracker = nullptr; }

    QSLEntityType GetType() const override { return mType; }
    geobject& GetGeometry() override { return shape; }
    void SetTracker(QslTracker* tracker) override { mpTracker = tracker; }
    void DetachTracker() override { mpTracker = nullptr; }
    g_point GetGeoCenter() override { return g_point(); }
    QslNode* GetStart() const override { return mpStart; }
    QslNode* GetEnd() const override { return mpEnd; }
    QslNode* GetCenter() const override { return mpCenter; }
    bool SameAs(QslPrimitive* other) const override {
        return other->GetType() == mType && other->GetStart() == mpStart &&
               other->GetEnd() == mpEnd && other->GetCenter() == mpCenter;
    }
    QslOrientation FindOrientation() override { return QslOrientation(); }
    bool IsCollapsed() override { return collapsed; }
    void ReplaceStart(QslNode* node) override { mpStart = node; }
    void ReplaceEnd(QslNode* node) override { mpEnd = node; }
    void ReplaceCenter(QslNode* node) override { mpCenter = node; }
    QslTracker* CreateTracker() override { return nullptr; }

    bool collapsed = false;
    // The diagonal through the origin unless a test draws another.
    line shape;

private:
    QSLEntityType mType;
    QslNode* mpStart;
    QslNode* mpEnd;
    QslNode* mpCenter;
};

class FakeConstraint : public QslConstraint {
public:
    FakeConstraint(QslModel& model, QSLEntityType type, QslEntity* e1, QslEntity* e2 = nullptr,
                   QslEntity* e3 = nullptr, int weight = 0)
        : mType(type) {
        mpModel = &model;
        mpEntity1 = e1;
        mpEntity2 = e2;
        mpEntity3 = e3;
        mWeight = weight;
    }
    QSLEntityType GetType() const override { return mType; }
    bool IsImplemented() const override { return implemented; }

    bool implemented = true;

private:
    QSLEntityType mType;
};

class FakeDimension : public QslDimension {
public:
    FakeDimension(QslModel& model, QSLEntityType type, QslEntity* start, QslEntity* end,
                  int weight = 0, DeletionLog* log = nullptr, std::string name = {})
        : mType(type), mpLog(log), mName(std::move(name)) {
        mpModel = &model;
        mpStart = start;
        mpEnd = end;
        mWeight = weight;
        mbEnabled = true;
    }
    ~FakeDimension() override {
        if (mpLog != nullptr)
            mpLog->names.push_back(mName);
        mpModel->RemoveDimension(this);
    }

    QSLEntityType GetType() const override { return mType; }
    bool IsImplemented() const override { return implemented; }
    void SetStatus(QSLStatusType, QslDF*) override {}
    QSLStatusType CalculateStatus() const override { return QSL_FREE; }
    QslDimSolution* Solve(QslDF*) override { return nullptr; }
    void CalculateOrientation() override {}
    double GetImplementedValue() const override { return measured; }
    bool IsConditionImplemented() const override { return implemented; }
    void SwitchToEqualence() override {}
    QslTracker* GetTracker(QslNode*) const override { return tracker; }
    QslNode* GetOtherNode(QslNode*) const override { return otherNode; }

    bool implemented = true;
    double measured = 0;
    // What the dimension answers for its tracker and its other node; null unless set.
    QslTracker* tracker = nullptr;
    QslNode* otherNode = nullptr;

private:
    QSLEntityType mType;
    DeletionLog* mpLog;
    std::string mName;
};

class FakeCondition : public QslCondition {
public:
    explicit FakeCondition(QslDimension* owner = nullptr) : QslCondition(owner) {}
    bool IsConditionImplemented() override { return implemented; }

    bool implemented = true;
};

// A constraint that is its own condition, as a coincidence of a node with a segment is.
class FakeConditionConstraint : public FakeConstraint, public FakeCondition {
public:
    FakeConditionConstraint(QslModel& model, QslEntity* e1, QslEntity* e2)
        : FakeConstraint(model, QSL_COINCIDENT, e1, e2) {
        model.AddCondition(this);
    }
    ~FakeConditionConstraint() override { GetModel()->RemoveCondition(this); }
};

// A dimension whose measured value the test sets.
class MeasuredDimension : public QslDimension {
public:
    explicit MeasuredDimension(QslModel& model, double value = 0) : measured(value) {
        mpModel = &model;
    }

    QSLEntityType GetType() const override { return QSL_DISTANCE; }
    void SetStatus(QSLStatusType, QslDF*) override {}
    QSLStatusType CalculateStatus() const override { return QSL_FREE; }
    QslDimSolution* Solve(QslDF*) override { return nullptr; }
    void CalculateOrientation() override {}
    double GetImplementedValue() const override { return measured; }

    double measured = 0;
};
