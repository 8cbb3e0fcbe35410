// The reshape steps of a session: the host's reshape tool working on a
// selected parametric object through its plug-in's tool events.
#include "simhost/PluginDriver.h"

#include "simhost/SimHost.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace simhost {
namespace {

constexpr int32_t kStart = 10;
constexpr int32_t kEnd = 11;
constexpr int32_t kDragStart = 12;
constexpr int32_t kDragMove = 13;
constexpr int32_t kDragEnd = 14;
constexpr int32_t kFieldMessage = 18;
constexpr int32_t kTextEntered = 4;
constexpr int32_t kClear = 5;

double Distance(const XYZ& a, const XYZ& b) {
    return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z);
}

// Returns 0 when there are no handles, so callers read id 0 as "none". The strict comparison keeps
// the first handle met when two are equally near.
int32_t NearestHandle(const ToolSession& tool, const XYZ& point) {
    int32_t nearest = 0;
    double best = std::numeric_limits<double>::infinity();
    for (const auto& [id, handle] : tool.handles) {
        const double distance = Distance(handle.point, point);
        if (distance < best) {
            best = distance;
            nearest = id;
        }
    }
    return nearest;
}

// An edit-field message: the kind (32 bits), then in the second word the
// part (clear: its 16 low bits) or the address of the part and the text
// (text entered). Every block is host memory.
struct FieldMessage {
    HostMemory& memory;
    unsigned char* record;
    unsigned char* entry = nullptr;

    // Builds the message in one or two blocks according to the step's kind. If the record cannot
    // be allocated, Address() gives 0.
    FieldMessage(HostMemory& memory, const ReshapeStep& step)
        : memory(memory), record(static_cast<unsigned char*>(memory.AllocateBlock(8))) {
        if (record == nullptr)
            return;
        using Kind = ReshapeStep::Kind;
        // A Type step sends kind 4 and a Clear step kind 5, with step.number as the part. A Field
        // step sends step.number itself as the kind and leaves the second word unwritten.
        const int32_t kind = step.kind == Kind::Type    ? kTextEntered
                             : step.kind == Kind::Clear ? kClear
                                                        : step.number;
        std::memcpy(record, &kind, 4);
        const auto part = static_cast<int16_t>(step.number);
        if (step.kind == Kind::Clear)
            std::memcpy(record + 4, &part, 2);
        if (step.kind != Kind::Type)
            return;
        entry = static_cast<unsigned char*>(memory.AllocateBlock(2 + 256));
        if (entry == nullptr)
            return;
        std::memcpy(entry, &part, 2);
        entry[2] = static_cast<unsigned char>(step.text.size());
        std::memcpy(entry + 3, step.text.data(), step.text.size());
        // The record has room for a 32-bit address only, so the block must lie in the low 4 GB for
        // the plug-in to reach it.
        const auto address = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(entry));
        std::memcpy(record + 4, &address, 4);
    }
    ~FieldMessage() {
        memory.FreeBlock(entry);
        memory.FreeBlock(record);
    }
    // A copy would free the same two blocks a second time.
    FieldMessage(const FieldMessage&) = delete;
    FieldMessage& operator=(const FieldMessage&) = delete;

    intptr_t Address() const { return reinterpret_cast<intptr_t>(record); }
};

} // namespace

// Sets up the tool state before each Send, because the plug-in handles the event against that
// state. Only a Start step naming an unknown object fails.
bool PluginDriver::RunReshapeStep(const ReshapeStep& step, std::string& error) {
    ToolSession& tool = host_.Tool();
    Document& doc = host_.Doc();
    // Asked anew for each event, giving the first selected object, or 0 when nothing is selected.
    const auto selected = [&doc] {
        const std::vector<intptr_t> selection = doc.Selection();
        return selection.empty() ? intptr_t{0} : selection.front();
    };
    using Kind = ReshapeStep::Kind;
    switch (step.kind) {
    case Kind::Start: {
        // The lookup comes before any deselection, so a failed start leaves the selection as it
        // was.
        const intptr_t object = doc.FindByName(step.text);
        if (object == 0) {
            error = "reshape start: the drawing has no object named \"" + step.text + "\"";
            return false;
        }
        for (const intptr_t other : doc.Selection())
            doc.Find(other)->selected = false;
        doc.Find(object)->selected = true;
        Send(kStart, object);
        return true;
    }
    case Kind::Grab:
        tool.activeHandle = NearestHandle(tool, step.point);
        // The click snaps to the handle while the cursor keeps the raw point: with a handle at
        // (10,0,0) grabbed at (11,0,0), the click is (10,0,0) and the cursor (11,0,0).
        tool.clicks = {tool.activeHandle != 0 ? tool.handles[tool.activeHandle].point : step.point};
        tool.cursor = step.point;
        Send(kDragStart, selected());
        return true;
    case Kind::Move:
        tool.cursor = step.point;
        Send(kDragMove, selected());
        return true;
    case Kind::Release:
        tool.cursor = step.point;
        // Keeps the grab point as the first click and adds the release point, so the drag-end
        // event sees exactly two. They are cleared only after Send.
        tool.clicks.resize(1);
        tool.clicks.push_back(step.point);
        Send(kDragEnd, selected());
        tool.clicks.clear();
        tool.activeHandle = 0;
        return true;
    case Kind::Field:
    case Kind::Type:
    case Kind::Clear: {
        // The message lives until the end of this case and its blocks are freed after Send, so its
        // address is valid only during the event.
        const FieldMessage message(host_.Memory(), step);
        Send(kFieldMessage, selected(), message.Address());
        return true;
    }
    case Kind::Event:
        Send(step.number, selected());
        return true;
    case Kind::End:
        Send(kEnd, selected());
        return true;
    }
    return true;
}

} // namespace simhost
