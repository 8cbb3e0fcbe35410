// Creating, loading, parsing and writing documents.
#include "MarkupFunctions.h"

#include "DocumentWriter.h"
#include "XmlErrors.h"
#include "XmlText.h"

#include "CallBlockAccess.h"
#include "HostAddress.h"
#include "HostRoutines.h"

#include <xercesc/framework/MemBufInputSource.hpp>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

namespace MarkupBridge {
namespace {

constexpr size_t kMaxPath = 255;
constexpr int16_t kFullPath = -1;
constexpr int16_t kFirstHostFolder = 1;
constexpr int16_t kLastHostFolder = 11;
// Where function 15 gives the length of its text.
constexpr size_t kTextLengthOffset = 8;

const XMLCh kBufferId[] = {u'b', u'u', u'f', u'I', u'D', u'\0'};

// A host folder's path followed by the name, or the name itself as a full
// path; empty for any other folder number.
std::string FilePath(int16_t folder, const std::string& name) {
    std::string path;
    if (folder >= kFirstHostFolder && folder <= kLastHostFolder) {
        SlotString hostFolder{};
        HostGetFolderPath(gHostCallback, folder, HostAddress(hostFolder));
        // Byte 0 of the host string is its length and the characters start at byte 1, so the copy
        // relies on that count and not on a closing NUL.
        path.assign(reinterpret_cast<const char*>(hostFolder.data() + 1), hostFolder[0]);
        path += name;
    } else if (folder == kFullPath) {
        path = name;
    }
    std::replace(path.begin(), path.end(), '\\', '/');
    // The cut comes after folder and name are joined, so a long path loses the end of its name and
    // no error is reported.
    return path.substr(0, kMaxPath);
}

std::string SlotFilePath(const LibraryCallBlock& block) {
    return FilePath(SlotShort(block.slots[1]), SlotText(block.slots[2]));
}

// Takes the parser's document into the record; -20 when it made none.
template <class Source>
int16_t ParseInto(XmlDocumentRecord& record, const Source& source, bool needsRoot) {
    std::unique_ptr<XmlParser> parser(new (std::nothrow) XmlParser);
    if (parser == nullptr)
        return kFailed;
    parser->Parser().parse(source);
    // Adopting takes the document away from the parser, which would otherwise free it on its own
    // destruction. Both then move into the record together.
    xercesc::DOMDocument* document = parser->Parser().adoptDocument();
    if (document == nullptr)
        return kNoDocument;
    record.Adopt(document, std::move(parser));
    // The record has already taken the document here, so a load that answers kOtherError for a
    // missing root has still replaced the earlier document.
    return needsRoot && record.root == nullptr ? kOtherError : kOk;
}

} // namespace

int16_t CreateDocument(Call& call) {
    if (call.record.implementation == nullptr)
        return kFailed;
    const XmlString name(SlotText(call.block.slots[1]));
    xercesc::DOMDocument* document =
        call.record.implementation->createDocument(nullptr, name.get(), nullptr);
    if (document == nullptr)
        return kFailed;
    // No parser read this document, so null also drops the parser of an earlier load.
    call.record.Adopt(document, nullptr);
    return call.record.root == nullptr ? kOtherError : kOk;
}

int16_t LoadDocument(Call& call) {
    return ParseInto(call.record, SlotFilePath(call.block).c_str(), true);
}

int16_t ParseText(Call& call) {
    const char* text = SlotLongText(call.block.slots[1]);
    if (text == nullptr)
        return kNoText;
    // The source borrows the caller's bytes (the false argument) and copies none. That is enough
    // because parsing ends before this function returns. The length comes from strlen, so the text
    // stops at its first NUL.
    const xercesc::MemBufInputSource source(reinterpret_cast<const XMLByte*>(text),
                                            std::strlen(text), kBufferId, false);
    return ParseInto(call.record, source, false);
}

int16_t WriteDocument(Call& call) {
    const std::string path = SlotFilePath(call.block);
    // A record without a document answers kOk and no file is touched; the dispatch table lets such
    // a record through to this function.
    if (call.record.implementation == nullptr || call.record.document == nullptr)
        return kOk;
    XMLCh* target = xercesc::XMLString::transcode(path.c_str());
    if (target == nullptr)
        return kNoText;
    // The transcoded path belongs to the XML library's memory and must go back through its
    // release. The deleter does this even when WriteFile throws.
    std::unique_ptr<XMLCh, void (*)(XMLCh*)> owned(
        target, [](XMLCh* p) { xercesc::XMLString::release(&p); });
    DocumentWriter(*call.record.implementation).WriteFile(*call.record.document, target);
    return kOk;
}

// The text goes to new host memory that the caller owns; its address goes
// into the caller's cell and its length (at most 65535) into the slot.
int16_t WriteToText(Call& call) {
    // Slot 1 serves both ways: on entry it holds the address of the caller's cell, on return the
    // text length at its own offset. The cell is therefore read before the slot is written.
    CallSlot& slot = call.block.slots[1];
    const uint32_t cell = SlotWord(slot);
    if (cell == 0)
        return kUnknownDocument;
    if (call.record.implementation == nullptr)
        return kNoText;
    std::string text;
    if (!DocumentWriter(*call.record.implementation).WriteText(*call.record.document, text))
        return kNoText;
    auto* copy = reinterpret_cast<char*>(HostAllocateBlock(gHostCallback, text.size() + 1));
    if (copy == nullptr)
        return kNoText;
    std::memcpy(copy, text.c_str(), text.size() + 1);
    // The cell is four bytes wide, so the address is narrowed to 32 bits before it is stored.
    const auto address = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(copy));
    std::memcpy(reinterpret_cast<void*>(uintptr_t{cell}), &address, sizeof address);
    // The length is unsigned in a signed 16-bit slot: 40000 bytes are stored as -25536, and 70000
    // bytes are capped to 65535 and stored as -1. The block itself still holds the whole text and
    // its NUL.
    const auto length = static_cast<uint16_t>(std::min<size_t>(text.size(), UINT16_MAX));
    SetSlotShort(slot, static_cast<int16_t>(length), kTextLengthOffset);
    return kOk;
}

} // namespace MarkupBridge
