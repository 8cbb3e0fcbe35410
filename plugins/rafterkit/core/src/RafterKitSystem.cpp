/*
 * Runs one framing pass over a set of selected roof handles: it builds a roof model, has the
 * inherited layout stages work out edges and member positions, then creates the host members. The
 * pass sits inside one undo event with redraw switched off. The layout stages run before the
 * create stages because the latter work from stored results, as CreateTrimmers does with the list
 * that LayoutTrimmers fills.
 */
#include "RafterKitSystem.h"

#include "HostCallback.h"
#include "HostRoutines.h"

#include <algorithm>
#include <memory>

namespace RafterKit {
namespace {

constexpr intptr_t kFramingUndoEvent = 21;

std::unique_ptr<RoofObjects::CRoof> BuildModel(const std::vector<intptr_t>& handles) {
    // A single handle may be a whole roof or one roof face, which the CRoof constructor tells
    // apart by type. With several handles AddFace takes the roof faces and skips other objects.
    if (handles.size() == 1)
        return std::make_unique<RoofObjects::CRoof>(handles.front());
    auto roof = std::make_unique<RoofObjects::CRoof>();
    for (const intptr_t face : handles)
        roof->AddFace(face);
    return roof;
}

} // namespace

CRafterKitSystem::CRafterKitSystem(const data::tagFramerData& settings, double tolerance)
    : CRafterKitTrimmers(settings, tolerance, new ObjectCreator::CDxNormalObjectCreator) {}

CRafterKitSystem::~CRafterKitSystem() {
    // The creator was allocated in the constructor call above and is released here. Laid-out edges
    // hold the same raw pointer, so none of them may create members after this point.
    delete creator;
    creator = nullptr;
}

void CRafterKitSystem::Run(std::vector<intptr_t> handles) {
    // Without a selection there is nothing to frame: no undo step is opened
    // and redraw is left as it is.
    if (handles.empty())
        return;
    HostBeginUndoEvent(gHostCallback, kFramingUndoEvent);
    HostSetRedrawEnabled(gHostCallback, 0);
    std::unique_ptr<RoofObjects::CRoof> roof = BuildModel(handles);
    // Both spacings are read before either is written, so a reversed pair is put in order: a
    // maximum of 400 and a minimum of 600 become 600 and 400.
    const double a = MaxSpacing(), b = MinSpacing();
    SetMaxSpacing(std::max(a, b));
    SetMinSpacing(std::min(a, b));
    FindEdges(*roof);
    LayoutRafters(*roof);
    LayoutPurlins(*roof);
    LayoutPlates(*roof);
    LayoutTrimmers(*roof);
    PairRafters(*roof);
    CreatePlates();
    CreateTrimmers();
    CreateBeams();
    CreatePurlins();
    CreateEdgeMembers();
    CreateRafters();
    HostEndUndoEvent(gHostCallback);
    HostSetRedrawEnabled(gHostCallback, 1);
}

} // namespace RafterKit
