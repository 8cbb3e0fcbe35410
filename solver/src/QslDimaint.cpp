#include "qsl/QslDimaint.h"

#include "qsl/QslModel.h"

QslDimaint::~QslDimaint() {
    if (mpModel != nullptr && mWeight != 0)
        mpModel->RemoveWeighted(this);
}
