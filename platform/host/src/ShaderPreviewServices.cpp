/*
 * Lays shader parameters out in host memory as a counted list of fixed-size records, turns such a
 * list back into text, and registers three preview services. BuildShaderParameterList and
 * DescribeShaderParameters use the same offsets and both pick a value's form through FormOfKind,
 * so a change to the layout must reach both. The services share the context held by the host's
 * preview: one copies it out and another replaces it. Handled requests leave an entry in the
 * host's log.
 */
#include "simhost/ShaderPreview.h"

#include "simhost/SimHost.h"

#include <cstring>
#include <sstream>

namespace simhost {
namespace {

using namespace ShaderParameters;

// Copies bytes because a field at a record offset need not be aligned for T.
template <class T> T Read(const uint8_t* bytes) {
    T value{};
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

template <class T> void Write(uint8_t* bytes, T value) {
    std::memcpy(bytes, &value, sizeof value);
}

// Widens through the unsigned pointer type, so an address with its top bit set, such as
// 0x80000000, is not sign-extended.
const uint8_t* At(uint32_t address) {
    return reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(address));
}

std::string ValueText(const uint8_t* value, int32_t kind) {
    std::ostringstream text;
    switch (FormOfKind(kind)) {
    case ValueForm::kColour:
        text << Read<uint16_t>(value) << ',' << Read<uint16_t>(value + 2) << ','
             << Read<uint16_t>(value + 4);
        break;
    case ValueForm::kFloat:
        // The stream's default precision applies to floats and doubles alike: six significant
        // digits, so 0.1234567 shows as 0.123457.
        text << Read<float>(value);
        break;
    case ValueForm::kInteger:
        text << Read<int32_t>(value);
        break;
    case ValueForm::kByte:
        text << int{value[0]};
        // Converted to int so that a byte of 65 prints as "65" and not as the letter "A".
        break;
    case ValueForm::kDouble:
        text << Read<double>(value);
        break;
    case ValueForm::kNone:
        break;
    }
    return text.str();
}

// Stores the value in the form its kind calls for. Integer forms drop the fraction, so 2.9 becomes
// 2, and the number must lie within the range of the target type.
void WriteValue(uint8_t* value, const ShaderParameterFields& parameter) {
    // Missing components count as zero: a colour given only 65535 is stored as 65535, 0, 0.
    auto component = [&parameter](size_t i) {
        return i < parameter.value.size() ? parameter.value[i] : 0.0;
    };
    switch (FormOfKind(parameter.kind)) {
    case ValueForm::kColour:
        for (size_t i = 0; i < 3; ++i)
            Write(value + 2 * i, static_cast<uint16_t>(component(i)));
        break;
    case ValueForm::kFloat:
        Write(value, static_cast<float>(component(0)));
        break;
    case ValueForm::kInteger:
        Write(value, static_cast<int32_t>(component(0)));
        break;
    case ValueForm::kByte:
        value[0] = static_cast<uint8_t>(component(0));
        break;
    case ValueForm::kDouble:
        Write(value, component(0));
        break;
    case ValueForm::kNone:
        break;
    }
}

// Cuts the text to leave room for a terminator but does not write one, so the field must already
// be zero-filled.
void CopyText(uint8_t* field, const std::string& text) {
    std::memcpy(field, text.data(), std::min(text.size(), kTextField - 1));
}

// Gives for example "radio 2 live 1 second 0"; a nonzero byte counts as set.
std::string ContextText(const ShaderPreviewContext& context) {
    std::ostringstream text;
    text << "radio " << (context[kSecondRadio] != 0 ? 2 : 1) << " live "
         << int{context[kLivePreview] != 0} << " second " << int{context[kSecondCheck] != 0};
    return text.str();
}

} // namespace

// Returns the list's address, or 0 when memory runs out. On success two blocks remain allocated,
// the list and the records it points to, and both are left to the caller. The count is stored in
// 16 bits, so at most 32767 parameters fit.
uint32_t BuildShaderParameterList(HostMemory& memory,
                                  const std::vector<ShaderParameterFields>& parameters) {
    auto* list = static_cast<uint8_t*>(memory.AllocateBlock(kListSize));
    // Room for at least one record is requested, so an empty list still gets a records block and
    // null means failure.
    auto* records = static_cast<uint8_t*>(
        memory.AllocateBlock(std::max<size_t>(parameters.size(), 1) * kRecordSize));
    // When just one allocation succeeded, its block is released here and not left behind.
    if (list == nullptr || records == nullptr) {
        memory.FreeBlock(list);
        memory.FreeBlock(records);
        return 0;
    }
    for (size_t i = 0; i < parameters.size(); ++i) {
        uint8_t* record = records + i * kRecordSize;
        CopyText(record + kNameOffset, parameters[i].name);
        CopyText(record + kHelpOffset, parameters[i].help);
        Write(record + kKindOffset, parameters[i].kind);
        WriteValue(record + kValueOffset, parameters[i]);
    }
    // Host memory lies below 4 GiB: 32 bits hold its addresses.
    Write(list + kListCountOffset, static_cast<int16_t>(parameters.size()));
    Write(list + kListRecordsOffset, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(records)));
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(list));
}

// Writes names separated by spaces, each with its value if it has one, as in "Size=1.5 Count=3". A
// zero list gives an empty string.
std::string DescribeShaderParameters(intptr_t list) {
    if (list == 0)
        return {};
    const auto* bytes = reinterpret_cast<const uint8_t*>(list);
    const auto count = Read<int16_t>(bytes + kListCountOffset);
    const auto records = Read<uint32_t>(bytes + kListRecordsOffset);
    std::string text;
    // A zero records address, or a count of zero or less, ends the loop before a record is read.
    for (int16_t i = 0; records != 0 && i < count; ++i) {
        const uint8_t* record = At(records) + size_t(i) * kRecordSize;
        const auto* name = reinterpret_cast<const char*>(record + kNameOffset);
        const int32_t kind = Read<int32_t>(record + kKindOffset);
        if (!text.empty())
            text += ' ';
        // The length is bounded by the field, so a name that fills it without a terminator does
        // not run into the next field.
        text.append(name, strnlen(name, kTextField));
        if (FormOfKind(kind) != ValueForm::kNone)
            text += '=' + ValueText(record + kValueOffset, kind);
    }
    return text;
}

// The services keep a reference to the host, so the host must outlive their registration.
void RegisterShaderPreviewServices(SimHost& host) {
    HostServices& services = host.Services();
    services.Register(kRenderPreviewCode, [&host](intptr_t in, intptr_t) {
        // The request is logged even for a zero list, which then returns false.
        host.Log().Add(LogKind::Service, "3501 " + DescribeShaderParameters(in));
        return in != 0;
    });
    services.Register(kFillContextCode, [&host](intptr_t, intptr_t out) {
        if (out == 0)
            return false;
        std::memcpy(reinterpret_cast<void*>(out), host.Preview().context.data(), kContextSize);
        host.Log().Add(LogKind::Service, "3502");
        return true;
    });
    services.Register(kTakeContextCode, [&host](intptr_t in, intptr_t) {
        if (in == 0)
            return false;
        ShaderPreviewContext& context = host.Preview().context;
        std::memcpy(context.data(), reinterpret_cast<const void*>(in), kContextSize);
        // The last byte is set to zero after the copy, whatever the caller sent in it.
        context.back() = 0;
        host.Log().Add(LogKind::Service, "3503 " + ContextText(context));
        return true;
    });
}

} // namespace simhost
