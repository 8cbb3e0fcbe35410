// Redraw and the view: zoom, centre, window, resolution and user origin.
#include "RoutineSupport.h"

#include "simhost/RoutineTables.h"

#include <cmath>

namespace simhost {
namespace {

ViewState& View() {
    return Host().View();
}

bool GetWindowRect(intptr_t out) {
    if (out == 0)
        return false;
    PutAt(out, View().windowRect);
    return true;
}

void SetZoom(double zoom) {
    // Zero, negative, infinite and NaN values leave the previous zoom in place.
    if (std::isfinite(zoom) && zoom > 0)
        View().zoom = zoom;
}

void SetCenter(intptr_t point) {
    if (point == 0)
        return;
    const auto at = GetAt<PlanPoint>(point);
    View().center = {at.x, at.y};
}

void GetCenter(intptr_t out) {
    // The braces take y first, whereas SetCenter fills center with x first; reordering them would
    // swap the axes for the caller.
    PutAt(out, PlanPoint{View().center.y, View().center.x});
}

void Redraw() {
    // A redraw is only counted, and one requested while redrawing is disabled is dropped, not made
    // up for later.
    if (View().redrawEnabled)
        ++View().redrawCount;
}

void PixelsToWorld(intptr_t pixels, intptr_t out) {
    // Passing the world units per inch makes the result a length in world units.
    PutAt(out, View().PixelsToLength(static_cast<double>(pixels), Settings::kWorldUnitsPerInch));
}

bool GetUserOrigin(intptr_t out) {
    if (out == 0)
        return false;
    PutAt(out, PlanPoint{View().userOrigin.y, View().userOrigin.x});
    return true;
}

} // namespace

void RegisterViewRoutines(HostRoutineRegistry& r) {
    r.Set<52>(&GetWindowRect);
    r.Set<100>(&SetZoom);
    // The argument is ignored, so this counts exactly as routine 325 does.
    r.Set<101>(&SetCenter);
    r.Set<172>(&GetCenter);
    r.Set<174>([](intptr_t flag) { View().redrawEnabled = flag != 0; });
    r.Set<175>([] { return View().redrawEnabled; });
    r.Set<176>([](intptr_t) { Redraw(); });
    r.Set<188>(&PixelsToWorld);
    r.Set<325>(&Redraw);
    r.Set<368>([] { return View().pixelsPerInch; });
    r.Set<369>(&GetUserOrigin);
}

} // namespace simhost
