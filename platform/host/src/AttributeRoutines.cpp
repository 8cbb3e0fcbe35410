// Object attributes: bounds, fill, pen, line weight, colours, the by-class
// flags, dash styles, defaults, textures and texture mappings.
#include "RoutineSupport.h"

#include "simhost/RoutineTables.h"

namespace simhost {
namespace {

// Every routine in this group starts from a plug-in's raw handle and resolves it here on each
// call, so nothing holds an object pointer from one call to the next. A handle without an object
// gives null, which getters turn into false or 0 and setters into no action. Results either come
// back directly or are written through an address the caller passes. The registration at the end
// binds these functions, and short lambdas of the same pattern, to their routine numbers.
HostObject* Object(intptr_t handle) {
    return Doc().Find(handle);
}

bool GetBounds(intptr_t object, intptr_t out) {
    const HostObject* found = Object(object);
    if (found == nullptr || out == 0)
        return false;
    PutAt(out, found->bounds);
    return true;
}

// Stores the rectangle as given and leaves the shape data alone. For rectangles, ovals and rounded
// rectangles the bounds are the geometry, so this reshapes them; for other kinds UpdateBounds can
// later replace the stored box.
void SetBounds(intptr_t object, intptr_t rectangle) {
    if (HostObject* found = Object(object); found != nullptr && rectangle != 0)
        found->bounds = GetAt<Bounds>(rectangle);
}

bool GetColors(intptr_t object, intptr_t out) {
    const HostObject* found = Object(object);
    if (found == nullptr || out == 0)
        return false;
    PutAt(out, found->attributes.colors);
    return true;
}

// The flag is a template argument, so each instantiation is a plain function of one handle that
// can be registered under its own number.
template <uint8_t Bit> bool IsByClass(intptr_t object) {
    const HostObject* found = Object(object);
    return found != nullptr && (found->attributes.byClass & Bit) != 0;
}

// Adds the flag and keeps the others: 0b0001 with Bit 0b0100 becomes 0b0101. Setting a flag twice
// changes nothing.
template <uint8_t Bit> void SetByClass(intptr_t object) {
    if (HostObject* found = Object(object))
        found->attributes.byClass |= Bit;
}

bool GetDashStyle(intptr_t index, intptr_t out) {
    const auto& styles = Host().Prefs().dashStyles;
    if (index < 0 || static_cast<size_t>(index) >= styles.size() || out == 0)
        return false;
    DashStyleRecord record;
    const auto& segments = styles[static_cast<size_t>(index)];
    // The record holds eight segments, so a longer style is cut to its first eight. The default
    // style 3, {8, 3, 2, 3}, gives count 4 and leaves the last four lengths at 0.
    record.count = static_cast<int16_t>(std::min(segments.size(), record.segments.size()));
    std::copy_n(segments.begin(), record.count, record.segments.begin());
    PutAt(out, record);
    return true;
}

// Parts 0, 1 and 2 index partTextures directly, so this check must come before each access with a
// caller's part.
bool ValidPart(intptr_t part) {
    return part >= 0 && part < 3;
}

intptr_t GetTexture(intptr_t object, intptr_t part, intptr_t) {
    const HostObject* found = Object(object);
    return found != nullptr && ValidPart(part) ? found->partTextures[part] : 0;
}

void SetTexture(intptr_t object, intptr_t part, intptr_t texture) {
    if (HostObject* found = Object(object); found != nullptr && ValidPart(part))
        found->partTextures[part] = static_cast<int32_t>(texture);
}

// The part needs no range check because it is a map key: an unknown one is not found and gives 0.
// Passing the stored handle through Live makes a deleted mapping read as none, which
// CreateTextureMapping relies on.
intptr_t GetTextureMapping(intptr_t object, intptr_t part) {
    const HostObject* found = Object(object);
    if (found == nullptr)
        return 0;
    const auto it = found->textureMappings.find(static_cast<int32_t>(part));
    return it == found->textureMappings.end() ? 0 : Doc().Live(it->second);
}

void CreateTextureMapping(intptr_t object, intptr_t part) {
    // A mapping that a plug-in deleted is made anew.
    if (Object(object) == nullptr || !ValidPart(part) || GetTextureMapping(object, part) != 0)
        return;
    const intptr_t mapping = Doc().CreateObject(kTextureMappingObject);
    // The object is looked up again, so no pointer obtained before CreateObject is used after it.
    // A failed creation leaves the map unchanged.
    if (mapping != 0)
        Object(object)->textureMappings[static_cast<int32_t>(part)] = mapping;
}

void GetPartTextures(intptr_t object, intptr_t a, intptr_t b, intptr_t c) {
    const HostObject* found = Object(object);
    if (found == nullptr)
        return;
    PutAt(a, found->partTextures[0]);
    PutAt(b, found->partTextures[1]);
    PutAt(c, found->partTextures[2]);
}

} // namespace

void RegisterAttributeRoutines(HostRoutineRegistry& r) {
    r.Set<0>(&GetBounds);
    r.Set<1>([](intptr_t object) -> intptr_t {
        const HostObject* found = Object(object);
        return found ? found->attributes.fillPattern : 0;
    });
    // The explicit return type keeps the result at 16 bits; the conditional with a literal 0 would
    // otherwise yield int.
    r.Set<2>([](intptr_t object) -> int16_t {
        const HostObject* found = Object(object);
        return found ? found->attributes.lineWeight : 0;
    });
    r.Set<3>([](intptr_t object) -> int16_t {
        const HostObject* found = Object(object);
        return found ? found->attributes.penPattern : 0;
    });
    r.Set<8>(&SetBounds);
    r.Set<9>([](intptr_t object, intptr_t pattern) {
        if (HostObject* found = Object(object))
            found->attributes.fillPattern = static_cast<int32_t>(pattern);
    });
    r.Set<10>([](intptr_t object, intptr_t weight) {
        if (HostObject* found = Object(object))
            found->attributes.lineWeight = static_cast<int16_t>(weight);
    });
    r.Set<11>([](intptr_t object, intptr_t pattern) {
        if (HostObject* found = Object(object))
            found->attributes.penPattern = static_cast<int16_t>(pattern);
    });
    r.Set<62>(&GetColors);
    r.Set<63>([](intptr_t object, intptr_t colors) {
        if (HostObject* found = Object(object))
            found->attributes.colors = static_cast<uint32_t>(colors);
    });
    r.Set<92>([] { return static_cast<intptr_t>(Doc().Defaults().fillPattern); });
    r.Set<94>([] { return Doc().Defaults().lineWeight; });
    r.Set<96>([] { return Doc().Defaults().penPattern; });
    r.Set<284>(&GetDashStyle);
    // Valid indexes for routine 284 run from 0 to one less than this count: 0 to 3 with the four
    // default styles.
    r.Set<286>([] { return static_cast<int16_t>(Host().Prefs().dashStyles.size()); });
    r.Set<420>(&IsByClass<kAttrByClass1>);
    r.Set<421>(&IsByClass<kFillByClass1>);
    r.Set<422>(&IsByClass<kFillByClass2>);
    r.Set<423>(&IsByClass<kLineWeightByClass>);
    r.Set<424>(&IsByClass<kPenByClass1>);
    r.Set<425>(&IsByClass<kPenByClass2>);
    r.Set<426>(&SetByClass<kAttrByClass1>);
    r.Set<427>(&SetByClass<kFillByClass1>);
    r.Set<428>(&SetByClass<kFillByClass2>);
    r.Set<429>(&SetByClass<kLineWeightByClass>);
    r.Set<430>(&SetByClass<kPenByClass1>);
    r.Set<431>(&SetByClass<kPenByClass2>);
    r.Set<463>(&GetTexture);
    r.Set<464>(&SetTexture);
    r.Set<468>(&GetTextureMapping);
    r.Set<471>(&CreateTextureMapping);
    r.Set<490>(&GetPartTextures);
}

} // namespace simhost
