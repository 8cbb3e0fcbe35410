/*
 * Packs the text items of definition resources into binary records of fixed size.
 * PackDefinitionResource picks the layout by resource type, and the pack functions write through
 * one shared Packer into a buffer already filled with zeros. Strings are stored as a length byte
 * followed by the characters, numbers as two bytes in the machine's byte order. A fault anywhere
 * makes the whole result empty and leaves its message in the caller's error string.
 */
#include "simhost/DefinitionResources.h"

#include "simhost/HostText.h"

#include <charconv>
#include <cstring>

namespace simhost {
namespace {

constexpr uint32_t kDefinition = FourCharCode("PDEf");
constexpr uint32_t kOldDefinition = FourCharCode("PDef");
constexpr uint32_t kParameters = FourCharCode("Prm#");
constexpr uint32_t kChoices = FourCharCode("Chc#");

// The sum of the fields written by PackParameters: 64 + 256 + 2 + 64 + 2.
constexpr size_t kParameterRecordSize = 388;
constexpr size_t kChoiceSize = 512;

// Empty fields are kept, so "a||b" gives three fields and an empty item gives one empty field.
std::vector<std::string> SplitFields(const std::string& item) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t bar = item.find('|'); bar != std::string::npos; bar = item.find('|', start)) {
        fields.push_back(item.substr(start, bar - start));
        start = bar + 1;
    }
    fields.push_back(item.substr(start));
    return fields;
}

// Packs data in place as it goes; the first fault stops it with a message.
class Packer {
public:
    explicit Packer(std::string& error) : error_(error) {}

    // The width includes the length byte, so a field of 64 holds up to 63 characters and one of
    // 256 holds 255, the most a byte can count. The caller must have sized the buffer; bytes after
    // the text keep their zeros.
    void String(std::string& bytes, size_t offset, size_t width, const std::string& text) {
        if (text.size() > width - 1)
            return Fail("\"" + text + "\" is longer than " + std::to_string(width - 1) +
                        " characters");
        bytes[offset] = static_cast<char>(text.size());
        std::memcpy(bytes.data() + offset + 1, text.data(), text.size());
    }

    // Empty text stores 0. Otherwise the whole text must be a number in range, so "12a" and
    // "40000" both fail.
    void Number(std::string& bytes, size_t offset, const std::string& text) {
        int16_t value = 0;
        if (!text.empty()) {
            const auto [end, code] = std::from_chars(text.data(), text.data() + text.size(), value);
            if (code != std::errc() || end != text.data() + text.size())
                return Fail("\"" + text + "\" is not a 16-bit number");
        }
        std::memcpy(bytes.data() + offset, &value, 2);
    }

    // Writes the count at the start of the buffer. The limit is the largest signed 16-bit value,
    // tested here to give a clearer message than Number would.
    void Count(std::string& bytes, size_t count) {
        if (count > 32767)
            return Fail("more than 32767 entries");
        Number(bytes, 0, std::to_string(count));
    }

    // The pack functions may carry on after a fault, so later messages are dropped and the first
    // one is reported.
    void Fail(const std::string& message) {
        if (ok_)
            error_ = message;
        ok_ = false;
    }
    bool ok() const { return ok_; }

private:
    std::string& error_;
    bool ok_ = true;
};

// The item at index, or empty past the end.
const std::string& ItemOrEmpty(const std::vector<std::string>& items, size_t index) {
    // Static, because the function returns a reference that must outlive the call.
    static const std::string empty;
    return index < items.size() ? items[index] : empty;
}

// Two strings of 64 bytes and a number at 128 make 130 bytes; missing items become empty strings
// or 0.
void PackDefinition(Packer& packer, const std::vector<std::string>& items, std::string& bytes) {
    bytes.assign(130, '\0');
    packer.String(bytes, 0, 64, ItemOrEmpty(items, 0));
    packer.String(bytes, 64, 64, ItemOrEmpty(items, 1));
    packer.Number(bytes, 128, ItemOrEmpty(items, 2));
}

// The shorter layout has one string of at most 21 characters and a number at 22.
void PackOldDefinition(Packer& packer, const std::vector<std::string>& items, std::string& bytes) {
    bytes.assign(24, '\0');
    packer.String(bytes, 0, 22, ItemOrEmpty(items, 0));
    packer.Number(bytes, 22, ItemOrEmpty(items, 1));
}

void PackParameters(Packer& packer, const std::vector<std::string>& items, std::string& bytes) {
    bytes.assign(2 + kParameterRecordSize * items.size(), '\0');
    packer.Count(bytes, items.size());
    // A separate string keeps the parser from overwriting a count fault that is already in the
    // caller's message.
    std::string error;
    const auto parameters = ParseParameterResources(items, error);
    if (!parameters)
        return packer.Fail(error);
    for (size_t n = 0; n < parameters->size(); ++n) {
        const ParameterResource& parameter = (*parameters)[n];
        // Records follow the two-byte count, so the second one starts at 2 + 388 = 390.
        const size_t at = 2 + kParameterRecordSize * n;
        packer.String(bytes, at, 64, parameter.name);
        packer.String(bytes, at + 64, 256, parameter.label);
        packer.Number(bytes, at + 320, parameter.type);
        packer.String(bytes, at + 322, 64, parameter.defaultText);
        packer.Number(bytes, at + 386, parameter.choices);
    }
}

void PackChoices(Packer& packer, const std::vector<std::string>& items, std::string& bytes) {
    bytes.assign(2 + kChoiceSize * items.size(), '\0');
    packer.Count(bytes, items.size());
    for (size_t m = 0; m < items.size(); ++m) {
        const std::vector<std::string> fields = SplitFields(items[m]);
        // Packing goes on after this fault, but the recorded failure discards the bytes at the
        // end.
        if (fields.size() > 2)
            packer.Fail("choice " + std::to_string(m + 1) + " has more than two fields");
        const size_t at = 2 + kChoiceSize * m;
        packer.String(bytes, at, 256, ItemOrEmpty(fields, 0));
        packer.String(bytes, at + 256, 256, ItemOrEmpty(fields, 1));
    }
}

} // namespace

// Splits each item into up to five fields, filling missing ones with empty text. Widths and
// numbers are not checked here; that happens when the fields are packed.
std::optional<std::vector<ParameterResource>>
ParseParameterResources(const std::vector<std::string>& items, std::string& error) {
    std::vector<ParameterResource> parameters;
    for (size_t n = 0; n < items.size(); ++n) {
        const std::vector<std::string> fields = SplitFields(items[n]);
        if (fields.size() > 5) {
            error = "parameter " + std::to_string(n + 1) + " has more than five fields";
            return std::nullopt;
        }
        parameters.push_back({ItemOrEmpty(fields, 0), ItemOrEmpty(fields, 1),
                              ItemOrEmpty(fields, 2), ItemOrEmpty(fields, 3),
                              ItemOrEmpty(fields, 4)});
    }
    return parameters;
}

bool IsDefinitionResourceType(uint32_t type) {
    return type == kDefinition || type == kOldDefinition || type == kParameters || type == kChoices;
}

std::optional<std::string>
PackDefinitionResource(uint32_t type, const std::vector<std::string>& items, std::string& error) {
    Packer packer(error);
    std::string bytes;
    if (type == kDefinition)
        PackDefinition(packer, items, bytes);
    else if (type == kOldDefinition)
        PackOldDefinition(packer, items, bytes);
    else if (type == kParameters)
        PackParameters(packer, items, bytes);
    else if (type == kChoices)
        PackChoices(packer, items, bytes);
    else
        packer.Fail("not a definition resource type");
    if (!packer.ok())
        return std::nullopt;
    return bytes;
}

} // namespace simhost
