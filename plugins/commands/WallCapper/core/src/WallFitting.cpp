/*
 * Fits the tops and then the bottoms of the collected walls to the geometry of two layers, inside
 * one undo event. A layer of 0 switches its pass off. Both passes share one wall list, and the
 * global plan tolerance is set before that list is collected.
 */
#include "WallFitting.h"

#include "HostCallback.h"
#include "HostRoutines.h"

#include <algorithm>

namespace {

constexpr double kFittingTolerance = 0.00001;
constexpr int32_t kUndoKind = 21;

template <class Fit> void RunPass(std::vector<FitWall>& walls, intptr_t layer, Fit fit) {
    const SourceSet sources = CollectLayerGeometry(layer);
    if (sources.polygons.empty())
        return;
    for (FitWall& wall : walls) {
        // The undo record has to come before the fit, so that it holds the wall as it was.
        HostRecordUndoChange(gHostCallback, wall.wall);
        fit(wall, sources);
        HostResetObject(gHostCallback, wall.wall);
    }
}

} // namespace

void FitWallsToSources(intptr_t topLayer, double topOffset, intptr_t bottomLayer, double arcStep,
                       int32_t wallLine) {
    gPlanTolerance = kFittingTolerance;
    std::vector<FitWall> walls = CollectWalls(wallLine);
    HostBeginUndoEvent(gHostCallback, kUndoKind);
    if (topLayer != 0) {
        RunPass(walls, topLayer, [&](FitWall& wall, const SourceSet& sources) {
            // Original bottoms of 0 and 300 give 300; TopReference adjusts this only when no
            // bottom layer is given.
            double ref = std::max(wall.origStartBottom, wall.origEndBottom);
            if (bottomLayer == 0)
                ref = TopReference(sources, ref);
            FitTops(wall, sources, topOffset, arcStep, ref);
        });
    }
    if (bottomLayer != 0) {
        RunPass(walls, bottomLayer, [&](FitWall& wall, const SourceSet& sources) {
            double ref = std::min(wall.origStartTop, wall.origEndTop);
            if (topLayer != 0)
                ref = BottomReference(sources, ref);
            FitBottoms(wall, sources, arcStep, ref);
        });
    }
    HostEndUndoEvent(gHostCallback);
}
