// The library calls of a session: each on a zero-filled call block, with its
// argument slots filled from the session.
#include "simhost/PluginDriver.h"

#include "simhost/SimHost.h"

#include <algorithm>
#include <cstring>

namespace simhost {
namespace {

// Where a slot carries the address of a long text.
constexpr size_t kAddressOffset = 4;

// The type of the value decides how many bytes are written, which is why callers cast first; the
// rest of the slot keeps its zeros.
template <class T> void Store(CallSlot& slot, T value, size_t offset = 0) {
    std::memcpy(slot.value + offset, &value, sizeof value);
}

// Host memory lies below 4 GiB: a slot's 32 bits hold its addresses.
uint32_t HostWord(const void* address) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(address));
}

// A copy of the text, NUL-terminated, in host memory; 0 when memory runs out.
uint32_t HostCString(HostMemory& memory, const std::string& text) {
    auto* copy = static_cast<char*>(memory.AllocateBlock(text.size() + 1));
    if (copy == nullptr)
        return 0;
    std::memcpy(copy, text.c_str(), text.size() + 1);
    return HostWord(copy);
}

} // namespace

// Builds the data that a slot refers to in host memory and returns its address, or 0 when memory
// runs out. Kinds without a case of their own are taken as a list of texts: an array of 32-bit
// addresses, one for each text.
uint32_t PluginDriver::HostData(const SlotValue& value) {
    HostMemory& memory = host_.Memory();
    switch (value.kind) {
    case SlotValue::Kind::CString:
        return HostCString(memory, value.text);
    case SlotValue::Kind::ShaderList:
        return BuildShaderParameterList(memory, value.parameters);
    default: {
        // An empty list still gets room for one entry, which reads as 0 because new blocks are
        // zero-filled.
        auto* addresses = static_cast<uint32_t*>(
            memory.AllocateBlock(std::max<size_t>(value.texts.size(), 1) * sizeof(uint32_t)));
        if (addresses == nullptr)
            return 0;
        for (size_t i = 0; i < value.texts.size(); ++i) {
            addresses[i] = HostCString(memory, value.texts[i]);
            if (addresses[i] == 0)
                return 0;
        }
        return HostWord(addresses);
    }
    }
}

// Fills the slots in order, calls the library and records the outcome. A slot that cannot be
// filled sets the error and returns false before the call, so nothing is recorded. True means that
// the call was made; the library's own result is kept in the record.
bool PluginDriver::CallLibrary(const LibraryCall& call, std::string& error) {
    // The same block serves one call after another, so values left by the previous one must go
    // first.
    std::memset(block_, 0, sizeof *block_);
    for (size_t i = 0; i < call.slots.size(); ++i) {
        const SlotValue& value = call.slots[i];
        CallSlot& slot = block_->slots[i];
        slot.kind = value.slotKind;
        switch (value.kind) {
        case SlotValue::Kind::Short:
            Store(slot, static_cast<int16_t>(value.number));
            break;
        case SlotValue::Kind::Long:
            Store(slot, static_cast<int32_t>(value.number));
            break;
        case SlotValue::Kind::Bool:
            Store(slot, static_cast<uint8_t>(value.number != 0));
            break;
        case SlotValue::Kind::Real:
            Store(slot, value.number);
            break;
        case SlotValue::Kind::Text:
            // A length byte, then the characters without a NUL: "abc" is stored as 3, 'a', 'b',
            // 'c'.
            slot.value[0] = static_cast<uint8_t>(value.text.size());
            std::memcpy(slot.value + 1, value.text.data(), value.text.size());
            break;
        case SlotValue::Kind::Handle: {
            const intptr_t object = host_.Doc().FindByName(value.text);
            if (object == 0) {
                error = "no object named \"" + value.text + "\" for slot " + std::to_string(i) +
                        " of function " + std::to_string(call.function);
                return false;
            }
            // Host handles lie below 4 GiB: the slot's 32 bits hold them.
            Store(slot, static_cast<uint32_t>(object));
            break;
        }
        case SlotValue::Kind::From: {
            // Takes the first 32 bits of a slot as an earlier call left it, since blocks are saved
            // after their call. Calls are numbered from 0 in the order made; at() throws for one
            // that has not been made.
            const CallSlot& from =
                sessionBlocks_.at(static_cast<size_t>(value.fromCall)).slots[value.fromSlot];
            std::memcpy(slot.value, from.value, sizeof(uint32_t));
            break;
        }
        case SlotValue::Kind::CString:
        case SlotValue::Kind::Texts:
        case SlotValue::Kind::ShaderList: {
            const uint32_t address = HostData(value);
            if (address == 0) {
                error = "no host memory for slot " + std::to_string(i);
                return false;
            }
            Store(slot, address);
            break;
        }
        case SlotValue::Kind::Memory: {
            auto* text = static_cast<char*>(host_.Memory().AllocateBlock(value.text.size() + 1));
            if (text == nullptr) {
                error = "no host memory for the text of slot " + std::to_string(i);
                return false;
            }
            std::memcpy(text, value.text.c_str(), value.text.size() + 1);
            // The address goes 4 bytes into the value, unlike that of a CString slot, which goes
            // at its start.
            Store(slot, HostWord(text), kAddressOffset);
            break;
        }
        case SlotValue::Kind::Cell: {
            auto* cell = static_cast<int32_t*>(host_.Memory().AllocateBlock(sizeof(int32_t)));
            if (cell == nullptr) {
                error = "no host memory for the cell of slot " + std::to_string(i);
                return false;
            }
            *cell = static_cast<int32_t>(value.number);
            // The number of blocks saved so far is the index that this call will get once it is
            // recorded. A later FromCell slot finds the cell by that index and this slot's number.
            cells_[{sessionBlocks_.size(), i}] = cell;
            Store(slot, HostWord(cell));
            break;
        }
        case SlotValue::Kind::FromCell: {
            const int32_t* cell = cells_.at(
                {static_cast<size_t>(value.fromCall), static_cast<size_t>(value.fromSlot)});
            // Reads the cell now, not as it was when set up, so a value that the library has since
            // written there is what gets passed on.
            Store(slot, *cell, kAddressOffset);
            break;
        }
        }
    }
    // The library receives the address of the block itself and can write its answers into the
    // slots.
    const int32_t result =
        module_.Call(host_.Callback(), call.function, reinterpret_cast<intptr_t>(block_));
    // Copied only after the call, so that the copies include what the library wrote. The second
    // list is the one that From slots read, and its length numbers the cells.
    calls_.push_back({call.function, result, *block_});
    sessionBlocks_.push_back(*block_);
    return true;
}

} // namespace simhost
