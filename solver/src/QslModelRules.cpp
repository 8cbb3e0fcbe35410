/*
 * Turns entity handles into geometric rules and dimensions, and reads or changes their values and
 * weights. A creation call resolves the handles, picks a rule class from the run-time classes of
 * the entities, and passes the new rule to Settle, which gives back its handle or 0. The entry
 * points then report the outcome to CaptureRule, a handle of 0 included. The setters look their
 * rule up first, check the new value where there is something to check, change the rule, and only
 * then write a journal line through Capture, so a refused call writes none.
 */
#include <new>
#include <string>

#include "qsl/QslAlignment.h"
#include "qsl/QslAngular.h"
#include "qsl/QslAngularArc.h"
#include "qsl/QslArc.h"
#include "qsl/QslCCTangent.h"
#include "qsl/QslCSTangent.h"
#include "qsl/QslCirTracker.h"
#include "qsl/QslCircle.h"
#include "qsl/QslCoincident.h"
#include "qsl/QslColinear.h"
#include "qsl/QslModel.h"
#include "qsl/QslNNDistance.h"
#include "qsl/QslNNOrthoDistance.h"
#include "qsl/QslNSDistance.h"
#include "qsl/QslNode.h"
#include "qsl/QslNodeCoincident.h"
#include "qsl/QslParallel.h"
#include "qsl/QslRadial.h"
#include "qsl/QslSSDistance.h"
#include "qsl/QslSegment.h"
#include "qsl/QslSymmetry.h"
#include "qsl/QslUnmovable.h"

namespace {

// Runs a rule's creation; a refused rule is deleted, a created one takes its weight.
template <typename Rule, typename... Args>
unsigned long Settle(Rule* rule, int weight, Args&&... args) {
    // Callers allocate with new (std::nothrow), so a failed allocation arrives here as null and
    // ends in the same 0 as a refused rule.
    if (rule == nullptr)
        return 0;
    // Settle owns the rule until Create returns a handle other than 0. After that the pointer is
    // dropped here, and callers reach the rule by its handle alone.
    const unsigned long handle = rule->Create(std::forward<Args>(args)...);
    if (handle == 0) {
        delete rule;
        return 0;
    }
    // Weight 0 means that none was asked for: the rule keeps the weight it has after Create.
    if (weight != 0)
        rule->SetWeight(weight);
    return handle;
}

} // namespace

// A symmetry keeps weight 0 whatever the request says, and so does its capture.
unsigned long QslModel::CreateConstraint(QSLEntityType type, unsigned long first,
                                         unsigned long second, unsigned long third, int weight) {
    if (type == QSL_SYMMETRY)
        weight = 0;
    const unsigned long handle = BuildConstraint(type, first, second, third, weight);
    CaptureRule(type, handle, first, second, third, weight);
    return handle;
}

// The second handle may be 0, which asks for the length of the first entity. A distance has no
// third entity, so the capture gets 0 for it.
unsigned long QslModel::CreateDistance(unsigned long first, unsigned long second,
                                       QSLEntityType type, int weight) {
    const unsigned long handle = BuildDistance(first, second, type, weight);
    CaptureRule(type, handle, first, second, 0, weight);
    return handle;
}

// Kinds whose rules the model cannot build are refused as an unknown kind is.
unsigned long QslModel::BuildConstraint(QSLEntityType type, unsigned long first,
                                        unsigned long second, unsigned long third, int weight) {
    // All three handles are looked up whatever the kind, so the second and third may be null here.
    // Only a missing first entity is refused for every kind; each case tests the others that it
    // needs.
    QslObject* a = mNamesManager.GetObjectAddress(first);
    QslObject* b = mNamesManager.GetObjectAddress(second);
    QslObject* c = mNamesManager.GetObjectAddress(third);
    if (a == nullptr) {
        SetError(QSL_CREATION_REFUSED);
        return 0;
    }
    // A dynamic_cast of null gives null, so one null test below covers both a missing entity and
    // one of the wrong class.
    auto* nodeA = dynamic_cast<QslNode*>(a);
    auto* nodeB = dynamic_cast<QslNode*>(b);
    auto* primitiveA = dynamic_cast<QslPrimitive*>(a);
    auto* primitiveB = dynamic_cast<QslPrimitive*>(b);
    switch (type) {
    case QSL_COINCIDENT:
        if (b == nullptr)
            return 0;
        // Two nodes have a rule class of their own and must be picked out first, since the general
        // class below would take them as plain entities.
        if (nodeA != nullptr && nodeB != nullptr)
            return Settle(new (std::nothrow) QslNodeCoincident, weight, this, nodeA, nodeB);
        return Settle(new (std::nothrow) QslCoincident, weight, this, dynamic_cast<QslEntity*>(a),
                      dynamic_cast<QslEntity*>(b));
    case QSL_COLINEAR:
        if (primitiveA == nullptr || primitiveB == nullptr)
            return 0;
        return Settle(new (std::nothrow) QslColinear, weight, this, primitiveA, primitiveB);
    case QSL_PARALLEL: {
        auto* segmentA = dynamic_cast<QslSegment*>(a);
        auto* segmentB = dynamic_cast<QslSegment*>(b);
        if (segmentA == nullptr || segmentB == nullptr)
            return 0;
        return Settle(new (std::nothrow) QslParallel, weight, this, segmentA, segmentB);
    }
    // Both directions share one class, which learns from the type which of them it keeps. A second
    // entity is ignored.
    case QSL_VERTICAL:
    case QSL_HORIZONTAL: {
        auto* segment = dynamic_cast<QslSegment*>(a);
        if (segment == nullptr)
            return 0;
        return Settle(new (std::nothrow) QslAlignment, weight, this, type, segment, true);
    }
    // Either primitive may be null here; BuildTangent makes that test itself.
    case QSL_TANGENT:
        return BuildTangent(primitiveA, primitiveB, weight);
    case QSL_UNMOVABLE:
        if (nodeA == nullptr)
            return 0;
        return Settle(new (std::nothrow) QslUnmovable, weight, this, nodeA);
    // The third entity is the element the other two are mirrored about. The weight is not passed
    // on, because CreateSymmetry settles its rules with 0.
    case QSL_SYMMETRY:
        if (b == nullptr || c == nullptr)
            return 0;
        return CreateSymmetry(dynamic_cast<QslEntity*>(a), dynamic_cast<QslEntity*>(b),
                              dynamic_cast<QslEntity*>(c));
    default:
        SetError(QSL_COINCIDENCE_FAILED);
        return 0;
    }
}

// Two circles touch as a centre distance; a circle and another primitive as the distance from
// the circle's centre to it. A pair without a circle is refused.
unsigned long QslModel::BuildTangent(QslPrimitive* a, QslPrimitive* b, int weight) {
    // The tracker decides, not the class: a primitive that is no QslCircle still counts as
    // circular when its tracker is a QslCirTracker.
    auto isCircular = [](QslPrimitive* p) {
        return p != nullptr && dynamic_cast<QslCirTracker*>(p->GetTracker()) != nullptr;
    };
    if (a == nullptr || b == nullptr)
        return 0;
    if (isCircular(a) && isCircular(b))
        return Settle(new (std::nothrow) QslCCTangent, weight, this, a, b);
    // Exactly one of the two is circular here, and it has to go first. With a segment as a and a
    // circle as b, the rule is created with b, then a.
    if (isCircular(a) != isCircular(b)) {
        return Settle(new (std::nothrow) QslCSTangent, weight, this, isCircular(a) ? a : b,
                      isCircular(a) ? b : a);
    }
    return 0;
}

// Between two entities the kind follows their classes (the type only tells node-node distances
// apart); without a second entity the distance joins the ends of a segment or arc.
unsigned long QslModel::BuildDistance(unsigned long first, unsigned long second, QSLEntityType type,
                                      int weight) {
    QslObject* a = mNamesManager.GetObjectAddress(first);
    QslObject* b = second == 0 ? nullptr : mNamesManager.GetObjectAddress(second);
    QslNode* start = nullptr;
    QslNode* end = nullptr;
    unsigned long handle = 0;
    // This chain leaves two nodes alone: start and end are then both set, and the block after it
    // builds their distance. In a mixed pair only one of them is set, so that block is skipped.
    // For a segment and a node, end holds the node, which is passed first, as QslNSDistance takes
    // it.
    if (b != nullptr) {
        start = dynamic_cast<QslNode*>(a);
        end = dynamic_cast<QslNode*>(b);
        auto* segmentA = dynamic_cast<QslSegment*>(a);
        auto* segmentB = dynamic_cast<QslSegment*>(b);
        if (segmentA != nullptr && segmentB != nullptr)
            handle = Settle(new (std::nothrow) QslSSDistance, weight, this, segmentA, segmentB);
        else if (start != nullptr && segmentB != nullptr)
            handle = Settle(new (std::nothrow) QslNSDistance, weight, this, start, segmentB);
        else if (segmentA != nullptr && end != nullptr)
            handle = Settle(new (std::nothrow) QslNSDistance, weight, this, end, segmentA);
    } else if (dynamic_cast<QslSegment*>(a) != nullptr || dynamic_cast<QslArc*>(a) != nullptr) {
        // The casts in the condition have shown that the entity is a segment or an arc, so this
        // one needs no test. An unknown first handle gives null, fails both casts and leaves the
        // handle at 0.
        auto* primitive = static_cast<QslPrimitive*>(a);
        start = primitive->GetStart();
        end = primitive->GetEnd();
    }
    if (start != nullptr && end != nullptr) {
        // Only QSL_DISTANCE gives the direct distance. Every other type goes to
        // QslNNOrthoDistance, which receives the type to tell its direction.
        if (type == QSL_DISTANCE)
            handle = Settle(new (std::nothrow) QslNNDistance, weight, this, start, end, true);
        else
            handle = Settle(new (std::nothrow) QslNNOrthoDistance, weight, this, start, end, type);
    }
    if (handle == 0)
        SetError(QSL_CREATION_REFUSED);
    return handle;
}

// Both entities must be of the same type, so a node cannot mirror a segment.
unsigned long QslModel::CreateSymmetry(QslEntity* first, QslEntity* second, QslEntity* element) {
    if (first == nullptr || second == nullptr || first->GetType() != second->GetType())
        return 0;
    // The static casts below rest on GetType naming the real class of the entity. A new case has
    // to keep that pairing, because nothing checks it at run time.
    switch (first->GetType()) {
    case QSL_NODE:
        return Settle(new (std::nothrow) QslNNSymmetry, 0, this, static_cast<QslNode*>(first),
                      static_cast<QslNode*>(second), element, true);
    case QSL_SEGMENT:
        return Settle(new (std::nothrow) QslSSSymmetry, 0, this, static_cast<QslSegment*>(first),
                      static_cast<QslSegment*>(second), element);
    case QSL_CIRCLE:
        return Settle(new (std::nothrow) QslCCSymmetry, 0, this, static_cast<QslCircle*>(first),
                      static_cast<QslCircle*>(second), element);
    case QSL_ARC:
        return Settle(new (std::nothrow) QslAASymmetry, 0, this, static_cast<QslArc*>(first),
                      static_cast<QslArc*>(second), element);
    default:
        return 0;
    }
}

unsigned long QslModel::CreateRadial(unsigned long circle, int weight) {
    // A handle that finds no circle, a failed allocation and a refused Create all end with handle
    // 0, and so in the one error set below.
    auto* primitive = Lookup<QslCircle>(circle);
    unsigned long handle = 0;
    if (primitive != nullptr)
        handle = Settle(new (std::nothrow) QslRadial, weight, this, primitive, true);
    if (handle == 0)
        SetError(QSL_CREATION_REFUSED);
    CaptureRule(QSL_RADIUS, handle, circle, 0, 0, weight);
    return handle;
}

unsigned long QslModel::CreateAngular(unsigned long first, unsigned long second,
                                      unsigned long startNode, unsigned long endNode, int weight) {
    auto* a = Lookup<QslSegment>(first);
    auto* b = Lookup<QslSegment>(second);
    auto* startHint = Lookup<QslNode>(startNode);
    auto* endHint = Lookup<QslNode>(endNode);
    // The hints count only as a pair: if just one node is found, it is dropped too, and the angle
    // is created without hints.
    if (startHint == nullptr || endHint == nullptr)
        startHint = endHint = nullptr;
    unsigned long handle = 0;
    if (a != nullptr && b != nullptr) {
        handle = Settle(new (std::nothrow) QslAngular, weight, this, a, b, startHint, endHint);
    }
    if (handle == 0)
        SetError(QSL_CREATION_REFUSED);
    CaptureRule(QSL_ANGLE, handle, first, second, 0, weight);
    return handle;
}

// Captured as QSL_ANGLE like the angle between two segments; the second handle of 0 marks the arc
// form.
unsigned long QslModel::CreateAngular(unsigned long arc, int weight) {
    auto* primitive = Lookup<QslArc>(arc);
    unsigned long handle = 0;
    if (primitive != nullptr)
        handle = Settle(new (std::nothrow) QslAngularArc, weight, this, primitive, true);
    if (handle == 0)
        SetError(QSL_CREATION_REFUSED);
    CaptureRule(QSL_ANGLE, handle, arc, 0, 0, weight);
    return handle;
}

bool QslModel::SetDimensionValue(unsigned long handle, std::string& text) {
    QslDimension* dimension = Require<QslDimension>(handle);
    if (dimension == nullptr)
        return false;
    // Tested before SetValue, so a refused text leaves the dimension as it was.
    if (!QslDimension::HasFiniteNumbers(text)) {
        SetError(QSL_BAD_ARGUMENT);
        return false;
    }
    dimension->SetValue(text);
    Capture([&](QslCaptureVCR& writer) { return writer.getDimValueLine(handle, text); });
    return true;
}

bool QslModel::SetDimensionValue(unsigned long handle, double value, QSLDimensionType type) {
    QslDimension* dimension = Require<QslDimension>(handle);
    // The value is tested only once the dimension is found, and before anything changes.
    if (dimension == nullptr || !AcceptFinite({value}))
        return false;
    dimension->SetValue(value, type);
    Capture([&](QslCaptureVCR& writer) {
        return writer.getDimValueLine(handle, static_cast<float>(value));
    });
    return true;
}

// Ties one dimension to another instead of giving it a number. Both handles must name dimensions,
// or nothing is changed.
bool QslModel::SetDimensionValue(unsigned long handle, unsigned long source) {
    QslDimension* dimension = Require<QslDimension>(handle);
    QslDimension* equal = Require<QslDimension>(source);
    if (dimension == nullptr || equal == nullptr)
        return false;
    dimension->SetValue(equal);
    // The journal ties the dimension by its value text, the source's name, as a dump does.
    Capture([&](QslCaptureVCR& writer) {
        return writer.getDimValueLine(handle, dimension->GetValueString());
    });
    return true;
}

// When the handle names no dimension, the output keeps what the caller had in it; the text form
// below does the same.
bool QslModel::GetDimensionValue(unsigned long handle, double& value) {
    QslDimension* dimension = Require<QslDimension>(handle);
    if (dimension == nullptr)
        return false;
    value = dimension->GetValue(nullptr);
    return true;
}

bool QslModel::GetDimensionValue(unsigned long handle, std::string& text) {
    QslDimension* dimension = Require<QslDimension>(handle);
    if (dimension == nullptr)
        return false;
    text = dimension->GetValueString();
    return true;
}

bool QslModel::SetWeight(unsigned long handle, int weight) {
    QslDimaint* dimaint = Require<QslDimaint>(handle);
    if (dimaint == nullptr)
        return false;
    // Unlike at creation, a weight of 0 is applied here. The journal line takes the weight read
    // back from the rule, so it records what the rule holds rather than what was asked for.
    dimaint->SetWeight(weight);
    Capture(
        [&](QslCaptureVCR& writer) { return writer.getWeightLine(handle, dimaint->GetWeight()); });
    return true;
}

bool QslModel::GetWeight(unsigned long handle, int* weight) {
    QslDimaint* dimaint = Require<QslDimaint>(handle);
    if (dimaint == nullptr)
        return false;
    *weight = dimaint->GetWeight();
    return true;
}
