/*
 * Empties the reshape state by assignment alone; nothing is released, so owners free handles,
 * curve and typed blocks first.
 */
#include "TaperToolData.h"

void TaperToolData::Reset() {
    baseCentreHandle = baseEdgeHandle = topCentreHandle = topEdgeHandle = 0;
    dragStart = {};
    direction = {};
    convertedCurve = 0;
    activeHandle = 0;
    currentAngle = 0;
    currentHeight = 0;
}

void TaperToolData::ClearFields() {
    lengthField = angleField = 0;
    typedLength = nullptr;
    typedAngle = nullptr;
}
