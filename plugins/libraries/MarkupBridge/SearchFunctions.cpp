// Names of children and siblings, and searches of a subtree by element name
// and by attribute.
#include "MarkupFunctions.h"

#include "ElementPath.h"
#include "XmlErrors.h"
#include "XmlText.h"

#include "CallBlockAccess.h"

#include <xercesc/dom/DOMAttr.hpp>
#include <xercesc/dom/DOMNode.hpp>

namespace MarkupBridge {
namespace {

using xercesc::DOMElement;
using xercesc::DOMNode;

bool IsElement(const DOMNode* node) {
    return node != nullptr && node->getNodeType() == DOMNode::ELEMENT_NODE;
}

// The nearest element among the siblings in one direction; its name goes to
// slot 2.
int16_t SiblingName(Call& call, DOMNode* (DOMNode::*step)() const) {
    // Relies on PathArgument to set element whenever it returns 0; any other code goes straight
    // back to the caller, before a slot is written.
    DOMElement* element = nullptr;
    if (const int16_t code = PathArgument(call, Creation::No, element))
        return code;
    DOMNode* sibling = (element->*step)();
    // Text, comments and other nodes between elements count as siblings in the DOM, so the walk
    // steps past them until an element or the end is reached.
    while (sibling != nullptr && !IsElement(sibling))
        sibling = (sibling->*step)();
    if (sibling == nullptr)
        return kNoRelative;
    SetSlotText(call.block.slots[2], LocalText(sibling->getNodeName()));
    return kOk;
}

// The first element of the subtree, the start included, in document order,
// that passes the test; null when none does.
template <class Test> DOMElement* FirstInSubtree(DOMElement& start, const Test& test) {
    // Walks without recursion, so deep documents cost no stack. From a node it goes down to the
    // first child, otherwise across to the next sibling, otherwise up until an ancestor has one.
    DOMNode* node = &start;
    while (node != nullptr) {
        if (IsElement(node) && test(static_cast<DOMElement&>(*node)))
            return static_cast<DOMElement*>(node);
        if (DOMNode* child = node->getFirstChild()) {
            node = child;
            continue;
        }
        // The climb halts at the start, which keeps the start's own siblings out of the search.
        // With start a holding b and d, and b holding c, the walk leaves c, climbs to b, then
        // moves to d; after d it climbs to a and ends.
        while (node != &start && node->getNextSibling() == nullptr)
            node = node->getParentNode();
        node = node == &start ? nullptr : node->getNextSibling();
    }
    return nullptr;
}

} // namespace

int16_t GetChildName(Call& call) {
    DOMElement* element = nullptr;
    if (const int16_t code = PathArgument(call, Creation::No, element))
        return code;
    if (!element->hasChildNodes())
        return kNoRelative;
    for (DOMNode* child = element->getFirstChild(); child != nullptr;
         child = child->getNextSibling()) {
        // The loop runs on after a match, so each element child overwrites slot 2 and the last
        // one's name remains. When the children are all text or comments, slot 2 stays untouched
        // and the result is still kOk.
        if (IsElement(child))
            SetSlotText(call.block.slots[2], LocalText(child->getNodeName()));
    }
    return kOk;
}

int16_t GetNextSiblingName(Call& call) {
    return SiblingName(call, &DOMNode::getNextSibling);
}

int16_t GetPreviousSiblingName(Call& call) {
    return SiblingName(call, &DOMNode::getPreviousSibling);
}

int16_t FindByName(Call& call) {
    DOMElement* element = nullptr;
    if (const int16_t code = PathArgument(call, Creation::No, element))
        return code;
    const XmlString name(SlotText(call.block.slots[2]));
    const DOMElement* match = FirstInSubtree(*element, [&](const DOMElement& candidate) {
        // Compares the whole node name, a namespace prefix included, and is case-sensitive.
        return xercesc::XMLString::equals(candidate.getNodeName(), name.get());
    });
    if (match == nullptr)
        return kMissing;
    SetSlotText(call.block.slots[3], PathOf(*match));
    return kOk;
}

int16_t FindByAttribute(Call& call) {
    DOMElement* element = nullptr;
    if (const int16_t code = PathArgument(call, Creation::No, element))
        return code;
    const XmlString name(SlotText(call.block.slots[2]));
    const DOMElement* match = FirstInSubtree(*element, [&](const DOMElement& candidate) {
        // Asks for the attribute node because getAttribute gives an empty string both for a
        // missing attribute and for one with an empty value.
        return candidate.getAttributeNode(name.get()) != nullptr;
    });
    // A search without a match also answers kOk and leaves slots 3 and 4 as they were, whereas
    // FindByName answers kMissing.
    if (match != nullptr) {
        SetSlotText(call.block.slots[3], PathOf(*match));
        SetSlotText(call.block.slots[4], LocalText(match->getAttribute(name.get())));
    }
    return kOk;
}

} // namespace MarkupBridge
