/*
 * Builds symmetries of segments, circles and arcs about an element out of node symmetries, with
 * two radials added for circles. Each Create chooses which nodes pair up, makes the parts and
 * registers the whole as one constraint. The questions whether a symmetry holds or covers a given
 * node pair are passed on to the parts. The symmetry owns its parts, yet a part can vanish first,
 * so the Forget methods null the matching field and the queries allow for null.
 */
#include <initializer_list>
#include <utility>

#include "qsl/QslArc.h"
#include "qsl/QslCircle.h"
#include "qsl/QslModel.h"
#include "qsl/QslNode.h"
#include "qsl/QslOrientation.h"
#include "qsl/QslRadial.h"
#include "qsl/QslSegment.h"
#include "qsl/QslSymmetry.h"

namespace {

// A node symmetry made as part of another symmetry: unregistered, and told its owner.
QslNNSymmetry* NewPart(QslSymmetry* owner) {
    auto* part = new QslNNSymmetry;
    part->SetOwnerSymmetry(owner);
    return part;
}

unsigned long Refuse(QslModel* model) {
    model->SetError(QSL_CREATION_REFUSED);
    return 0;
}

// Deletes the parts in order, each field nulled before its part goes.
template <typename... Parts> void DeleteParts(Parts*&... parts) {
    (delete std::exchange(parts, nullptr), ...);
}

// A part that is gone counts as not implemented, so a symmetry that has lost one no longer holds.
bool Holds(const QslNNSymmetry* part) {
    return part != nullptr && part->IsImplemented();
}

bool Pairs(const QslNNSymmetry* part, QslNode* a, QslNode* b, QslEntity* element) {
    return part != nullptr && part->IsNodeSymmetrySet(a, b, element);
}

// Nulls the field that holds the part.
void Forget(QslNNSymmetry* part, std::initializer_list<QslNNSymmetry**> fields) {
    for (QslNNSymmetry** field : fields) {
        if (*field == part)
            *field = nullptr;
    }
}

} // namespace

QslSSSymmetry::~QslSSSymmetry() {
    DeleteParts(mpStartSymmetry, mpEndSymmetry);
}

// Registered first; the node symmetries of the end nodes follow whether or not they are made.
unsigned long QslSSSymmetry::Create(QslModel* model, QslSegment* first, QslSegment* second,
                                    QslEntity* element) {
    if (first == nullptr || second == nullptr || element == nullptr || first == second ||
        first == element || second == element)
        return Refuse(model);
    const unsigned long handle = QslConstraint::Create(model, first, second, element, true);
    if (handle == 0)
        return Refuse(model);
    QslNode* start = first->GetStart();
    QslNode* end = first->GetEnd();
    bool straight = false;
    // A node symmetry already in the model settles the pairing, so that the new parts agree with
    // it. Here straight means that start pairs with start.
    if (model->IsNodeSymmetrySet(start, second->GetStart(), element)) {
        straight = true;
    } else if (model->IsNodeSymmetrySet(start, second->GetEnd(), element)) {
        straight = false;
    } else {
        // Without such a hint the orientations decide. Reflection about a node reverses direction:
        // about the origin, (1,0)-(2,0) becomes (-1,0)-(-2,0). Segments of equal orientation are
        // therefore paired crosswise about a node, but straight about any other element.
        const bool equal = first->GetOrientation() == second->GetOrientation();
        straight = element->GetType() == QSL_NODE ? !equal : equal;
    }
    mpStartSymmetry = NewPart(this);
    mpEndSymmetry = NewPart(this);
    mpStartSymmetry->Create(model, start, straight ? second->GetStart() : second->GetEnd(), element,
                            false);
    mpEndSymmetry->Create(model, end, straight ? second->GetEnd() : second->GetStart(), element,
                          false);
    return handle;
}

bool QslSSSymmetry::IsImplemented() const {
    return mpStartSymmetry != nullptr && Holds(mpStartSymmetry) && Holds(mpEndSymmetry);
}

bool QslSSSymmetry::IsNodeSymmetrySet(QslNode* a, QslNode* b, QslEntity* element) const {
    return mpStartSymmetry != nullptr &&
           (Pairs(mpStartSymmetry, a, b, element) || Pairs(mpEndSymmetry, a, b, element));
}

// Nulls the field without deleting, so that the destructor does not delete a part that is already
// gone.
void QslSSSymmetry::ForgetPart(QslNNSymmetry* part) {
    Forget(part, {&mpStartSymmetry, &mpEndSymmetry});
}

QslCCSymmetry::~QslCCSymmetry() {
    DeleteParts(mpCenterSymmetry, mpRadial1, mpRadial2);
}

unsigned long QslCCSymmetry::Create(QslModel* model, QslCircle* first, QslCircle* second,
                                    QslEntity* element) {
    if (first == nullptr || second == nullptr || element == nullptr || first == second)
        return Refuse(model);
    mpCenterSymmetry = NewPart(this);
    mpRadial1 = new QslRadial;
    mpRadial2 = new QslRadial;
    // The chain stops at the first part that fails. All three are needed, so a failure deletes
    // them all, and this happens before the symmetry itself is registered.
    const bool made = mpCenterSymmetry->Create(model, first->GetCenter(), second->GetCenter(),
                                               element, false) != 0 &&
                      mpRadial1->Create(model, first, false) != 0 &&
                      mpRadial2->Create(model, second, false) != 0;
    if (!made) {
        DeleteParts(mpCenterSymmetry, mpRadial1, mpRadial2);
        return Refuse(model);
    }
    // Ties the first radius to the second radial instead of to a number. This link is why
    // IsImplemented asks mpRadial1 alone about the radii.
    mpRadial1->SetValue(mpRadial2);
    mpRadial1->SetOwner(this);
    mpRadial2->SetOwner(this);
    return QslConstraint::Create(model, first, second, element, true);
}

// The radii are tested as a chain: radii equal from the start never had the chain set a value.
bool QslCCSymmetry::IsImplemented() const {
    return Holds(mpCenterSymmetry) && mpRadial1 != nullptr && mpRadial1->IsConditionImplemented();
}

bool QslCCSymmetry::IsNodeSymmetrySet(QslNode* a, QslNode* b, QslEntity* element) const {
    // Only the centres form a node pair here; the radials have no part in it.
    return Pairs(mpCenterSymmetry, a, b, element);
}

void QslCCSymmetry::ForgetPart(QslNNSymmetry* part) {
    Forget(part, {&mpCenterSymmetry});
}

// The counterpart of ForgetPart for the radials, which are dimensions and not node symmetries. A
// dimension that is neither of the two changes nothing.
void QslCCSymmetry::ForgetDimension(QslDimension* dimension) {
    if (dimension == mpRadial1)
        mpRadial1 = nullptr;
    else if (dimension == mpRadial2)
        mpRadial2 = nullptr;
}

QslAASymmetry::~QslAASymmetry() {
    DeleteParts(mpStartSymmetry, mpEndSymmetry, mpCenterSymmetry);
}

unsigned long QslAASymmetry::Create(QslModel* model, QslArc* first, QslArc* second,
                                    QslEntity* element) {
    if (first == nullptr || second == nullptr || element == nullptr || first == second)
        return Refuse(model);
    mpStartSymmetry = NewPart(this);
    mpEndSymmetry = NewPart(this);
    mpCenterSymmetry = NewPart(this);
    // A mirror line reverses the sense of an arc, so start pairs with end: mirrored in the
    // vertical axis, an arc from 0 to 90 degrees covers 90 to 180, and its start at 0 lands on the
    // end at 180. About a node the arc is turned by 180 degrees, which keeps the sense, so start
    // pairs with start.
    const bool aboutNode = dynamic_cast<QslNode*>(element) != nullptr;
    QslNode* startPartner = aboutNode ? second->GetStart() : second->GetEnd();
    QslNode* endPartner = aboutNode ? second->GetEnd() : second->GetStart();
    const bool made =
        mpStartSymmetry->Create(model, first->GetStart(), startPartner, element, false) != 0 &&
        mpEndSymmetry->Create(model, first->GetEnd(), endPartner, element, false) != 0 &&
        mpCenterSymmetry->Create(model, first->GetCenter(), second->GetCenter(), element, false) !=
            0;
    // Unlike the segment symmetry, which stays registered whether or not its parts are made, this
    // one is given up if a single part fails.
    if (!made) {
        DeleteParts(mpStartSymmetry, mpEndSymmetry, mpCenterSymmetry);
        return Refuse(model);
    }
    return QslConstraint::Create(model, first, second, element, true);
}

// Both ends and the centre must hold; two of the three are not enough.
bool QslAASymmetry::IsImplemented() const {
    return mpStartSymmetry != nullptr && Holds(mpStartSymmetry) && Holds(mpEndSymmetry) &&
           Holds(mpCenterSymmetry);
}

bool QslAASymmetry::IsNodeSymmetrySet(QslNode* a, QslNode* b, QslEntity* element) const {
    // One matching pair suffices, and the pair of centres counts as well as the end nodes.
    return mpStartSymmetry != nullptr &&
           (Pairs(mpStartSymmetry, a, b, element) || Pairs(mpEndSymmetry, a, b, element) ||
            Pairs(mpCenterSymmetry, a, b, element));
}

void QslAASymmetry::ForgetPart(QslNNSymmetry* part) {
    Forget(part, {&mpStartSymmetry, &mpEndSymmetry, &mpCenterSymmetry});
}
