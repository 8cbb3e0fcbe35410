#pragma once

#include "qsl/QslCondition.h"
#include "qsl/QslConstraint.h"

class QslArc;
class QslCircle;
class QslLinTracker;
class QslModel;
class QslNNDistance;
class QslNode;
class QslNNSymmetry;
class QslNormal;
class QslRadial;
class QslSegment;
class QslTracker;

// Two entities of one kind mirrored about a node (their common midpoint) or a segment (whose line
// is their perpendicular bisector). No symmetry is solved as such: each kind sets up ordinary
// solver objects whose solving makes it hold, and only checks them.
class QslSymmetry : public QslConstraint {
public:
    QSLEntityType GetType() const override { return QSL_SYMMETRY; }
    // Whether this symmetry, or one it is built from, mirrors the two nodes about the element.
    virtual bool IsNodeSymmetrySet(QslNode* a, QslNode* b, QslEntity* element) const = 0;
    // A node symmetry this one is built from was deleted by the removal of one of its entities.
    virtual void ForgetPart(QslNNSymmetry*) {}

protected:
    QslSymmetry() = default;
    QslSymmetry(const QslSymmetry&) = default;
    QslSymmetry& operator=(const QslSymmetry&) = default;
};

// Two nodes mirrored about a centre: one line carries both nodes and the centre, and two
// distances from the centre are chained to be equal. About a segment the centre is a foot node
// made on the segment's line, and a perpendicularity holds the nodes' line across the segment's.
// The condition base serves only as the owner of those dimensions.
class QslNNSymmetry : public QslSymmetry, public QslCondition {
public:
    QslNNSymmetry() { mbHearsOfTrackers = true; }
    // Shares the parts; neither copy registers anything.
    QslNNSymmetry(const QslNNSymmetry&) = default;
    QslNNSymmetry& operator=(const QslNNSymmetry&) = default;
    // Deletes the distances, the normal, the foot node and the line it made.
    ~QslNNSymmetry() override;

    // About a node or a segment; registered, the handle, else 1. 0 with error 3 when refused.
    unsigned long Create(QslModel* model, QslNode* first, QslNode* second, QslEntity* element,
                         bool registered);
    // The chained distances hold with the centre midway between the nodes, and the
    // perpendicularity when there is one.
    bool IsImplemented() const override;
    bool IsNodeSymmetrySet(QslNode* a, QslNode* b, QslEntity* element) const override;
    // When the first node is not on the far side of the centre from the second, its distance is
    // to seek it there.
    void UpdateConfiguration();
    // The centre is not farther from the first node than the second node is: equal distances
    // then put the nodes on either side of it, not both on one spot.
    bool IsAcrossCentre() const;
    // The centre is the midpoint of the two nodes.
    bool IsMirrored() const;

    // One of its dimensions was deleted by the removal of an entity it measures.
    void ForgetDimension(QslDimension* dimension) override;
    void ForgetTracker(QslTracker* tracker) override;

    QslNode* GetCenter() const { return mpCenter; }
    QslNode* GetFoot() const { return mpFoot; }
    QslNormal* GetNormal() const { return mpNormal; }
    // The segment, circle or arc symmetry this one is a part of.
    void SetOwnerSymmetry(QslSymmetry* owner) { mpOwnerSymmetry = owner; }

private:
    // The two distances from the centre; false, both deleted, when either is refused.
    bool CreateDistances(QslModel* model, QslNode* centre, QslNode* first, QslNode* second);
    void AboutNode(QslNode* centre, QslNode* first, QslNode* second);
    // The line the two nodes share; else a line of its own through them.
    QslTracker* AcrossLine(QslNode* first, QslNode* second);

    QslLinTracker* mpLinTracker = nullptr;
    QslNNDistance* mpDistance1 = nullptr;
    QslNNDistance* mpDistance2 = nullptr;
    QslNormal* mpNormal = nullptr;
    QslNode* mpCenter = nullptr;
    QslNode* mpFoot = nullptr;
    QslSymmetry* mpOwnerSymmetry = nullptr;
};

// Two segments mirrored by node symmetries of their end nodes, paired by the element's kind and
// the segments' orientations unless a node symmetry pairs them already.
class QslSSSymmetry : public QslSymmetry {
public:
    QslSSSymmetry() = default;
    QslSSSymmetry(const QslSSSymmetry&) = default;
    QslSSSymmetry& operator=(const QslSSSymmetry&) = default;
    ~QslSSSymmetry() override;

    // Registered before its node symmetries, which may be refused; 0 with error 3 when refused.
    unsigned long Create(QslModel* model, QslSegment* first, QslSegment* second,
                         QslEntity* element);
    bool IsImplemented() const override;
    bool IsNodeSymmetrySet(QslNode* a, QslNode* b, QslEntity* element) const override;
    void ForgetPart(QslNNSymmetry* part) override;

private:
    QslNNSymmetry* mpStartSymmetry = nullptr;
    QslNNSymmetry* mpEndSymmetry = nullptr;
};

// Two circles mirrored: a node symmetry of their centres and two radii chained to be equal.
class QslCCSymmetry : public QslSymmetry, public QslCondition {
public:
    QslCCSymmetry() = default;
    QslCCSymmetry(const QslCCSymmetry&) = default;
    QslCCSymmetry& operator=(const QslCCSymmetry&) = default;
    ~QslCCSymmetry() override;

    // 0 with error 3 when refused.
    unsigned long Create(QslModel* model, QslCircle* first, QslCircle* second, QslEntity* element);
    bool IsImplemented() const override;
    bool IsNodeSymmetrySet(QslNode* a, QslNode* b, QslEntity* element) const override;
    void ForgetPart(QslNNSymmetry* part) override;
    void ForgetDimension(QslDimension* dimension) override;

private:
    QslNNSymmetry* mpCenterSymmetry = nullptr;
    QslRadial* mpRadial1 = nullptr;
    QslRadial* mpRadial2 = nullptr;
};

// Two arcs mirrored by node symmetries of their end nodes and of their centres.
class QslAASymmetry : public QslSymmetry {
public:
    QslAASymmetry() = default;
    QslAASymmetry(const QslAASymmetry&) = default;
    QslAASymmetry& operator=(const QslAASymmetry&) = default;
    ~QslAASymmetry() override;

    // 0 with error 3 when refused.
    unsigned long Create(QslModel* model, QslArc* first, QslArc* second, QslEntity* element);
    bool IsImplemented() const override;
    bool IsNodeSymmetrySet(QslNode* a, QslNode* b, QslEntity* element) const override;
    void ForgetPart(QslNNSymmetry* part) override;

private:
    QslNNSymmetry* mpStartSymmetry = nullptr;
    QslNNSymmetry* mpEndSymmetry = nullptr;
    QslNNSymmetry* mpCenterSymmetry = nullptr;
};
