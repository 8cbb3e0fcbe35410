// Element paths: "/root/child/grandchild[2]" selects, from the document
// element, the n-th child element of each name (1-based, n = 1 without [n]).
#pragma once

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>

#include <cstdint>
#include <string>

namespace MarkupBridge {

enum class Creation { No, Yes };

// Finds the element of the path in the document; with creation, appends the
// elements that are missing. Answers 0 with the element, or the path's code:
// -2 no path, no leading "/" or a blank in a segment; -1 another root name,
// an empty segment, an [n] that is no whole number from 1 to 2147483647, or
// an element that cannot be created (one step appends at most 65536); -3 a missing element without
// creation; -23 a document without document element.
int16_t ResolveElementPath(xercesc::DOMDocument& document, const std::string& path,
                           Creation creation, xercesc::DOMElement*& element);

// "/" and the name of each element from the document element down to this
// one, without [n]; cut at 255 characters.
std::string PathOf(const xercesc::DOMElement& element);

} // namespace MarkupBridge
