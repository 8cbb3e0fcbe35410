// The library's state, kept in host memory from -1 to -2: its open documents,
// each named to scripts by a token.
#pragma once

#include "XmlParser.h"

#include "TokenRegistry.h"

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMImplementation.hpp>

#include <cstdint>
#include <memory>

namespace MarkupBridge {

// One open document: what function 0 creates and function 13 closes.
struct XmlDocumentRecord {
    XmlDocumentRecord();
    ~XmlDocumentRecord();
    XmlDocumentRecord(const XmlDocumentRecord&) = delete;
    XmlDocumentRecord& operator=(const XmlDocumentRecord&) = delete;

    // Replaces the document (and the parser that read it, if any); the record
    // owns the document from now on.
    void Adopt(xercesc::DOMDocument* document, std::unique_ptr<XmlParser> parser);

    // Set once a document was created, loaded or parsed.
    bool hasDocument = false;
    xercesc::DOMImplementation* implementation;
    std::unique_ptr<XmlParser> parser;
    xercesc::DOMDocument* document = nullptr;
    xercesc::DOMElement* root = nullptr;
};

class MarkupState {
public:
    ~MarkupState();

    // The id of a new empty record; 0 when none can be made.
    uint32_t Open();
    // The record of a live id, or null.
    XmlDocumentRecord* Find(uint32_t id) const;
    // False for an id that is not live.
    bool Close(uint32_t id);
    void CloseAll();

private:
    TokenRegistry documents_;
};

} // namespace MarkupBridge
