/*
 * Treats the coincidence of two nodes as a distance between them, switched on and set to equality
 * once the base creation yields a handle.
 */
#include "qsl/QslNodeCoincident.h"

#include "qsl/QslDimSolution.h"
#include "qsl/QslModel.h"

QslNodeCoincident::~QslNodeCoincident() {
    if (mpModel != nullptr)
        mpModel->RemoveDimension(this);
}

unsigned long QslNodeCoincident::Create(QslModel* model, QslNode* a, QslNode* b) {
    const unsigned long handle = QslNNDistance::Create(model, a, b, true);
    if (handle != 0) {
        mbEnabled = true;
        mPrimaryType = QSL_EQUAL;
    }
    return handle;
}

QslDimSolution* QslNodeCoincident::Solve(QslDF* df) {
    if (QslDimSolution* solution = QslNNDistance::Solve(df))
        return solution;
    // Reached when the distance finds no solution; the result then rests on mpStopDF and carries
    // no tracker solution.
    return new QslDimSolution(mpStopDF, nullptr, QSL_OP_COINCIDE);
}
