// Texts (characters, styles, sizes, rotation, spacing, width), lights and
// the pieces of curve objects.
#include "GeometrySupport.h"

#include "HostObjectTypes.h"
#include "TextLayout.h"

#include "simhost/RoutineTables.h"

#include <cstring>

namespace simhost {
namespace {

// Gives plug-ins read access to texts and curve objects, and makes lights. The reads turn a handle
// into stored data through a type check, Text and TextAt for texts and Piece for curves, then
// write to the caller's address or return a count. A handle of another type or an index out of
// range writes nothing and, where the routine has a result, gives 0 or false. Characters, pieces
// and points are numbered from 0. Style, size, font and line height are held once for the whole
// text, so the character index is checked but does not change the value.
const TextData* Text(intptr_t object) {
    const HostObject* found = OfType(object, {kTextObject});
    return found == nullptr ? nullptr : &found->shape.text;
}

// Per-character reads: the index must name a character of the text.
const TextData* TextAt(intptr_t object, intptr_t index) {
    const TextData* text = Text(object);
    // An empty text has no valid index, so the per-character routines write nothing for it.
    if (text == nullptr || index < 0 || index >= std::ssize(text->characters))
        return nullptr;
    return text;
}

// A data node of the text holds a copy of its characters for the plug-in.
intptr_t GetCharacters(intptr_t object) {
    HostObject* found = OfType(object, {kTextObject});
    if (found == nullptr)
        return 0;
    // The characters are copied first and the object is looked up again once the node exists, so
    // the pointer found above is not used after the document has gained an object.
    const std::string characters = found->shape.text.characters;
    // A text keeps one node. While it is live it is resized and refilled, so repeated calls return
    // the same handle and the plug-in's earlier contents are overwritten; once it is gone a new
    // node is made and remembered.
    intptr_t node = Doc().Live(found->shape.text.node);
    if (node == 0) {
        node = Doc().CreateDataNode(0, 0, characters.size());
        Doc().Find(object)->shape.text.node = node;
    } else {
        Doc().Memory().SetHandleSize(node, characters.size());
    }
    // Just the characters are copied, with no length in front and no terminator, so the size of
    // the node is the length of the text.
    if (node != 0 && !characters.empty())
        std::memcpy(Doc().Memory().Contents(node), characters.data(), characters.size());
    return node;
}

bool GetWidth(intptr_t object, intptr_t out) {
    const TextData* text = Text(object);
    if (text == nullptr || out == 0)
        return false;
    PutAt(out, TextWidth(*text, Host().Prefs()));
    return true;
}

intptr_t CreateLight(intptr_t position, intptr_t kind, intptr_t on, double brightness,
                     intptr_t color, intptr_t) {
    // Position and color are addresses, of an XYZ and of three doubles. They are checked before
    // the light is created, so a refused call leaves no unfinished object in the drawing.
    if (position == 0 || color == 0 || !std::isfinite(brightness))
        return 0;
    const intptr_t light = NewShape(Doc(), kLightObject);
    if (light == 0)
        return 0;
    ShapeData& s = Doc().Find(light)->shape;
    s.start = GetAt<XYZ>(position);
    // Only the low byte of the flag counts: 0x100 reads as off, 0x101 as on.
    s.light = {static_cast<int32_t>(kind), (on & 0xFF) != 0, brightness,
               GetAt<std::array<double, 3>>(color)};
    UpdateBounds(Doc(), light);
    return light;
}

// The result points into the object's own shape and is meant for use at once, not for keeping
// across a change to the object.
const std::vector<XYZ>* Piece(intptr_t object, intptr_t piece) {
    const HostObject* found = OfType(object, {kCurveObject});
    if (found == nullptr || piece < 0 || piece >= std::ssize(found->shape.pieces))
        return nullptr;
    return &found->shape.pieces[static_cast<size_t>(piece)];
}

} // namespace

void RegisterTextLightCurveRoutines(HostRoutineRegistry& r) {
    r.Set<252>(&GetCharacters);
    r.Set<253>([](intptr_t text, intptr_t index, intptr_t out) {
        if (const TextData* found = TextAt(text, index))
            PutAt(out, found->style);
    });
    // The size as a drawing length, the height of the text's em.
    r.Set<254>([](intptr_t text, intptr_t index, intptr_t out) {
        // A size of 12 points gives 12 * 25.4 / 72, about 4.23 millimetres.
        if (const TextData* found = TextAt(text, index))
            PutAt(out, found->size * kMillimetresPerPoint);
    });
    r.Set<255>([](intptr_t text, intptr_t index, intptr_t out) {
        if (const TextData* found = TextAt(text, index))
            PutAt(out, found->font);
    });
    r.Set<257>([](intptr_t text, intptr_t index, intptr_t out) {
        if (const TextData* found = TextAt(text, index))
            PutAt(out, LineHeight(*found));
    });
    r.Set<287>([](intptr_t text, intptr_t angle, intptr_t flipped) {
        if (const TextData* found = Text(text)) {
            PutAt(angle, found->rotation);
            // The second output is a fixed 0, written as 32 bits, for any text.
            PutAt<int32_t>(flipped, 0);
        }
    });
    r.Set<334>(&CreateLight);
    r.Set<493>([](intptr_t text) {
        const TextData* found = Text(text);
        // Counts bytes, so a double-byte character counts as two; this is the same range that
        // TextAt accepts as an index.
        return found == nullptr ? intptr_t{0} : std::ssize(found->characters);
    });
    r.Set<507>([](intptr_t text, intptr_t factor, intptr_t spacing) {
        if (const TextData* found = Text(text)) {
            PutAt(factor, found->spacingFactor);
            PutAt(spacing, found->fixedSpacing);
        }
    });
    r.Set<542>(&GetWidth);
    r.Set<681>([](intptr_t object) {
        const HostObject* found = OfType(object, {kCurveObject});
        return found == nullptr ? intptr_t{0} : std::ssize(found->shape.pieces);
    });
    r.Set<682>([](intptr_t object, intptr_t piece) {
        const std::vector<XYZ>* points = Piece(object, piece);
        return points == nullptr ? intptr_t{0} : std::ssize(*points);
    });
    r.Set<683>([](intptr_t object, intptr_t piece, intptr_t number, intptr_t out) {
        const std::vector<XYZ>* points = Piece(object, piece);
        // In a piece of four points the numbers 0 to 3 are valid. Piece, number and address are
        // all checked before the point is written, and false tells the caller that its output is
        // unchanged.
        if (points == nullptr || number < 0 || number >= std::ssize(*points) || out == 0)
            return false;
        PutAt(out, (*points)[static_cast<size_t>(number)]);
        return true;
    });
}

} // namespace simhost
