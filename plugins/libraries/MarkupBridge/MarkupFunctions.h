// The functions of MarkupBridge that work on one open document, by index.
// Each reads its arguments from the call block, may write outputs into
// argument slots, and answers the result code for slot 10.
#pragma once

#include "ElementPath.h"
#include "MarkupState.h"
#include "XmlText.h"

#include "CallBlockAccess.h"

#include "LibraryCallBlock.h"

#include <cstdint>

namespace MarkupBridge {

struct Call {
    XmlDocumentRecord& record;
    LibraryCallBlock& block;
};

// The element of the path in slot 1; 0, or the path's code.
inline int16_t PathArgument(Call& call, Creation creation, xercesc::DOMElement*& element) {
    return ResolveElementPath(*call.record.document, SlotText(call.block.slots[1]), creation,
                              element);
}

// Documents: create, load, write, parse and write to text.
int16_t CreateDocument(Call& call); // 1
int16_t LoadDocument(Call& call);   // 2
int16_t WriteDocument(Call& call);  // 3
int16_t ParseText(Call& call);      // 14
int16_t WriteToText(Call& call);    // 15

// Elements, texts, attributes and CDATA sections.
int16_t GetElementText(Call& call);  // 4
int16_t SetElementText(Call& call);  // 5
int16_t RemoveElement(Call& call);   // 6
int16_t GetAttribute(Call& call);    // 7
int16_t SetAttribute(Call& call);    // 8
int16_t RemoveAttribute(Call& call); // 9
int16_t GetCData(Call& call);        // 10
int16_t AddCData(Call& call);        // 11
int16_t RemoveCData(Call& call);     // 12

// Neighbours and subtree searches.
int16_t GetChildName(Call& call);           // 16
int16_t GetNextSiblingName(Call& call);     // 17
int16_t GetPreviousSiblingName(Call& call); // 18
int16_t FindByName(Call& call);             // 19
int16_t FindByAttribute(Call& call);        // 20

} // namespace MarkupBridge
