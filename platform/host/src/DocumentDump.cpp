/*
 * Writes a drawing as indented text for people to read. DumpDrawing puts the host version, units,
 * classes and active layer first, then lets a Dumper walk the tree from the document's header, one
 * line per object. Both write into the Dumper's single stream, so the text comes out in the order
 * of the calls. Formats and records are decoded through RecordCodec and added to the line of their
 * object. The walk follows member and auxiliary lists, so texture mappings and a plug-in object's
 * path and profile do not appear.
 */
#include "simhost/DocumentDump.h"

#include "HostObjectTypes.h"

#include "simhost/HostText.h"
#include "simhost/UnitText.h"

#include <sstream>

namespace simhost {
namespace {

// Searched from the top for the first match. Names may repeat, as "wall" does for 68 and 89; the
// type number printed beside the name tells them apart.
constexpr struct {
    int16_t type;
    const char* name;
} kTypeNames[] = {
    {kDrawingHeaderObject, "header"},
    {2, "line"},
    {3, "rectangle"},
    {4, "oval"},
    {5, "polygon"},
    {6, "arc"},
    {9, "3D point"},
    {10, "text"},
    {11, "group"},
    {13, "rounded rectangle"},
    {15, "symbol"},
    {16, "symbol definition"},
    {17, "point"},
    {21, "polyline"},
    {25, "3D polygon"},
    {kLayerObject, "layer"},
    {kRecordFormatObject, "record format"},
    {kRecordObject, "record"},
    {kResourceListObject, "resource list"},
    {kHatchListObject, "hatch list"},
    {kHatchObject, "hatch"},
    {68, "wall"},
    {71, "roof face"},
    {81, "light"},
    {83, "roof"},
    {kProfileGroupObject, "plug-in object"},
    {89, "wall"},
    {92, "symbol folder"},
    {kClassEntryObject, "class entry"},
    {kShaderRecordObject, "shader record"},
    {97, "texture"},
    {kDataNodeObject, "data node"},
    {111, "curve"},
    {kIndexedStyleObject, "indexed style"},
    {kGradientObject, "gradient"},
    {kImageFillObject, "image fill"},
    {kTextureMappingObject, "texture mapping"},
    {kTextureShaderObject, "texture shader"},
    {kImageObject, "image"},
};

std::string TypeName(int16_t type) {
    for (const auto& entry : kTypeNames) {
        if (entry.type == type)
            return entry.name;
    }
    // Types without an entry are still dumped, recognisable by their number.
    return "object";
}

std::string Number(double value) {
    return FormatDecimal(value, 6);
}

// Quotes within the text are not escaped, so the dump cannot be split reliably at quotation marks.
std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

class Dumper {
public:
    explicit Dumper(Document& doc) : doc_(doc), codec_(doc.Records()) {}

    // Members are indented under their container; auxiliary objects too,
    // marked with a "+".
    void Object(intptr_t handle, int depth, const char* marker = "") {
        const HostObject& object = *doc_.Find(handle);
        const int16_t type = doc_.TypeOf(handle);
        out_ << std::string(size_t(depth) * 2, ' ') << marker << TypeName(type) << " (" << type
             << ")";
        if (!object.name.empty())
            out_ << " " << Quoted(object.name);
        // A node without a tag is shown by the type its bytes give, like an ordinary object.
        if (object.dataNode && object.tag != 0)
            out_ << " tag " << FourCharText(object.tag) << ", "
                 << doc_.Memory().HandleSize(handle).value_or(0) << " bytes";
        if (object.classIndex != 0)
            out_ << " class " << object.classIndex;
        // Pairs each state with its word so that one loop prints them; visibility is negated
        // because the hidden state is the one worth telling.
        for (const auto& [flag, word] :
             {std::pair{object.selected, " selected"}, std::pair{object.locked, " locked"},
              std::pair{!object.visible, " hidden"}}) {
            if (flag)
                out_ << word;
        }
        if (!(object.bounds == Bounds{}))
            out_ << " bounds " << Number(object.bounds.left) << "," << Number(object.bounds.bottom)
                 << " to " << Number(object.bounds.right) << "," << Number(object.bounds.top);
        if (type == kLayerObject)
            out_ << " scale " << Number(object.layer.scale) << " base height "
                 << Number(object.layer.baseHeight);
        if (!object.plugin.pluginName.empty())
            out_ << " of " << Quoted(object.plugin.pluginName);
        if (type == kRecordFormatObject)
            Format(handle);
        if (type == kRecordObject)
            Record(handle);
        // The line ends before the children start theirs, so additions to an object's own line
        // belong above this point.
        out_ << "\n";
        for (const intptr_t member : object.members)
            Object(member, depth + 1);
        for (const intptr_t aux : object.aux)
            Object(aux, depth + 1, "+ ");
    }

    std::string Text() const { return out_.str(); }
    // Lets DumpDrawing write its opening lines into the same text before the tree.
    std::ostringstream& Out() { return out_; }

private:
    void Format(intptr_t handle) {
        out_ << " id " << codec_.FormatId(handle);
        if (codec_.IsParameterFormat(handle))
            out_ << " parameters";
        out_ << ":";
        for (const FieldSpec& field : codec_.Fields(handle))
            out_ << " " << field.name << "/" << field.type;
    }

    // The record's bytes make sense only with the field list of its format, so the format is
    // looked up first and passed along with the record.
    void Record(intptr_t handle) {
        out_ << " of format " << codec_.RecordFormatId(handle) << ":";
        for (const FieldValue& value : codec_.Values(doc_.FormatOfRecord(handle), handle)) {
            out_ << " ";
            // An empty value has no stream output and is shown as "-". Booleans need a branch of
            // their own, or the stream would print 1 and 0 and they would look like integers. What
            // remains goes to the stream as it is.
            std::visit(
                [&](const auto& v) {
                    using T = std::decay_t<decltype(v)>;
                    if constexpr (std::is_same_v<T, std::monostate>)
                        out_ << "-";
                    else if constexpr (std::is_same_v<T, std::string>)
                        out_ << Quoted(v);
                    else if constexpr (std::is_same_v<T, bool>)
                        out_ << (v ? "true" : "false");
                    else if constexpr (std::is_same_v<T, double>)
                        out_ << Number(v);
                    else
                        out_ << v;
                },
                value);
        }
    }

    Document& doc_;
    RecordCodec codec_;
    std::ostringstream out_;
};

} // namespace

// With class 1 named A, a hidden class 2 named B and class 1 active, the second line reads:
// classes: 1="A" 2="B" hidden, active 1.
std::string DumpDrawing(SimHost& host) {
    Document& doc = host.Doc();
    Dumper dumper(doc);
    auto& out = dumper.Out();
    out << "drawing: host version " << host.Prefs().MajorVersion() << ", "
        << Number(host.Prefs().UnitsPerInch()) << " units per inch\n";
    out << "classes:";
    for (const auto& [index, entry] : doc.Classes().Entries())
        out << " " << index << "=" << Quoted(entry.name) << (entry.visible ? "" : " hidden");
    out << ", active " << doc.Classes().Active() << "\n";
    // Left out when no layer is active, as Find then gives null.
    if (const HostObject* layer = doc.Find(doc.ActiveLayer()))
        out << "active layer: " << Quoted(layer->name) << "\n";
    dumper.Object(doc.Header(), 0);
    return dumper.Text();
}

} // namespace simhost
