/*
 * Saves a drawing as JSON and builds one from it. Writer walks the tree from the header and leaves
 * out values equal to their defaults; Reader fills the same defaults in again, so the two sides
 * must agree on them. ReadDrawing sets up settings, defaults and classes, has the Reader build the
 * tree, then resolves symbol definitions and derives missing bounds. The new document is made
 * beside the current one and handed to the host at the very end. A fault is thrown to
 * LoadDrawingJson, which restores the settings and returns the message.
 */
#include "simhost/DocumentJson.h"

#include "HostObjectTypes.h"

#include "simhost/HostText.h"
#include "simhost/ShapeGeometry.h"

#include "ShapeJson.h"
#include "TextLayout.h"
#include "TypedVariableJson.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>

namespace simhost {
namespace {

using nlohmann::json;

// Loading stops at the first fault with this, caught at the top.
struct LoadError {
    std::string message;
};

[[noreturn]] void Fail(const std::string& message) {
    throw LoadError{message};
}

// Two digits a byte, high half first: 0x3f becomes "3f".
std::string Hex(const uint8_t* bytes, size_t size) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (size_t i = 0; i < size; ++i) {
        text += kDigits[bytes[i] >> 4];
        text += kDigits[bytes[i] & 15];
    }
    return text;
}

// Reverses Hex and takes capital digits as well. "3f" gives 3 << 4 | 15, which is 63. An odd
// length is refused up front, so the loop can read digits in pairs without passing the end.
std::vector<uint8_t> Unhex(const std::string& text) {
    auto digit = [&](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        Fail("bad hex digit in \"" + text + "\"");
    };
    if (text.size() % 2 != 0)
        Fail("odd number of hex digits in \"" + text + "\"");
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < text.size(); i += 2)
        bytes.push_back(static_cast<uint8_t>(digit(text[i]) << 4 | digit(text[i + 1])));
    return bytes;
}

// Writes the value under the key only when it differs from the default.
template <class T> void Put(json& out, const char* key, const T& value, const T& fallback) {
    if (!(value == fallback))
        out[key] = value;
}

// Integers must be whole numbers within the range of their type.
template <class T> bool Fits(const json& value) {
    if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
        if (value.is_number_unsigned())
            return value.get<uint64_t>() <= uint64_t(std::numeric_limits<T>::max());
        // Negative numbers are let through before the upper bound is tested, since the cast to
        // uint64_t would turn them into huge ones.
        if (value.is_number_integer())
            return value.get<int64_t>() >= int64_t(std::numeric_limits<T>::min()) &&
                   (value.get<int64_t>() < 0 ||
                    uint64_t(value.get<int64_t>()) <= uint64_t(std::numeric_limits<T>::max()));
        return false;
    } else if constexpr (std::is_floating_point_v<T>) {
        return value.is_number();
    } else if constexpr (requires { typename T::value_type; } && !std::is_same_v<T, std::string>) {
        if (!value.is_array())
            return false;
        for (const json& element : value) {
            if (!Fits<typename T::value_type>(element))
                return false;
        }
        return true;
    } else {
        return true;
    }
}

template <class T> T Take(const json& in, const char* key, const T& fallback);

// The key serves the message alone. A value can pass Fits and still make get throw, such as a
// number where a string is wanted; that becomes the same LoadError.
template <class T> T Get(const json& value, const char* key) {
    if (!Fits<T>(value))
        Fail(std::string("bad value of \"") + key + "\": " + value.dump());
    try {
        return value.get<T>();
    } catch (const json::exception&) {
        Fail(std::string("bad value of \"") + key + "\": " + value.dump());
    }
}

// Only a missing key gives the fallback. A key that is present with a null or an unsuitable value
// stops the load.
template <class T> T Take(const json& in, const char* key, const T& fallback) {
    const auto it = in.find(key);
    return it == in.end() ? fallback : Get<T>(*it, key);
}

// The array or object under the key, an empty one when the key is missing.
const json& Section(const json& in, const char* key, json::value_t kind) {
    // Static, because a reference to them is returned and must outlive the call.
    static const json kEmptyArray = json::array();
    static const json kEmptyObject = json::object();
    const auto it = in.find(key);
    if (it == in.end())
        return kind == json::value_t::array ? kEmptyArray : kEmptyObject;
    // The kind must match exactly, so callers can loop over the result without further checks.
    if (it->type() != kind)
        Fail(std::string("\"") + key + "\" has the wrong kind of value");
    return *it;
}

const json& List(const json& in, const char* key) {
    return Section(in, key, json::value_t::array);
}

const json& Table(const json& in, const char* key) {
    return Section(in, key, json::value_t::object);
}

json FieldValueJson(const FieldValue& value) {
    return std::visit(
        [](const auto& v) -> json {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::monostate>)
                return nullptr;
            else
                return v;
        },
        value);
}

// Reads a value by the field's type, whose sign does not matter for booleans and integers. Null
// gives the empty value for a field of whatever type. A whole number suits a real field, but true
// in a field of type 1 matches no case and stops the load.
FieldValue FieldValueOf(const json& value, int16_t type) {
    if (value.is_null())
        return {};
    if (IsTextField(type) && value.is_string())
        return value.get<std::string>();
    if (IsRealField(type) && value.is_number())
        return value.get<double>();
    if (std::abs(type) == 2 && value.is_boolean())
        return value.get<bool>();
    if ((std::abs(type) == 1 || std::abs(type) == 6) && Fits<int32_t>(value))
        return value.get<int32_t>();
    Fail("value " + value.dump() + " does not suit a field of type " + std::to_string(type));
}

// Turns the document into JSON without changing it. Owned objects are written inside their owner;
// links to shared things are written as a name, an identifier or an index, since a handle means
// nothing in another run.
class Writer {
public:
    explicit Writer(SimHost& host) : doc_(host.Doc()), codec_(doc_.Records()) {}

    // The handle must belong to the document. The JSON library keeps keys sorted, so the order of
    // the statements here does not show in the output; the order within the member and auxiliary
    // lists does, and it is kept.
    json Object(intptr_t handle) const {
        const HostObject& object = *doc_.Find(handle);
        const int16_t type = doc_.TypeOf(handle);
        json out;
        out["type"] = type;
        Put(out, "name", object.name, std::string());
        // A data node keeps its bytes, unless the plug-in made it a format or
        // a record, whose fields are written instead.
        if (object.dataNode &&
            (object.tag != 0 || (type != kRecordFormatObject && type != kRecordObject))) {
            if (object.tag != 0)
                out["tag"] = FourCharText(object.tag);
            const auto* bytes = reinterpret_cast<const uint8_t*>(doc_.Memory().Contents(handle));
            out["data"] = Hex(bytes, doc_.Memory().HandleSize(handle).value_or(0));
        }
        if (type == kRecordFormatObject)
            WriteFormat(handle, out);
        if (type == kRecordObject)
            WriteRecord(handle, out);
        WriteState(object, out);
        if (type == kLayerObject)
            WriteLayer(object.layer, out);
        Put(out, "matrix", object.matrix, kIdentityMatrix);
        if (const json shape = ShapeToJson(object.shape); !shape.empty())
            out["shape"] = shape;
        if (!object.plugin.pluginName.empty())
            WritePlugin(object.plugin, out);
        // Written by name. The reader gathers these names and looks them up once the whole tree
        // exists.
        if (const HostObject* definition = doc_.Find(object.definition))
            out["definition"] = definition->name;
        for (const char* key : {"members", "aux"}) {
            const auto& list = std::string(key) == "members" ? object.members : object.aux;
            for (const intptr_t child : list)
                out[key].push_back(Object(child));
        }
        for (const auto& [part, mapping] : object.textureMappings) {
            // A mapping for which Live gives 0 is skipped, as Object needs an existing object.
            if (doc_.Live(mapping) != 0)
                out["textureMappings"][std::to_string(part)] = Object(mapping);
        }
        return out;
    }

private:
    void WriteFormat(intptr_t handle, json& out) const {
        out["id"] = codec_.FormatId(handle);
        Put(out, "parameter", codec_.IsParameterFormat(handle), false);
        // The order of the fields matters: the values of a record carry no names and are matched
        // to fields by place.
        for (const FieldSpec& field : codec_.Fields(handle)) {
            json spec = {{"name", field.name}, {"type", field.type}};
            Put(spec, "display1", int(field.display1), 0);
            Put(spec, "display2", int(field.display2), 0);
            out["fields"].push_back(spec);
        }
    }

    void WriteRecord(intptr_t handle, json& out) const {
        out["format"] = codec_.RecordFormatId(handle);
        const intptr_t format = doc_.FormatOfRecord(handle);
        for (const FieldValue& value : codec_.Values(format, handle))
            out["values"].push_back(FieldValueJson(value));
    }

    // Attributes are compared with the document's own defaults, not with fixed values. The
    // defaults are saved in a section of their own, which has to be loaded before the objects.
    void WriteState(const HostObject& object, json& out) const {
        const Attributes& a = object.attributes;
        const Attributes& d = doc_.Defaults();
        Put(out, "class", object.classIndex, 0);
        Put(out, "fill", a.fillPattern, d.fillPattern);
        Put(out, "pen", a.penPattern, d.penPattern);
        Put(out, "lineWeight", a.lineWeight, d.lineWeight);
        Put(out, "colors", a.colors, d.colors);
        Put(out, "byClass", a.byClass, d.byClass);
        Put(out, "selected", object.selected, false);
        Put(out, "locked", object.locked, false);
        Put(out, "visible", object.visible, true);
        Put(out, "rowColumnCounts", object.rowColumnCounts, std::array<int16_t, 2>{});
        const Bounds& b = object.bounds;
        if (!(b == Bounds{}))
            out["bounds"] = {b.top, b.left, b.bottom, b.right};
        Put(out, "textures", object.partTextures, std::array<int32_t, 3>{});
        Put(out, "resourceIndex", object.resourceIndex, 0);
        for (const auto& [number, value] : object.variables) {
            // Values that TypedVariableJson can express are written in its form; the others fall
            // back to their kind and raw bytes.
            if (const auto typed = TypedVariableJson(value)) {
                out["variables"][std::to_string(number)] = *typed;
                continue;
            }
            // Zero bytes at the end are dropped to keep the text short: 05 01 followed by zeros is
            // written as "0501", and a value of nothing but zeros as an empty string.
            size_t used = value.value.size();
            while (used > 0 && value.value[used - 1] == 0)
                --used;
            out["variables"][std::to_string(number)] = {{"kind", value.kind},
                                                        {"value", Hex(value.value.data(), used)}};
        }
    }

    static void WriteLayer(const LayerData& layer, json& out) {
        Put(out, "scale", layer.scale, 1.0);
        Put(out, "baseHeight", layer.baseHeight, 0.0);
        Put(out, "transform", layer.transform, kIdentityMatrix);
    }

    // The path and profile stand in no list, so they are written here in full or they would be
    // missing from the file.
    void WritePlugin(const PluginObjectData& plugin, json& out) const {
        json& data = out["plugin"];
        data["name"] = plugin.pluginName;
        Put(data, "rotation", plugin.rotation, 0.0);
        if (doc_.Live(plugin.path) != 0)
            data["path"] = Object(plugin.path);
        if (doc_.Live(plugin.profile) != 0)
            data["profile"] = Object(plugin.profile);
        Put(data, "disabled", plugin.disabledParameters, std::vector<int32_t>{});
    }

    Document& doc_;
    RecordCodec codec_;
};

// Builds the objects of a file inside a document that already has its defaults and classes. Header
// comes first, then ResolveDefinitions, then DeriveBounds, as each needs what the one before it
// has completed. A fault leaves a half-built document behind, which ReadDrawing's owning pointer
// destroys.
class Reader {
public:
    Reader(Document& doc, const Settings& settings)
        : doc_(doc), settings_(settings), codec_(doc.Records()) {}

    // Builds the object and the objects under it; free, in no list.
    intptr_t Object(const json& in) {
        if (!in.is_object())
            Fail("an object must be a JSON object: " + in.dump().substr(0, 80));
        const auto type = Take<int16_t>(in, "type", 0);
        const intptr_t handle = Create(in, type);
        HostObject& object = *doc_.Find(handle);
        const std::string name = Take<std::string>(in, "name", "");
        // Names are claimed while reading, so the second object with a given name stops the load.
        // Unnamed objects do not collide.
        if (!doc_.SetName(handle, name))
            Fail("two objects are named \"" + name + "\"");
        ReadState(in, object);
        if (type == kLayerObject)
            ReadLayer(in, object.layer);
        object.matrix = Take<Matrix12>(in, "matrix", kIdentityMatrix);
        if (in.contains("shape"))
            object.shape = ShapeFromJson(in["shape"]);
        if (in.contains("plugin"))
            ReadPlugin(in["plugin"], handle);
        // Only noted here, because the definition may not have been read yet.
        if (in.contains("definition"))
            definitions_.emplace_back(handle, Take<std::string>(in, "definition", ""));
        // Lists are read into place one by one, so a record finds the
        // formats that come before it.
        for (const json& member : List(in, "members"))
            doc_.AddToContainer(Object(member), handle);
        for (const json& aux : List(in, "aux"))
            doc_.AttachAux(Object(aux), handle);
        for (const auto& [part, mapping] : Table(in, "textureMappings").items())
            doc_.Find(handle)->textureMappings[std::stoi(part)] = Object(mapping);
        // After the objects under it, whose geometry a container's bounds take in.
        if (!in.contains("bounds") && type != kLayerObject)
            unbounded_.push_back(handle);
        return handle;
    }

    // Runs after the whole header has been read, so the order of instances and definitions in the
    // file does not matter.
    void ResolveDefinitions() {
        for (const auto& [instance, name] : definitions_) {
            const intptr_t definition = doc_.FindByName(name);
            if (definition == 0)
                Fail("no definition named \"" + name + "\"");
            doc_.Find(instance)->definition = definition;
        }
    }

    // Objects the file gives no bounds get those of their geometry, once
    // every symbol instance knows its definition. Texts go first: their
    // bounds are their outline in the objects that hold them.
    void DeriveBounds() {
        for (const intptr_t handle : unbounded_) {
            // The box starts from the text's own start point and depends on the settings, which
            // therefore must be loaded by now.
            if (doc_.TypeOf(handle) == kTextObject) {
                HostObject& text = *doc_.Find(handle);
                const XYZ& corner = text.shape.start;
                text.bounds = TextBox(text.shape.text, settings_, {corner.x, corner.y});
            }
        }
        for (const intptr_t handle : unbounded_) {
            if (doc_.TypeOf(handle) != kTextObject)
                UpdateBounds(doc_, handle);
        }
    }

    // Content of the header read into the document's own header.
    void Header(const json& in) {
        const intptr_t header = doc_.Header();
        for (const json& aux : List(in, "aux")) {
            if (Take<int16_t>(aux, "type", 0) == kResourceListObject) {
                ListInto(aux, doc_.ResourceList());
                continue;
            }
            doc_.AttachAux(Object(aux), header);
        }
        // The first layer added becomes the active one through JoinedList, which ReadDrawing
        // relies on when the file names no active layer.
        for (const json& layer : List(in, "members")) {
            const intptr_t handle = Object(layer);
            if (doc_.TypeOf(handle) != kLayerObject)
                Fail("the header's members must be layers");
            doc_.AddToContainer(handle, header);
        }
    }

private:
    // Fills an object that already exists, where Object would create a second one. Members come
    // before auxiliary objects, so records in the latter can use formats among the former.
    void ListInto(const json& in, intptr_t list) {
        ReadState(in, *doc_.Find(list));
        for (const json& member : List(in, "members"))
            doc_.AddToContainer(Object(member), list);
        for (const json& aux : List(in, "aux"))
            doc_.AttachAux(Object(aux), list);
    }

    // A tag or data decides ahead of the type, so a node with raw bytes is restored byte for byte
    // and its type follows from the tag or those bytes. Formats and records are built from their
    // fields; other types become plain objects. A handle of 0 from whichever way means that memory
    // ran out.
    intptr_t Create(const json& in, int16_t type) {
        intptr_t handle = 0;
        if (in.contains("tag") || in.contains("data")) {
            uint32_t tag = 0;
            if (in.contains("tag") && !ParseFourChar(Take<std::string>(in, "tag", ""), tag))
                Fail("a tag has four characters: " + in["tag"].dump());
            const std::vector<uint8_t> data = Unhex(Take<std::string>(in, "data", ""));
            handle = doc_.CreateDataNode(0, tag, data.size());
            // Empty data is not copied, since the pointer of an empty vector may be null, which
            // memcpy does not allow.
            if (handle != 0 && !data.empty())
                std::memcpy(doc_.Memory().Contents(handle), data.data(), data.size());
        } else if (type == kRecordFormatObject) {
            handle = Format(in);
        } else if (type == kRecordObject) {
            handle = Record(in);
        } else if (type < 0 || type > 255) {
            Fail("bad object type " + std::to_string(type));
        } else {
            handle = doc_.CreateObject(type);
        }
        if (handle == 0)
            Fail("host memory ran out");
        return handle;
    }

    // The identifier must be given, not 0, and unique in the file, because records name their
    // format by it. The codec returns a bare handle, and Adopt makes it an object of the document
    // that can be named and put into a list.
    intptr_t Format(const json& in) {
        std::vector<FieldSpec> fields;
        for (const json& spec : List(in, "fields")) {
            FieldSpec field;
            field.name = Take<std::string>(spec, "name", "");
            field.type = Take<int16_t>(spec, "type", 1);
            field.display1 = Take<uint8_t>(spec, "display1", 0);
            field.display2 = Take<uint8_t>(spec, "display2", 0);
            if (field.name.size() > kFieldNameMaxChars)
                Fail("field name longer than 21 characters: " + field.name);
            fields.push_back(field);
        }
        const auto id = Take<uint32_t>(in, "id", 0);
        if (id == 0 || formats_.count(id) != 0)
            Fail("a format needs an identifier of its own: " + std::to_string(id));
        const intptr_t handle = codec_.NewFormat(id, fields, Take<bool>(in, "parameter", false));
        if (handle != 0)
            doc_.Adopt(handle);
        formats_[id] = handle;
        return handle;
    }

    // The format must come earlier in the file, as its fields decide how the values are read.
    intptr_t Record(const json& in) {
        const auto id = Take<uint32_t>(in, "format", 0);
        const auto format = formats_.find(id);
        if (format == formats_.end())
            Fail("record of unknown format " + std::to_string(id));
        const std::vector<FieldSpec> fields = codec_.Fields(format->second);
        std::vector<FieldValue> values;
        const json& list = List(in, "values");
        // Stops at the shorter of the two lists: with three fields and two values, two are passed
        // on, and values beyond the last field are ignored.
        for (size_t i = 0; i < list.size() && i < fields.size(); ++i)
            values.push_back(FieldValueOf(list[i], fields[i].type));
        const intptr_t handle = codec_.NewRecord(format->second, values);
        if (handle != 0)
            doc_.Adopt(handle);
        return handle;
    }

    // Sets the state whole, so what CreateObject took from the document is overwritten. An object
    // without a "class" key gets class 0, even when another class is active, which mirrors the
    // writer. The classes must be loaded first, since an unknown index stops the load.
    void ReadState(const json& in, HostObject& object) {
        Attributes& a = object.attributes;
        const Attributes& d = doc_.Defaults();
        object.classIndex = Take<int32_t>(in, "class", 0);
        if (doc_.Classes().Find(object.classIndex) == nullptr)
            Fail("no class " + std::to_string(object.classIndex));
        a.fillPattern = Take<int32_t>(in, "fill", d.fillPattern);
        a.penPattern = Take<int16_t>(in, "pen", d.penPattern);
        a.lineWeight = Take<int16_t>(in, "lineWeight", d.lineWeight);
        a.colors = Take<uint32_t>(in, "colors", d.colors);
        a.byClass = Take<uint8_t>(in, "byClass", d.byClass);
        object.selected = Take<bool>(in, "selected", false);
        object.locked = Take<bool>(in, "locked", false);
        object.visible = Take<bool>(in, "visible", true);
        object.rowColumnCounts = Take<std::array<int16_t, 2>>(in, "rowColumnCounts", {});
        const auto b = Take<std::array<double, 4>>(in, "bounds", {0, 0, 0, 0});
        object.bounds = {b[0], b[1], b[2], b[3]};
        object.partTextures = Take<std::array<int32_t, 3>>(in, "textures", {});
        // Set before the object joins a list, so that GiveResourceIndexes finds the saved index
        // and keeps it instead of handing out a new one.
        object.resourceIndex = Take<int32_t>(in, "resourceIndex", 0);
        for (const auto& [number, value] : Table(in, "variables").items()) {
            if (IsTypedVariableJson(value)) {
                object.variables[std::stoi(number)] = TypedVariableFromJson(value);
                continue;
            }
            TypedValueBytes bytes;
            bytes.kind = Take<int32_t>(value, "kind", 7);
            const std::vector<uint8_t> data = Unhex(Take<std::string>(value, "value", ""));
            // The array has a fixed size, so the length is checked before the copy. Shorter data
            // is normal, as the writer drops zeros at the end.
            if (data.size() > bytes.value.size())
                Fail("object variable " + number + " longer than 256 bytes");
            std::copy(data.begin(), data.end(), bytes.value.begin());
            object.variables[std::stoi(number)] = bytes;
        }
    }

    static void ReadLayer(const json& in, LayerData& layer) {
        layer.scale = Take<double>(in, "scale", 1.0);
        layer.baseHeight = Take<double>(in, "baseHeight", 0.0);
        layer.transform = Take<Matrix12>(in, "transform", kIdentityMatrix);
    }

    // The path and profile are built as free objects and belong to the plug-in object through
    // these two handles alone; Document's OwnedBy lists them so that they are deleted with it.
    void ReadPlugin(const json& in, intptr_t handle) {
        PluginObjectData data;
        data.pluginName = Take<std::string>(in, "name", "");
        data.rotation = Take<double>(in, "rotation", 0.0);
        data.disabledParameters = Take<std::vector<int32_t>>(in, "disabled", {});
        if (in.contains("path"))
            data.path = Object(in["path"]);
        if (in.contains("profile"))
            data.profile = Object(in["profile"]);
        doc_.Find(handle)->plugin = data;
    }

    Document& doc_;
    const Settings& settings_;
    RecordCodec codec_;
    // From the identifier in the file to the new handle; records can use a format from the moment
    // it is entered here.
    std::map<uint32_t, intptr_t> formats_;
    // Instances and the names of their definitions, waiting for ResolveDefinitions.
    std::vector<std::pair<intptr_t, std::string>> definitions_;
    // In the order read: members before their containers.
    std::vector<intptr_t> unbounded_;
};

// The fallbacks here and in ClassOf form pairs, such as 1 for the fill and true for visible;
// change them together.
json ClassJson(const ClassEntry& entry) {
    json out = {{"name", entry.name}};
    Put(out, "visible", entry.visible, true);
    Put(out, "fill", entry.fillPattern, 1);
    Put(out, "texture", entry.texture, 0);
    Put(out, "partTextures", entry.partTextures, std::array<int32_t, 6>{});
    return out;
}

ClassEntry ClassOf(const json& in) {
    ClassEntry entry;
    entry.name = Take<std::string>(in, "name", "");
    entry.visible = Take<bool>(in, "visible", true);
    entry.fillPattern = Take<int32_t>(in, "fill", 1);
    entry.texture = Take<int32_t>(in, "texture", 0);
    entry.partTextures = Take<std::array<int32_t, 6>>(in, "partTextures", {});
    return entry;
}

json AttributesJson(const Attributes& a) {
    return {{"fill", a.fillPattern},
            {"pen", a.penPattern},
            {"lineWeight", a.lineWeight},
            {"colors", a.colors}};
}

// The order matters: the settings give the document its version and the text boxes their measures,
// and defaults and classes are needed by each object. The host's settings are changed directly, so
// the caller must hold a copy to go back to.
void ReadDrawing(SimHost& host, const json& in) {
    Settings& settings = host.Prefs();
    // A missing version keeps the host's present one, whereas missing units below are reset to
    // fixed values.
    settings.version = Take<std::array<int16_t, 4>>(in, "hostVersion", settings.version);
    const json& units = Table(in, "units");
    settings.unitKind = Take<int16_t>(units, "kind", 0);
    settings.SetUnitsPerInch(Take<double>(units, "unitsPerInch", 25.4));
    settings.unitMark = Take<std::string>(units, "mark", "");

    // Held by a local pointer until SetDocument, so a fault on the way destroys the new document
    // and leaves the host with the one it had.
    auto doc = std::make_unique<Document>(host.Memory(), settings.MajorVersion());
    // A document whose header or resource list could not be allocated has
    // nowhere to put what the file holds.
    if (doc->Find(doc->Header()) == nullptr || doc->Find(doc->ResourceList()) == nullptr)
        Fail("host memory ran out");
    const json& defaults = Table(in, "defaults");
    Attributes& d = doc->Defaults();
    d.fillPattern = Take<int32_t>(defaults, "fill", d.fillPattern);
    d.penPattern = Take<int16_t>(defaults, "pen", d.penPattern);
    d.lineWeight = Take<int16_t>(defaults, "lineWeight", d.lineWeight);
    d.colors = Take<uint32_t>(defaults, "colors", d.colors);
    for (const auto& [index, entry] : Table(in, "classes").items()) {
        // Keys are compared as numbers, so "1" and "01" are the same class, and the second is
        // refused.
        if (!doc->Classes().Put(std::stoi(index), ClassOf(entry)))
            Fail("class " + index + " given twice");
    }
    const auto activeClass = Take<int32_t>(in, "activeClass", 0);
    if (!doc->Classes().SetActive(activeClass))
        Fail("no class " + std::to_string(activeClass) + " to make active");
    doc->SetCurrentStyleIndex(Take<int32_t>(in, "currentStyleIndex", 0));

    Reader reader(*doc, settings);
    reader.Header(Table(in, "header"));
    reader.ResolveDefinitions();
    reader.DeriveBounds();
    // The active layer by its place among the layers; the first by default.
    const auto activeLayer = Take<uint32_t>(in, "activeLayer", 0);
    // Counted from 0, and 0 needs no action because the first layer is active already. With three
    // layers, 3 is out of range, so handle 0 is passed, SetActiveLayer refuses it and the load
    // stops.
    if (activeLayer > 0 &&
        !doc->SetActiveLayer(activeLayer < doc->Layers().size() ? doc->Layers()[activeLayer] : 0))
        Fail("no layer " + std::to_string(activeLayer) + " to make active");
    if (in.contains("activeSymbol")) {
        const std::string name = Take<std::string>(in, "activeSymbol", "");
        const intptr_t symbol = doc->FindByName(name);
        if (symbol == 0 || !doc->SetActiveSymbol(symbol))
            Fail("no symbol named \"" + name + "\" to make active");
    }
    // Comes last, when nothing in the file can fail any more. The host takes over the document
    // here.
    host.SetDocument(std::move(doc));
}

} // namespace

// On failure the host keeps its document and settings, and error says why; on success error is
// left untouched.
bool LoadDrawingJson(SimHost& host, const std::string& text, std::string& error) {
    // The last argument turns exceptions off, so bad syntax gives a discarded value, which is
    // tested next.
    const json in = json::parse(text, nullptr, false);
    if (in.is_discarded() || !in.is_object()) {
        error = "the drawing is no JSON object";
        return false;
    }
    // Settings change with the drawing only when it loads.
    const Settings saved = host.Prefs();
    try {
        ReadDrawing(host, in);
        return true;
    } catch (const LoadError& failure) {
        error = failure.message;
    } catch (const std::exception& failure) {
        error = failure.what();
    }
    host.Prefs() = saved;
    return false;
}

// Top-level values are left out under the same rule as in the objects, so a key missing from the
// result stands for the default that ReadDrawing fills in.
std::string SaveDrawingJson(SimHost& host) {
    Document& doc = host.Doc();
    const Settings& settings = host.Prefs();
    json out;
    out["hostVersion"] = settings.version;
    out["units"] = {{"kind", settings.unitKind}, {"unitsPerInch", settings.UnitsPerInch()}};
    Put(out["units"], "mark", settings.unitMark, std::string());
    if (!(doc.Defaults() == Attributes{}))
        out["defaults"] = AttributesJson(doc.Defaults());
    for (const auto& [index, entry] : doc.Classes().Entries())
        out["classes"][std::to_string(index)] = ClassJson(entry);
    Put(out, "activeClass", doc.Classes().Active(), 0);
    Put(out, "currentStyleIndex", doc.CurrentStyleIndex(), 0);
    const auto& layers = doc.Layers();
    const auto activeLayer = std::find(layers.begin(), layers.end(), doc.ActiveLayer());
    // Saved as a place in the list, not as a handle: the second layer gives 1, and the first gives
    // 0, which is left out. Without an active layer the search ends at end() and nothing is
    // written.
    if (activeLayer != layers.end())
        Put(out, "activeLayer", activeLayer - layers.begin(), std::ptrdiff_t{0});
    // A symbol is made active by name; an unnamed one is not kept.
    const HostObject* symbol = doc.Find(doc.ActiveSymbol());
    if (symbol != nullptr && !symbol->name.empty())
        out["activeSymbol"] = symbol->name;
    out["header"] = Writer(host).Object(doc.Header());
    return out.dump(2) + "\n";
}

// The path is recorded on the host only after the drawing has loaded, so a failed attempt leaves
// the old path beside the old document. Messages are prefixed with the file's path.
bool LoadDrawingFile(SimHost& host, const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (!LoadDrawingJson(host, text.str(), error)) {
        error = path + ": " + error;
        return false;
    }
    host.DocumentPath() = path;
    return true;
}

// Opening the file empties it before the new text is written. A stream that could not be opened
// ignores the output and stays failed, so the test after writing covers that case too. The host's
// document path is not changed.
bool SaveDrawingFile(SimHost& host, const std::string& path, std::string& error) {
    std::ofstream out(path, std::ios::binary);
    out << SaveDrawingJson(host);
    if (!out) {
        error = path + ": cannot be written";
        return false;
    }
    return true;
}

} // namespace simhost
