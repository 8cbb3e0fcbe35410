// Host code 3471: the layout of a text for plug-ins that draw it themselves,
// its line starts, the advance of each character, its box and its direction.
#include "RoutineSupport.h"
#include "TextLayout.h"

#include "HostObjectTypes.h"

#include "simhost/RoutineTables.h"
#include "simhost/SimHost.h"

#include <cstring>
#include <vector>

namespace simhost {
namespace {

// Answers a request for the layout of one text. The text's handle is read from the request block,
// line starts and advances are worked out and copied into host memory, and the reply block
// receives their 32-bit addresses with the text's box, line count and direction. The text's own
// record keeps both addresses, so the next successful lookup of the same text frees the arrays
// handed out before; a plug-in must not use them after asking again. A refused request returns
// false before a byte of the reply is written.
constexpr int32_t kTextLayoutCode = 3471;
constexpr size_t kBlockSize = 48;
constexpr size_t kLineStartsOffset = 0;
constexpr size_t kRectOffset = 4;
constexpr size_t kTextOffset = 36;
constexpr size_t kLineCountOffset = 40;
constexpr size_t kAdvancesOffset = 42;
constexpr size_t kRightToLeftOffset = 46;

// Copies bytes because the reply is packed: the advances' address sits at offset 42, which is no
// multiple of four.
template <class T> void WriteAt(unsigned char* block, size_t offset, const T& value) {
    std::memcpy(block + offset, &value, sizeof value);
}

// A copy of the values in host memory below 4 GiB, or null.
template <class T> T* HostArray(const std::vector<T>& values) {
    // No values also give null, so the caller must tell an empty list from a failed allocation.
    if (values.empty())
        return nullptr;
    void* block = Doc().Memory().AllocateBlock(values.size() * sizeof(T));
    if (block != nullptr)
        std::memcpy(block, values.data(), values.size() * sizeof(T));
    return static_cast<T*>(block);
}

uint32_t Address32(const void* block) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(block));
}

bool AnswerTextLayout(intptr_t request, intptr_t reply) {
    if (request == 0 || reply == 0)
        return false;
    uint32_t text = 0;
    std::memcpy(&text, reinterpret_cast<const unsigned char*>(request) + kTextOffset, sizeof text);
    HostObject* object = Doc().TypeOf(text) == kTextObject ? Doc().Find(text) : nullptr;
    if (object == nullptr)
        return false;
    TextData& data = object->shape.text;
    // Line starts are 16 bits wide: in a text of 32767 characters a break at index 32766 still
    // gives a start that fits, 32767.
    if (data.characters.size() > static_cast<size_t>(INT16_MAX))
        return false;
    // A line starts just after each break: "ab\rcd" gives 0 and 3. A return followed by a line
    // feed counts as two breaks.
    std::vector<int16_t> starts{0};
    for (size_t i = 0; i < data.characters.size(); ++i) {
        if (IsLineBreak(data.characters[i]))
            starts.push_back(static_cast<int16_t>(i + 1));
    }
    const std::vector<double> advances = CharacterAdvances(data, Host().Prefs());
    // The arrays of the previous answer for this text are the host's to free.
    Doc().Memory().FreeBlock(reinterpret_cast<void*>(data.layoutStarts));
    Doc().Memory().FreeBlock(reinterpret_cast<void*>(data.layoutAdvances));
    const int16_t* startArray = HostArray(starts);
    const double* advanceArray = HostArray(advances);
    // Stored before the check for failure, so the record never keeps a freed address and a block
    // that was allocated is freed by the next answer.
    data.layoutStarts = reinterpret_cast<intptr_t>(startArray);
    data.layoutAdvances = reinterpret_cast<intptr_t>(advanceArray);
    // An empty text has no advances, so null is right for it; the starts hold at least the 0 and
    // are null only on failure.
    if (startArray == nullptr || (!advances.empty() && advanceArray == nullptr))
        return false;
    auto* out = reinterpret_cast<unsigned char*>(reply);
    std::memset(out, 0, kBlockSize);
    WriteAt(out, kLineStartsOffset, Address32(startArray));
    WriteAt(out, kRectOffset, object->bounds);
    WriteAt(out, kTextOffset, text);
    WriteAt(out, kLineCountOffset, static_cast<int16_t>(starts.size()));
    WriteAt(out, kAdvancesOffset, Address32(advanceArray));
    WriteAt(out, kRightToLeftOffset, static_cast<uint8_t>(data.rightToLeft ? 1 : 0));
    return true;
}

} // namespace

void RegisterTextLayoutService(SimHost& host) {
    host.Services().Register(kTextLayoutCode, &AnswerTextLayout);
}

} // namespace simhost
