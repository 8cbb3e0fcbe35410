// Element texts, removal, attributes and CDATA sections.
#include "MarkupFunctions.h"

#include "ElementPath.h"
#include "XmlErrors.h"
#include "XmlText.h"

#include "CallBlockAccess.h"
#include "RecordMemory.h"

#include <xercesc/dom/DOMAttr.hpp>
#include <xercesc/dom/DOMCDATASection.hpp>
#include <xercesc/dom/DOMNode.hpp>
#include <xercesc/dom/DOMText.hpp>

#include <cstring>

namespace MarkupBridge {
namespace {

using xercesc::DOMElement;
using xercesc::DOMNode;

// Looks at direct children only, in document order, and not at deeper descendants.
DOMNode* FirstChildOfType(const DOMElement& element, DOMNode::NodeType type) {
    for (DOMNode* child = element.getFirstChild(); child != nullptr;
         child = child->getNextSibling()) {
        if (child->getNodeType() == type)
            return child;
    }
    return nullptr;
}

// Takes the node out of its parent and frees it. Removing the document
// element leaves the record without one.
void Remove(XmlDocumentRecord& record, DOMNode& node) {
    // The order matters: the DOM refuses to release a node that still has a parent. The root is
    // read again afterwards because the record's pointer may name the node just freed.
    node.getParentNode()->removeChild(&node);
    node.release();
    record.root = record.document->getDocumentElement();
}

} // namespace

int16_t GetElementText(Call& call) {
    DOMElement* element = nullptr;
    if (const int16_t code = PathArgument(call, Creation::No, element))
        return code;
    CallSlot& out = call.block.slots[2];
    // Emptied first, so that an element without children answers kOk with an empty text and not
    // with what the slot held before. A path that fails leaves the slot alone.
    SetSlotText(out, std::string_view());
    if (const DOMNode* first = element->getFirstChild())
        SetSlotText(out, LocalText(first->getNodeValue()));
    return kOk;
}

int16_t SetElementText(Call& call) {
    DOMElement* element = nullptr;
    if (const int16_t code = PathArgument(call, Creation::Yes, element))
        return code;
    const XmlString text(SlotText(call.block.slots[2]));
    // Only the first text node is changed; other children stay. Without one the text goes behind
    // the existing children, so <a><b/></a> becomes <a><b/>text</a>.
    if (DOMNode* existing = FirstChildOfType(*element, DOMNode::TEXT_NODE))
        existing->setNodeValue(text.get());
    else
        element->appendChild(call.record.document->createTextNode(text.get()));
    return kOk;
}

int16_t RemoveElement(Call& call) {
    DOMElement* element = nullptr;
    if (const int16_t code = PathArgument(call, Creation::No, element))
        return code;
    // The whole subtree goes with the element, and later siblings move up: after removing
    // /list/item[2], the former item[3] answers to item[2].
    Remove(call.record, *element);
    return kOk;
}

int16_t GetAttribute(Call& call) {
    DOMElement* element = nullptr;
    if (const int16_t code = PathArgument(call, Creation::No, element))
        return code;
    const XmlString name(SlotText(call.block.slots[2]));
    const xercesc::DOMAttr* attribute = element->getAttributeNode(name.get());
    // A missing attribute has its own code and leaves slot 3 unchanged, which tells it apart from
    // an attribute with an empty value.
    if (attribute == nullptr)
        return kNoAttribute;
    SetSlotText(call.block.slots[3], LocalText(attribute->getValue()));
    return kOk;
}

int16_t SetAttribute(Call& call) {
    DOMElement* element = nullptr;
    // Missing elements of the path are appended before the attribute is handled, so they remain
    // even if setting it then raises, as for an invalid name.
    if (const int16_t code = PathArgument(call, Creation::Yes, element))
        return code;
    const XmlString name(SlotText(call.block.slots[2]));
    const XmlString value(SlotText(call.block.slots[3]));
    if (xercesc::DOMAttr* attribute = element->getAttributeNode(name.get()))
        attribute->setValue(value.get());
    else
        element->setAttribute(name.get(), value.get());
    return kOk;
}

int16_t RemoveAttribute(Call& call) {
    DOMElement* element = nullptr;
    if (const int16_t code = PathArgument(call, Creation::No, element))
        return code;
    const XmlString name(SlotText(call.block.slots[2]));
    xercesc::DOMAttr* attribute = element->getAttributeNode(name.get());
    if (attribute == nullptr)
        return kNoAttribute;
    // removeAttributeNode hands the detached node back, and it is released here so that its memory
    // can be reused before the document is closed.
    element->removeAttributeNode(attribute)->release();
    return kOk;
}

// The section's text goes into a new host handle that the caller owns.
int16_t GetCData(Call& call) {
    DOMElement* element = nullptr;
    if (const int16_t code = PathArgument(call, Creation::No, element))
        return code;
    const DOMNode* section = FirstChildOfType(*element, DOMNode::CDATA_SECTION_NODE);
    if (section == nullptr)
        return kFailed;
    const std::string text = LocalText(section->getNodeValue());
    intptr_t handle = 0;
    // The size includes the closing NUL, so a section of 10 bytes needs a handle of 11. Slot 2 is
    // written only once the handle exists.
    if (!NewHandleWithBytes(text.c_str(), text.size() + 1, handle))
        return kNoDocument;
    SetSlotWord(call.block.slots[2], static_cast<uint32_t>(handle));
    return kOk;
}

int16_t AddCData(Call& call) {
    // The text is checked before the path is resolved, because resolving with creation appends
    // elements; a null text thus leaves the document unchanged.
    const char* text = SlotLongText(call.block.slots[2]);
    if (text == nullptr)
        return kNoText;
    DOMElement* element = nullptr;
    if (const int16_t code = PathArgument(call, Creation::Yes, element))
        return code;
    const XmlString section(text);
    // Each call appends a further section and joins nothing. GetCData and RemoveCData take the
    // first one, so after adding "a" and then "b", "b" is reached only once "a" is removed.
    element->appendChild(call.record.document->createCDATASection(section.get()));
    return kOk;
}

int16_t RemoveCData(Call& call) {
    DOMElement* element = nullptr;
    if (const int16_t code = PathArgument(call, Creation::No, element))
        return code;
    DOMNode* section = FirstChildOfType(*element, DOMNode::CDATA_SECTION_NODE);
    if (section == nullptr)
        return kFailed;
    if (section->getParentNode() == nullptr)
        return kOtherError;
    // Only the first section is removed; a second call takes the next one.
    Remove(call.record, *section);
    return kOk;
}

} // namespace MarkupBridge
