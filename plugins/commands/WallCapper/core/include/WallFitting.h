// The wall fitting: each selected wall's top follows the lowest surface of
// the top layer above it, its bottom the highest surface of the bottom layer
// below it, written back as peaks and heights in one undo event.
#pragma once

#include "FitWall.h"
#include "SourceSet.h"

#include <cstdint>

// A layer of 0 skips its pass; wallLine as for CollectWalls.
void FitWallsToSources(intptr_t topLayer, double topOffset, intptr_t bottomLayer, double arcStep,
                       int32_t wallLine);

// One pass over one wall: samples, heights, peaks and the wall's heights.
void FitTops(FitWall& wall, const SourceSet& sources, double topOffset, double arcStep, double ref);
void FitBottoms(FitWall& wall, const SourceSet& sources, double arcStep, double ref);
