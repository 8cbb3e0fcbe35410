#include "list_cells.h"

#include "geo/geoitem.h"
#include "geo/poly_member.h"

list_item ObjectCell(geobject& o) {
    if (o.type == GEO_POLY_MEMBER)
        return list_item{GEO_POINT, {.obj = &static_cast<poly_member&>(o).point}};
    if (o.type == GEO_ITEM) {
        const list_item* cell = static_cast<geoitem&>(o).cell;
        if (cell != nullptr)
            return *cell;
    }
    return list_item{o.type, {.obj = &o}};
}

list_item NumberCell(double x) {
    return list_item{2, {.number = x}};
}

// The code sits in the first byte of the cell's data; the rest is cleared.
list_item KeywordCell(char code) {
    list_item cell{1, {.number = 0.0}};
    cell.data.code = code;
    return cell;
}

list_item ControlCell(char code) {
    list_item cell = KeywordCell(code);
    cell.type = 0;
    return cell;
}
