// Walls with their heights, thickness and inserted items; roofs with their
// settings, edges and inserted symbols.
#include "GeometrySupport.h"

#include "HostObjectTypes.h"

#include "simhost/RoundWall.h"
#include "simhost/RoutineTables.h"

#include <algorithm>
#include <cstring>

namespace simhost {
namespace {

HostObject* Wall(intptr_t object) {
    return OfType(object, {kWallObject, kSecondWallObject});
}

HostObject* Roof(intptr_t object) {
    return OfType(object, {kRoofObject});
}

// The bytes of an item's data by kind that a plug-in passes: a symbol's
// 20-byte item record, a peak's height (the host appends a byte that marks a
// peak of the top), an extension's two reals.
size_t ItemDataBytes(intptr_t kind) {
    switch (kind) {
    case 1:
        return 20;
    case 3:
        return 8;
    case 4:
        return 16;
    default:
        return 0;
    }
}

void ForEachWallItem(intptr_t wall, intptr_t function, intptr_t environment,
                     HostCallbackProc callback) {
    const HostObject* found = Wall(wall);
    if (found == nullptr || function == 0)
        return;
    const auto visit = reinterpret_cast<HostWallItemProc>(function);
    // The function may delete items: it walks a copy.
    std::vector<WallItem> items = found->shape.wall.items;
    for (WallItem& item : items) {
        if (visit(wall, item.index, item.offset, item.kind,
                  reinterpret_cast<intptr_t>(item.data.data()), callback, environment))
            return;
    }
}

// The items are numbered like a list: the ones after a deleted item move up.
void DeleteWallItem(intptr_t wall, intptr_t index) {
    HostObject* found = Wall(wall);
    if (found == nullptr)
        return;
    WallData& data = found->shape.wall;
    const auto gone = std::ranges::find_if(
        data.items, [&](const WallItem& item) { return item.index == int16_t(index); });
    if (gone == data.items.end())
        return;
    for (auto after = data.items.erase(gone); after != data.items.end(); ++after)
        --after->index;
    data.nextItemIndex = data.items.empty() ? 1 : static_cast<int16_t>(data.items.back().index + 1);
}

// A peak belongs to the top when its height lies at least midway between the
// wall's top and bottom lines at its offset, else to the bottom.
uint8_t PeakOfTheTop(const WallData& wall, double offset, double length, double height) {
    const double t = length > 0 ? offset / length : 0;
    const auto& h = wall.heights;
    const double top = h[0] + (h[2] - h[0]) * t;
    const double bottom = h[1] + (h[3] - h[1]) * t;
    return height >= (top + bottom) / 2 ? 1 : 0;
}

// The item's index (from 1), or 0 when the wall refuses the item: an
// unknown kind, no data, an offset beyond the wall's length, or a refusal
// that a test set.
int16_t AddWallItem(intptr_t wall, double* offset, intptr_t kind, intptr_t data) {
    HostObject* found = Wall(wall);
    if (found == nullptr || offset == nullptr)
        return -1;
    const size_t bytes = ItemDataBytes(kind);
    const double length = WallLength(*found, Doc().TypeOf(wall));
    if (bytes == 0 || data == 0 || !(*offset >= 0 && *offset <= length))
        return 0;
    if (const auto& refuse = Host().WallItemRefusal(); refuse && refuse(wall, *offset))
        return 0;
    WallItem item;
    item.index = found->shape.wall.nextItemIndex++;
    item.offset = *offset;
    item.kind = static_cast<int32_t>(kind);
    const auto* from = reinterpret_cast<const uint8_t*>(data);
    item.data.assign(from, from + bytes);
    if (kind == 3) {
        double height = 0;
        std::memcpy(&height, from, sizeof height);
        item.data.push_back(PeakOfTheTop(found->shape.wall, *offset, length, height));
    }
    found->shape.wall.items.push_back(std::move(item));
    return found->shape.wall.items.back().index;
}

void GetWallHeights(intptr_t wall, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    const HostObject* found = Wall(wall);
    if (found == nullptr)
        return;
    const auto& h = found->shape.wall.heights;
    PutAt(a, h[0]);
    PutAt(b, h[1]);
    PutAt(c, h[2]);
    PutAt(d, h[3]);
}

void SetWallHeights(intptr_t wall, double* a, double* b, double* c, double* d) {
    HostObject* found = Wall(wall);
    if (found == nullptr || !a || !b || !c || !d)
        return;
    found->shape.wall.heights = {*a, *b, *c, *d};
}

void GetWallThickness(intptr_t wall, intptr_t out) {
    if (const HostObject* found = Wall(wall))
        PutAt(out, found->shape.wall.thickness);
}

intptr_t CreateRoof(intptr_t flag, double* inset, double* thickness, intptr_t cutCode,
                    double* doubleCut) {
    if (inset == nullptr || thickness == nullptr || doubleCut == nullptr)
        return 0;
    const intptr_t roof = NewShape(Doc(), kRoofObject);
    if (roof == 0)
        return 0;
    RoofData& data = Doc().Find(roof)->shape.roof;
    data.flag = (flag & 0xFF) != 0;
    data.inset = *inset;
    data.thickness = *thickness;
    data.cutCode = static_cast<int16_t>(cutCode);
    data.doubleCutHeight = *doubleCut;
    return roof;
}

bool GetRoofAttributes(intptr_t roof, intptr_t flag, intptr_t inset, intptr_t thickness,
                       intptr_t cutCode, intptr_t doubleCut) {
    const HostObject* found = Roof(roof);
    if (found == nullptr)
        return false;
    const RoofData& data = found->shape.roof;
    PutAt<uint8_t>(flag, data.flag);
    PutAt(inset, data.inset);
    PutAt(thickness, data.thickness);
    PutAt(cutCode, data.cutCode);
    PutAt(doubleCut, data.doubleCutHeight);
    return true;
}

bool GetRoofEdge(intptr_t roof, intptr_t number, intptr_t point, intptr_t slope,
                 intptr_t eaveHeight, intptr_t mode) {
    const HostObject* found = Roof(roof);
    if (found == nullptr || number < 1 || number > std::ssize(found->shape.roof.edges))
        return false;
    const RoofEdge& edge = found->shape.roof.edges[static_cast<size_t>(number - 1)];
    PutPlan(point, edge.point);
    PutAt(slope, edge.slope);
    PutAt(eaveHeight, edge.eaveHeight);
    PutAt(mode, edge.mode);
    return true;
}

int16_t CountRoofSymbols(intptr_t roof) {
    const HostObject* found = Roof(roof);
    return found == nullptr ? int16_t{-1} : static_cast<int16_t>(found->shape.roof.symbols.size());
}

bool GetRoofSymbol(intptr_t roof, intptr_t number, intptr_t point, intptr_t rotation,
                   intptr_t mirrored, intptr_t resourceIndex) {
    const HostObject* found = Roof(roof);
    if (found == nullptr || number < 0 || number >= std::ssize(found->shape.roof.symbols))
        return false;
    const RoofSymbol& symbol = found->shape.roof.symbols[static_cast<size_t>(number)];
    PutPlan(point, symbol.point);
    PutAt(rotation, symbol.rotation);
    PutAt<uint8_t>(mirrored, symbol.mirrored);
    PutAt(resourceIndex, symbol.resourceIndex);
    return true;
}

} // namespace

void RegisterWallRoofRoutines(HostRoutineRegistry& r) {
    r.Set<191>(&ForEachWallItem);
    r.Set<192>(&DeleteWallItem);
    r.Set<193>(&AddWallItem);
    r.Set<295>(&GetWallHeights);
    r.Set<296>(&SetWallHeights);
    r.Set<511>(&CreateRoof);
    r.Set<512>(&GetRoofAttributes);
    r.Set<516>(&GetRoofEdge);
    r.Set<540>(&CountRoofSymbols);
    r.Set<545>(&GetRoofSymbol);
    r.Set<573>(&GetWallThickness);
}

} // namespace simhost
