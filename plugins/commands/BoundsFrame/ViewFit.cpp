/*
 * Centres the view on the objects and zooms until they fill most of the window. Collect unites the
 * bounds of the objects that count, either in the container being edited or across layers, and
 * brings them to a common scale of 1. FitViewToObjects compares their shape with the window's,
 * derives the zoom and converts the centre to the active layer's scale. If anything is selected,
 * only selected visible objects count. Without a window area, bounds or a layer scale the view
 * stays as it is.
 */
#include "ViewFit.h"

#include "HostAddress.h"
#include "HostObjectTypes.h"
#include "HostRoutines.h"
#include "ObjectVariable.h"

#include <array>
#include <cmath>

namespace {

// Layer variable: 2 when the layer is shown only while it is active.
constexpr int32_t kLayerVisibilityVariable = 154;
constexpr int16_t kActiveOnly = 2;
// The attached object's factor from its plan size to the container's.
constexpr int32_t kAttachedScaleVariable = 1003;
constexpr int16_t kWindowInset = 2;
// Leaves a tenth of the fitted window dimension free.
constexpr double kMargin = 0.9;

// If the read stores nothing, visibility stays 0 and the layer counts as an ordinary one.
bool ShownOnlyWhenActive(intptr_t layer) {
    int16_t visibility = 0;
    ReadObjectVariable(layer, kLayerVisibilityVariable).GetShort(visibility);
    return visibility == kActiveOnly;
}

// 0 means no usable scale; callers test for it before they divide.
double LayerScale(intptr_t layer) {
    double scale = 0;
    HostGetLayerScale(gHostCallback, layer, HostAddress(scale));
    return scale;
}

// Unites the bounds of the members that count, from the container's first
// member to the first of type 0; each rectangle is taken times factor.
void CollectMembers(FitBounds& fit, intptr_t container, double factor) {
    for (intptr_t member = HostGetFirstMember(gHostCallback, container);
         member != 0 && HostGetObjectType(gHostCallback, member) != 0;
         member = HostGetNextObject(gHostCallback, member)) {
        const bool selected = HostIsObjectSelected(gHostCallback, member);
        const bool counts =
            fit.selectedOnly ? selected && HostIsObjectVisible(gHostCallback, member) : !selected;
        BoundingRect rect;
        if (counts && HostGetObjectBounds(gHostCallback, member, HostAddress(rect))) {
            rect.Scale(factor);
            fit.bounds.Unite(rect);
        }
    }
}

// Called by the host for each layer, or directly for the active one; environment carries the
// address of the FitBounds.
void CollectLayer(intptr_t layer, HostCallbackProc, intptr_t environment) {
    FitBounds& fit = *reinterpret_cast<FitBounds*>(environment);
    if (!HostIsObjectVisible(gHostCallback, layer))
        return;
    // The first visible layer that finds a selection switches the run to selected objects. The
    // flag stays set for the layers after it, and bounds gathered so far are dropped.
    if (!fit.selectedOnly && HostCountSelectedObjects(gHostCallback) > 0) {
        fit.selectedOnly = true;
        fit.bounds.SetEmpty();
    }
    const double scale = LayerScale(layer);
    if (HostGetObjectType(gHostCallback, layer) == kLayerObject && ShownOnlyWhenActive(layer) &&
        !fit.activeLayerOnly)
        return;
    // Undoes the layer's scale so that layers can be united: an edge at 10 on a layer of scale 2
    // counts as 5.
    CollectMembers(fit, layer, scale != 0 && scale != 1.0 ? 1 / scale : 1.0);
}

void CollectContainer(FitBounds& fit, intptr_t container) {
    fit.bounds.SetEmpty();
    const double scale = LayerScale(container);
    fit.selectedOnly = HostCountSelectedObjects(gHostCallback) > 0;
    // The attached object counts only when nothing is selected, and is scaled by its own factor
    // instead of the container's scale.
    const intptr_t attached =
        fit.selectedOnly ? 0 : HostGetLayerAttachedObject(gHostCallback, container);
    if (attached != 0) {
        double factor = 0;
        ReadObjectVariable(attached, kAttachedScaleVariable).GetReal(factor);
        BoundingRect rect;
        if (HostGetObjectBounds(gHostCallback, attached, HostAddress(rect))) {
            rect.Scale(factor);
            fit.bounds.Unite(rect);
        }
    }
    CollectMembers(fit, container, scale != 0 ? 1 / scale : 1.0);
}

void Collect(FitBounds& fit) {
    const intptr_t container = HostGetEditContainer(gHostCallback);
    // An empty container, or one that is itself a layer, falls through to the search by layers.
    if (HostGetFirstMember(gHostCallback, container) != 0 &&
        HostGetObjectType(gHostCallback, container) != kLayerObject) {
        CollectContainer(fit, container);
        return;
    }
    const intptr_t layer = HostGetActiveLayer(gHostCallback);
    if (layer == 0)
        return;
    // Must be set before CollectLayer runs, which skips layers shown only while active unless this
    // flag is on.
    fit.activeLayerOnly = ShownOnlyWhenActive(layer);
    if (fit.activeLayerOnly)
        CollectLayer(layer, gHostCallback, reinterpret_cast<intptr_t>(&fit));
    else
        HostForEachLayer(gHostCallback, reinterpret_cast<intptr_t>(&CollectLayer),
                         reinterpret_cast<intptr_t>(&fit));
}

} // namespace

void FitViewToObjects() {
    std::array<int16_t, 4> window{}; // top, left, bottom, right
    HostGetViewWindowRect(gHostCallback, HostAddress(window));
    const double top = window[0] + kWindowInset;
    const double left = window[1] + kWindowInset;
    const double bottom = window[2] - kWindowInset;
    const double right = window[3] - kWindowInset;
    // A window without area has nothing to fit into.
    if (right <= left || bottom <= top)
        return;
    // Both this and the bounds' ratio are height over width, so they compare directly.
    const double windowAspect = (bottom - top) / (right - left);

    FitBounds fit;
    Collect(fit);
    const BoundingRect& b = fit.bounds;
    if (b.IsEmpty())
        return;
    const double width = b.right - b.left;
    // World y grows upward, so top is the larger value here, unlike in the window rectangle.
    const double height = b.top - b.bottom;
    // In a window 400 by 300 the aspect is 0.75, so square bounds with ratio 1 are fitted by
    // height. Testing for zero width first avoids the division.
    const bool fitByHeight = width == 0 || height / width > windowAspect;

    const double ppi = HostGetScreenResolution(gHostCallback);
    const double scale = LayerScale(HostGetActiveLayer(gHostCallback));
    if (scale == 0)
        return;
    double zoom = 1.0;
    const double inches = HostWorldToInches(gHostCallback, fitByHeight ? height : width);
    // Window dots over the dots the extent takes at zoom 1: 300 / (10 inches * 72 * 0.5) is 0.83,
    // and 0.75 after the margin. With 0 inches the zoom stays 1 before the margin.
    if (inches != 0)
        zoom = (fitByHeight ? bottom - top : right - left) / (inches * ppi * scale);
    zoom *= kMargin;

    // The bounds are at scale 1, while the view centre is given at the active layer's scale.
    const Vector2D centre = b.Center() * scale;
    HostSetViewCenter(gHostCallback, HostAddress(centre));
    HostSetViewZoom(gHostCallback, std::fabs(zoom));
}
