/*
 * Keeps the open documents as heap records that callers reach by token. Open issues a token for an
 * empty record, Adopt fills or refills it, and Close gives up the token and deletes the record.
 * Destroying the state closes what is still open, so it must happen while the XML platform is
 * running.
 */
#include "MarkupState.h"

#include <xercesc/dom/DOMImplementationRegistry.hpp>

#include <new>

namespace MarkupBridge {
namespace {

constexpr TokenRegistry::Kind kDocumentToken = 1;

const XMLCh kLoadSaveFeature[] = {u'L', u'S', u'\0'};

} // namespace

XmlDocumentRecord::XmlDocumentRecord()
    : implementation(xercesc::DOMImplementationRegistry::getDOMImplementation(kLoadSaveFeature)) {}

XmlDocumentRecord::~XmlDocumentRecord() {
    if (document != nullptr)
        document->release();
}

void XmlDocumentRecord::Adopt(xercesc::DOMDocument* newDocument,
                              std::unique_ptr<XmlParser> newParser) {
    // The old document is freed here, so the new one must not be the same object, and element
    // pointers into the old one become invalid.
    if (document != nullptr)
        document->release();
    document = newDocument;
    parser = std::move(newParser);
    root = document != nullptr ? document->getDocumentElement() : nullptr;
    hasDocument = document != nullptr;
}

MarkupState::~MarkupState() {
    CloseAll();
}

uint32_t MarkupState::Open() {
    auto* record = new (std::nothrow) XmlDocumentRecord;
    if (record == nullptr)
        return 0;
    uint32_t id = 0;
    try {
        id = documents_.Issue(kDocumentToken, record);
    } catch (const std::bad_alloc&) {
        id = 0;
    }
    // Without an id nobody could reach the record, so it is deleted here.
    if (id == 0)
        delete record;
    return id;
}

XmlDocumentRecord* MarkupState::Find(uint32_t id) const {
    return documents_.Find<XmlDocumentRecord>(id, kDocumentToken);
}

bool MarkupState::Close(uint32_t id) {
    auto* record = documents_.Release<XmlDocumentRecord>(id, kDocumentToken);
    // An id that is not live gives null, and deleting null does nothing.
    delete record;
    return record != nullptr;
}

void MarkupState::CloseAll() {
    for (const uint32_t id : documents_.Tokens(kDocumentToken))
        Close(id);
}

} // namespace MarkupBridge
