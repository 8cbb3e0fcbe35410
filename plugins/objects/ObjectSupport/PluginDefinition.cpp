#include "PluginDefinition.h"

#include "HostCallback.h"
#include "HostRoutines.h"
#include "PString.h"
#include "RecordMemory.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

constexpr int32_t FourChar(const char (&code)[5]) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint8_t>(code[0])) << 24 |
                                static_cast<uint32_t>(static_cast<uint8_t>(code[1])) << 16 |
                                static_cast<uint32_t>(static_cast<uint8_t>(code[2])) << 8 |
                                static_cast<uint32_t>(static_cast<uint8_t>(code[3])));
}

constexpr int16_t kDefinitionId = 128;
constexpr int16_t kParameterListId = 128;
constexpr size_t kNameWidth = 64;
constexpr size_t kOldNameWidth = 22;
constexpr size_t kLabelOffset = 64;
constexpr size_t kChoiceListOffset = 386;
constexpr size_t kStringWidth = 256;

// A resource fetched from the host and given back when it goes out of scope.
// A resource shorter than its layout's fixed part counts as missing.
class FetchedResource {
public:
    FetchedResource(int32_t type, int16_t id, size_t minimumSize)
        : handle_(HostGetResource(gHostCallback, type, id, 1)) {
        if (handle_ != 0 && HandleSize(handle_) < minimumSize) {
            HostReleaseResource(gHostCallback, handle_);
            handle_ = 0;
        }
    }
    ~FetchedResource() {
        if (handle_ != 0)
            HostReleaseResource(gHostCallback, handle_);
    }
    FetchedResource(const FetchedResource&) = delete;
    FetchedResource& operator=(const FetchedResource&) = delete;

    explicit operator bool() const { return handle_ != 0; }
    const std::byte* Bytes() const { return HandleBytes(handle_); }
    size_t Size() const { return HandleSize(handle_); }
    // The handle, no longer given back by this object.
    intptr_t Release() { return std::exchange(handle_, 0); }

private:
    intptr_t handle_;
};

// A length-prefixed string in a field of fixed width: never more characters
// than the field holds, whatever its length byte says.
void CopyField(const std::byte* field, size_t width, unsigned char* out, size_t outSize) {
    const size_t length = std::min<size_t>(static_cast<uint8_t>(field[0]), width - 1);
    CharsToPString(reinterpret_cast<const char*>(field + 1), length, out, outSize);
}

// Entries of a counted list (a 16-bit count, then fixed-size entries): the
// count, limited to the entries the resource really holds.
int16_t ListCount(const FetchedResource& list, size_t entrySize) {
    const int16_t count = LoadAt<int16_t>(list.Bytes());
    const size_t room = (list.Size() - 2) / entrySize;
    return static_cast<int16_t>(std::clamp<size_t>(count < 0 ? 0 : count, 0, room));
}

const std::byte* ListEntry(const FetchedResource& list, size_t entrySize, int16_t n) {
    return list.Bytes() + 2 + entrySize * (n - 1);
}

// Copies the definition's names and value into the caller's buffers through
// copy and gives the definition back.
template <class Copy> bool WithDefinition(Copy copy) {
    intptr_t definition = 0;
    if (!ReadPluginDefinition(definition))
        return false;
    copy(HandleBytes(definition));
    HostReleaseResource(gHostCallback, definition);
    return true;
}

// Runs use on record n of the parameter list; false when the list or the
// record is missing.
template <class Use> bool WithParameter(int16_t n, Use use) {
    const FetchedResource parameters(FourChar("Prm#"), kParameterListId, 2);
    if (!parameters || n < 1 || n > ListCount(parameters, kParameterRecordSize))
        return false;
    return use(ListEntry(parameters, kParameterRecordSize, n));
}

// Runs use on the choice list of parameter n; false when the parameter has
// none or its list is missing. The list is given back before the parameters.
template <class Use> bool WithChoiceList(int16_t n, Use use) {
    return WithParameter(n, [&](const std::byte* record) {
        const int16_t listId = LoadAt<int16_t>(record + kChoiceListOffset);
        if (listId <= 0)
            return false;
        const FetchedResource choices(FourChar("Chc#"), listId, 2);
        return choices && use(choices);
    });
}

} // namespace

bool ReadPluginDefinition(intptr_t& definition) {
    definition = 0;
    FetchedResource current(FourChar("PDEf"), kDefinitionId, kDefinitionSize);
    if (current) {
        definition = current.Release();
        return true;
    }
    const FetchedResource old(FourChar("PDef"), kDefinitionId, kOldDefinitionSize);
    if (!old)
        return false;
    const intptr_t converted = HostAllocateHandle(gHostCallback, kDefinitionSize);
    if (converted == 0)
        return false;
    std::byte* bytes = HandleBytes(converted);
    std::memset(bytes, 0, kDefinitionSize);
    CopyField(old.Bytes(), kOldNameWidth, reinterpret_cast<unsigned char*>(bytes), kNameWidth);
    CopyField(old.Bytes(), kOldNameWidth, reinterpret_cast<unsigned char*>(bytes + kNameWidth),
              kNameWidth);
    std::memcpy(bytes + 2 * kNameWidth, old.Bytes() + kOldNameWidth, 2);
    definition = converted;
    return true;
}

bool GetPluginName(unsigned char* name, int16_t& value) {
    return WithDefinition([&](const std::byte* bytes) {
        CopyField(bytes, kNameWidth, name, kOldNameWidth);
        value = LoadAt<int16_t>(bytes + 2 * kNameWidth);
    });
}

bool GetPluginNames(unsigned char* firstName, unsigned char* secondName, int16_t& value) {
    return WithDefinition([&](const std::byte* bytes) {
        CopyField(bytes, kNameWidth, firstName, kNameWidth);
        CopyField(bytes + kNameWidth, kNameWidth, secondName, kNameWidth);
        value = LoadAt<int16_t>(bytes + 2 * kNameWidth);
    });
}

bool GetParameterLabel(int16_t n, unsigned char* label) {
    return WithParameter(n, [&](const std::byte* record) {
        CopyField(record + kLabelOffset, kStringWidth, label, kStringWidth);
        return true;
    });
}

bool GetParameterChoiceCount(int16_t n, int16_t& count) {
    return WithChoiceList(n, [&](const FetchedResource& choices) {
        count = ListCount(choices, kChoiceSize);
        return true;
    });
}

bool GetParameterChoice(int16_t n, int16_t m, unsigned char* first, unsigned char* second) {
    return WithChoiceList(n, [&](const FetchedResource& choices) {
        if (m < 1 || m > ListCount(choices, kChoiceSize))
            return false;
        const std::byte* choice = ListEntry(choices, kChoiceSize, m);
        CopyField(choice, kStringWidth, first, kStringWidth);
        CopyField(choice + kStringWidth, kStringWidth, second, kStringWidth);
        return true;
    });
}
