/*
 * Turns a ShapeData into JSON and back through one table of keys and member pointers per struct,
 * so both directions follow the same list. ShapeToJson clears the session values and hands the
 * copy to ToJson, which walks structs through Write and lists element by element. ShapeFromJson
 * starts from a fresh shape and lets FromJson and Read overwrite the fields whose keys are
 * present. Omitting default values on the way out works because reading begins from those same
 * defaults. Values of the wrong kind leave as nlohmann exceptions.
 */
#include "ShapeJson.h"

#include <limits>
#include <tuple>
#include <utility>

namespace simhost {

namespace {

// Pairs a key with a pointer to member rather than with a value, so that one entry serves any
// object of the type, for writing as well as reading.
template <class T, class M> constexpr auto Field(const char* key, M T::*member) {
    return std::pair{key, member};
}

// The fields of each stored type with their keys, listed once for writing
// and reading. A text's characters node and layout arrays belong to the
// session: not stored.
constexpr auto FieldsOf(const XY*) {
    return std::make_tuple(Field("x", &XY::x), Field("y", &XY::y));
}
constexpr auto FieldsOf(const XYZ*) {
    return std::make_tuple(Field("x", &XYZ::x), Field("y", &XYZ::y), Field("z", &XYZ::z));
}
constexpr auto FieldsOf(const PolygonVertex*) {
    return std::make_tuple(Field("point", &PolygonVertex::point),
                           Field("type", &PolygonVertex::type),
                           Field("radius", &PolygonVertex::radius));
}
constexpr auto FieldsOf(const WallItem*) {
    return std::make_tuple(Field("index", &WallItem::index), Field("offset", &WallItem::offset),
                           Field("kind", &WallItem::kind), Field("data", &WallItem::data));
}
constexpr auto FieldsOf(const WallData*) {
    return std::make_tuple(
        Field("heights", &WallData::heights), Field("thickness", &WallData::thickness),
        Field("items", &WallData::items), Field("nextItemIndex", &WallData::nextItemIndex));
}
constexpr auto FieldsOf(const RoofEdge*) {
    return std::make_tuple(Field("point", &RoofEdge::point), Field("slope", &RoofEdge::slope),
                           Field("eaveHeight", &RoofEdge::eaveHeight),
                           Field("mode", &RoofEdge::mode));
}
constexpr auto FieldsOf(const RoofSymbol*) {
    return std::make_tuple(Field("point", &RoofSymbol::point),
                           Field("rotation", &RoofSymbol::rotation),
                           Field("mirrored", &RoofSymbol::mirrored),
                           Field("resourceIndex", &RoofSymbol::resourceIndex));
}
constexpr auto FieldsOf(const RoofData*) {
    return std::make_tuple(Field("flag", &RoofData::flag), Field("inset", &RoofData::inset),
                           Field("thickness", &RoofData::thickness),
                           Field("cutCode", &RoofData::cutCode),
                           Field("doubleCutHeight", &RoofData::doubleCutHeight),
                           Field("edges", &RoofData::edges), Field("symbols", &RoofData::symbols));
}
constexpr auto FieldsOf(const TextData*) {
    return std::make_tuple(
        Field("characters", &TextData::characters), Field("size", &TextData::size),
        Field("lineHeight", &TextData::lineHeight), Field("font", &TextData::font),
        Field("style", &TextData::style), Field("rotation", &TextData::rotation),
        Field("spacingFactor", &TextData::spacingFactor),
        Field("fixedSpacing", &TextData::fixedSpacing),
        Field("rightToLeft", &TextData::rightToLeft));
}
constexpr auto FieldsOf(const LightData*) {
    return std::make_tuple(Field("kind", &LightData::kind), Field("on", &LightData::on),
                           Field("brightness", &LightData::brightness),
                           Field("color", &LightData::color));
}
// The keys are the stored format. A field without an entry here is dropped on saving, and a
// renamed key makes older text lose that value without an error, because Read passes over keys it
// does not know.
constexpr auto FieldsOf(const ShapeData*) {
    return std::make_tuple(
        Field("start", &ShapeData::start), Field("end", &ShapeData::end),
        Field("radiusX", &ShapeData::radiusX), Field("radiusY", &ShapeData::radiusY),
        Field("startAngle", &ShapeData::startAngle), Field("sweepAngle", &ShapeData::sweepAngle),
        Field("cornerX", &ShapeData::cornerX), Field("cornerY", &ShapeData::cornerY),
        Field("markers", &ShapeData::markers), Field("markerFlags", &ShapeData::markerFlags),
        Field("vertices", &ShapeData::vertices), Field("points3D", &ShapeData::points3D),
        Field("pieces", &ShapeData::pieces), Field("closed", &ShapeData::closed),
        Field("height", &ShapeData::height), Field("taper", &ShapeData::taper),
        Field("rotation", &ShapeData::rotation), Field("wall", &ShapeData::wall),
        Field("roof", &ShapeData::roof), Field("text", &ShapeData::text),
        Field("light", &ShapeData::light));
}

// True for a type that has a FieldsOf overload. ToJson and FromJson use it to choose the object
// form, so a new struct needs an overload before it can be nested in a stored one.
template <class T>
concept Stored = requires(const T* value) {
    FieldsOf(value);
};

// Declared ahead because the templates call each other: ToJson calls Write, which calls ToJson for
// each field that differs, and FromJson and Read do the same.
template <class T> void Write(nlohmann::json& out, const T& value);
template <class T> void Read(const nlohmann::json& in, T& value);

template <class T> nlohmann::json ToJson(const T& value) {
    if constexpr (Stored<T>) {
        nlohmann::json out = nlohmann::json::object();
        Write(out, value);
        return out;
    } else if constexpr (requires { typename T::value_type; } && !std::is_same_v<T, std::string>) {
        // A string also has a value_type, so it is excluded above; otherwise it would be stored as
        // a list of characters. An empty list gives [] and not null, because the array is created
        // before the loop.
        nlohmann::json out = nlohmann::json::array();
        for (const auto& element : value)
            out.push_back(ToJson(element));
        return out;
    } else {
        return value;
    }
}

// Picks the form by type at compile time. A container without push_back, such as std::array, is
// not taken as a growing list and goes to the library's own conversion in the last branch.
template <class T> void FromJson(const nlohmann::json& in, T& value) {
    if constexpr (Stored<T>) {
        Read(in, value);
    } else if constexpr (requires { value.push_back({}); } && !std::is_same_v<T, std::string>) {
        // 302 is the library's own id for a type mismatch, so callers can treat these errors like
        // the ones the library throws itself.
        if (!in.is_array())
            throw nlohmann::json::type_error::create(302, "a list is needed", &in);
        // The list in the JSON replaces what the field held instead of adding to it. Each element
        // is then read into a new default element, so an element stored as {} comes back as a
        // default one.
        value.clear();
        for (const nlohmann::json& element : in)
            FromJson(element, value.emplace_back());
    } else if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
        // Whole numbers in the range of the field; nothing is cut to fit.
        if (!in.is_number_integer() || in.get<int64_t>() < std::numeric_limits<T>::min() ||
            in.get<int64_t>() > std::numeric_limits<T>::max())
            throw nlohmann::json::type_error::create(302, "a whole number in range is needed", &in);
        // The checks above make this conversion exact: 40000 for an int16_t field throws instead
        // of turning into -25536, and 3.0 is refused because it is not stored as an integer.
        value = in.get<T>();
    } else {
        in.get_to(value);
    }
}

// Only fields that differ from a new value's are written.
template <class T> void Write(nlohmann::json& out, const T& value) {
    // A nested struct is compared here as a whole, then written against its own type's defaults.
    // Those must equal the defaults it has inside its parent, or omitted fields would come back
    // changed.
    const T fresh{};
    std::apply(
        [&](const auto&... field) {
            ((value.*field.second == fresh.*field.second
                  ? void()
                  : void(out[field.first] = ToJson(value.*field.second))),
             ...);
        },
        FieldsOf(&value));
}

// A missing key leaves the field as it was, so the caller must pass a freshly made value to get
// the defaults back.
template <class T> void Read(const nlohmann::json& in, T& value) {
    if (!in.is_object())
        throw nlohmann::json::type_error::create(302, "an object is needed", &in);
    std::apply(
        [&](const auto&... field) {
            ((in.contains(field.first) ? FromJson(in[field.first], value.*field.second) : void()),
             ...);
        },
        FieldsOf(&value));
}

} // namespace

nlohmann::json ShapeToJson(const ShapeData& shape) {
    // Works on a copy because node and the layout values have no key but could still take part in
    // the comparison of the whole text. Left set, they could make an otherwise default text appear
    // as an empty entry.
    ShapeData stored = shape;
    stored.text.node = 0;
    stored.text.layoutStarts = stored.text.layoutAdvances = 0;
    return ToJson(stored);
}

ShapeData ShapeFromJson(const nlohmann::json& in) {
    // Filled locally, so a throw halfway through gives the caller no partly read shape.
    ShapeData shape;
    FromJson(in, shape);
    return shape;
}

} // namespace simhost
