/*
 * Pins a node for as long as the constraint exists and is enabled. Create refuses an immovable
 * node, since the destructor makes its node movable whatever it was before. Update follows the
 * pinned node when another node replaces it.
 */
#include "qsl/QslUnmovable.h"

#include "qsl/QslModel.h"
#include "qsl/QslNode.h"

QslUnmovable::~QslUnmovable() {
    if (mpNode != nullptr)
        mpNode->SetMovable(true);
}

unsigned long QslUnmovable::Create(QslModel* model, QslNode* node) {
    if (node == nullptr || !node->IsMovable()) {
        model->SetError(QSL_DIMENSION_NOT_ADDED);
        return 0;
    }
    node->SetMovable(false);
    mpNode = node;
    return QslConstraint::Create(model, node, nullptr, nullptr, true);
}

void QslUnmovable::Update(QslEntity* oldEntity, QslEntity* newEntity) {
    auto* node = dynamic_cast<QslNode*>(newEntity);
    if (oldEntity == mpNode && node != nullptr)
        mpNode = node;
}

void QslUnmovable::SetEnabled(bool enabled) {
    if (mpNode == nullptr || enabled == mbEnabled)
        return;
    mbEnabled = enabled;
    mpNode->SetMovable(!enabled);
}
