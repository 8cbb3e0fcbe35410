/*
 * Converts text between the local code page and XMLCh through Xerces, whose transcoded buffers
 * must go back through XMLString::release.
 */
#include "XmlText.h"

#include "CallBlockAccess.h"

namespace MarkupBridge {

using xercesc::XMLString;

XmlString::XmlString(const std::string& text) : text_(XMLString::transcode(text.c_str())) {}

XmlString::~XmlString() {
    XMLString::release(&text_);
}

std::string LocalText(const XMLCh* text) {
    if (text == nullptr)
        return {};
    char* local = XMLString::transcode(text);
    // The text is copied into the string first, since the buffer is released before the return.
    std::string out = local == nullptr ? std::string() : std::string(local);
    XMLString::release(&local);
    return out;
}

const char* SlotLongText(const CallSlot& slot) {
    return reinterpret_cast<const char*>(uintptr_t{SlotAddress(slot)});
}

} // namespace MarkupBridge
