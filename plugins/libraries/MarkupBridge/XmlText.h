// Text between scripts (length-prefixed strings and C strings in the local
// code page) and the DOM (XMLCh), with the 255-character cut of slot texts.
#pragma once

#include "LibraryCallBlock.h"

#include <xercesc/util/XMLString.hpp>

#include <string>

namespace MarkupBridge {

// A DOM string made from local text, released with the object.
class XmlString {
public:
    explicit XmlString(const std::string& text);
    ~XmlString();
    XmlString(const XmlString&) = delete;
    XmlString& operator=(const XmlString&) = delete;
    const XMLCh* get() const { return text_; }

private:
    XMLCh* text_;
};

// Local text made from a DOM string; empty for null.
std::string LocalText(const XMLCh* text);

// A NUL-terminated text whose 32-bit address a slot carries in value bytes
// 4 to 7; null for address 0.
const char* SlotLongText(const CallSlot& slot);

} // namespace MarkupBridge
