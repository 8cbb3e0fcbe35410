/*
 * Turns the resource file beside a plug-in into an object kind the host can create. The file's
 * text is parsed into lists keyed by a four-character code and a number; the definition list gives
 * the kind's name, and the parameter list gives one field and one default value per parameter. The
 * finished kind is handed to the host only after every parameter has parsed, so a bad file defines
 * nothing.
 */
#include "simhost/ObjectKinds.h"

#include "simhost/DefinitionResources.h"
#include "simhost/HostText.h"
#include "simhost/RecordLayout.h"
#include "simhost/Resources.h"
#include "simhost/SimHost.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace simhost {
namespace {

constexpr int16_t kRealField = 3;

// Succeeds only when the whole text is one number: "12" passes, while "12x" and "12 " leave
// characters over and fail. Empty text fails too, so callers that allow it test for it first.
template <class T> bool ParseNumber(const std::string& text, T& out) {
    const auto [end, code] = std::from_chars(text.data(), text.data() + text.size(), out);
    return code == std::errc() && end == text.data() + text.size();
}

bool ParseField(const ParameterResource& parameter, FieldSpec& field, FieldValue& value,
                std::string& error) {
    field.name = parameter.name;
    // Stays in force for a parameter that names no type.
    field.type = kRealField;
    // The type was checked as a 16-bit number when the file was read.
    if (!parameter.type.empty())
        ParseNumber(parameter.type, field.type);
    const std::string& text = parameter.defaultText;
    bool parsed = true;
    if (IsTextField(field.type)) {
        value = text;
    } else if (IsRealField(field.type)) {
        double real = 0;
        // An empty default is accepted and leaves the zero set above.
        parsed = text.empty() || ParseNumber(text, real);
        value = real;
    } else if (field.type == 2) {
        parsed = text.empty() || text == "true" || text == "false";
        value = text == "true";
    } else {
        int32_t integer = 0;
        parsed = text.empty() || ParseNumber(text, integer);
        value = integer;
    }
    if (!parsed)
        error = "parameter " + parameter.name + ": bad default " + text;
    return parsed;
}

} // namespace

bool DefineObjectKind(SimHost& host, PluginModule& module, const std::filesystem::path& resources,
                      std::string& error) {
    std::ifstream in(resources, std::ios::binary);
    // A plug-in without a resource file is no error; it simply defines no kind.
    if (!in)
        return true;
    std::ostringstream text;
    text << in.rdbuf();
    std::map<std::pair<uint32_t, int16_t>, std::vector<std::string>> file;
    if (!Resources::Parse(text.str(), file, error))
        return false;
    // The PDEf list wins when both spellings are present, and PDef serves only as the fallback.
    // With neither, the list is empty and the function succeeds without defining a kind.
    const auto definition = file.find({FourCharCode("PDEf"), 128});
    const auto old = file.find({FourCharCode("PDef"), 128});
    const auto& names = definition != file.end() ? definition->second
                        : old != file.end()      ? old->second
                                                 : std::vector<std::string>{};
    if (names.empty())
        return true;
    PluginDefinition kind;
    kind.name = names.front();
    kind.module = &module;
    const auto parameters = file.find({FourCharCode("Prm#"), 128});
    if (parameters != file.end()) {
        const auto parsed = ParseParameterResources(parameters->second, error);
        if (!parsed)
            return false;
        for (const ParameterResource& parameter : *parsed) {
            FieldSpec field;
            FieldValue value;
            if (!ParseField(parameter, field, value, error))
                return false;
            // Fields and defaults grow together, so the same index in both belongs to one
            // parameter.
            kind.fields.push_back(field);
            kind.defaults.push_back(value);
        }
    }
    host.DefinePlugin(std::move(kind));
    return true;
}

} // namespace simhost
