#pragma once

// Model objects for tests of the store. They join and leave their model the way the solver's own
// objects do: created into the model, and taken out of its lists by their destructors.

#include <string>
#include <vector>

#include "geo/circle.h"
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
        mpModel = &model;
        mPosition = g_point(x, y);
        handle = model.AddNode(this, issueHandle);
    }
    ~FakeNode() override {
        if (mpLog != nullptr)
            mpLog->names.push_back(mName);
        mpModel->RemoveNode(this);
    }
    bool IsConsistent() override { return consistent; }

    unsigned long handle;
    bool consistent = true;

private:
    DeletionLog* mpLog;
    std::string mName;
};

// A segment, circle or arc by its kind; two primitives are the same when kind, start and end match.
class FakePrimitive : public QslPrimitive {
public:
    FakePrimitive(QslModel& model, QSLEntityType type, QslNode* start, QslNode* end,
                  QslNode* centre, QslTracker* tracker = nullptr)
        : mType(type), mpStart(start), mpEnd(end), mpCenter(centre) {
        mpModel = &model;
        mpTracker = tracker;
    }
    ~FakePrimitive() override { mpModel->RemovePrimitive(this); }

    QSLEntityType GetType() const override { return mType; }
    QslNode* GetStart() const override { return mpStart; }
    QslNode* GetEnd() const override { return mpEnd; }
    QslNode* GetCenter() const override { return mpCenter; }
    geobject& GetGeometry() override { return mGeometry; }
    bool SameAs(QslPrimitive* other) const override {
        return other->GetType() == mType && other->GetStart() == mpStart &&
               other->GetEnd() == mpEnd && other->GetCenter() == mpCenter;
    }

private:
    QSLEntityType mType;
    QslNode* mpStart;
    QslNode* mpEnd;
    QslNode* mpCenter;
    g_point mGeometry;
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
    bool IsConditionImplemented() const override { return implemented; }
    void SwitchToEqualence() override {}
    void SetOwner(QslCondition* owner) { mpOwner = owner; }

    bool implemented = true;

private:
    QSLEntityType mType;
    DeletionLog* mpLog;
    std::string mName;
};

class FakeCirTracker : public QslCirTracker {
public:
    FakeCirTracker(QslModel& model, QslNode* centre, double radius)
        : mpCenter(centre), mRadius(radius) {
        mpModel = &model;
        model.AddTracker(this);
    }
    ~FakeCirTracker() override { mpModel->RemoveTracker(this); }

    QslNode* GetCenter() const override { return mpCenter; }
    double GetRadius() const override { return mRadius; }
    geobject& GetGeometry() override { return mCircle; }

private:
    circle mCircle;
    QslNode* mpCenter;
    double mRadius;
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
