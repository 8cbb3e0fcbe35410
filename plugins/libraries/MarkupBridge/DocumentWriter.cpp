/*
 * Serializes a DOM document through one shared path, whether the bytes end up in a local file or
 * in memory. The constructor sets up a serializer that reports to the message collector, and both
 * public writers only choose a target and pass it to Write. Messages add up over the life of the
 * writer, since nothing here clears them.
 */
#include "DocumentWriter.h"

#include "XmlText.h"

#include <xercesc/dom/DOMConfiguration.hpp>
#include <xercesc/dom/DOMError.hpp>
#include <xercesc/dom/DOMLSOutput.hpp>
#include <xercesc/framework/LocalFileFormatTarget.hpp>
#include <xercesc/framework/MemBufFormatTarget.hpp>
#include <xercesc/util/XMLUni.hpp>

#include <cstring>
#include <memory>

namespace MarkupBridge {

using xercesc::DOMError;
using xercesc::XMLUni;

namespace {

// Files and texts carry the encoding that their declaration names, so that
// a text written here parses again as it is.
const XMLCh kTextEncoding[] = {u'U', u'T', u'F', u'-', u'8', u'\0'};

} // namespace

bool DocumentWriter::Messages::handleError(const DOMError& error) {
    switch (error.getSeverity()) {
    case DOMError::DOM_SEVERITY_WARNING:
        text += "\nWarning Message: ";
        break;
    case DOMError::DOM_SEVERITY_ERROR:
        text += "\nError Message: ";
        break;
    default:
        text += "\nFatal Message: ";
        break;
    }
    text += LocalText(error.getMessage());
    // True tells the serializer to continue; false would ask it to stop.
    return true;
}

DocumentWriter::DocumentWriter(xercesc::DOMImplementation& implementation)
    : implementation_(implementation), serializer_(implementation.createLSSerializer()) {
    xercesc::DOMConfiguration* config = serializer_->getDomConfig();
    config->setParameter(XMLUni::fgDOMErrorHandler, &messages_);
    if (config->canSetParameter(XMLUni::fgDOMWRTFormatPrettyPrint, true))
        config->setParameter(XMLUni::fgDOMWRTFormatPrettyPrint, true);
}

DocumentWriter::~DocumentWriter() {
    // The serializer holds a pointer to messages_. Releasing it in the destructor body keeps that
    // pointer valid, because members are destroyed only afterwards.
    serializer_->release();
}

void DocumentWriter::Write(xercesc::DOMDocument& document, xercesc::XMLFormatTarget& target) {
    std::unique_ptr<xercesc::DOMLSOutput, void (*)(xercesc::DOMLSOutput*)> output(
        implementation_.createLSOutput(), [](xercesc::DOMLSOutput* o) { o->release(); });
    // The output only refers to the target, so the target must outlive the write; both callers
    // keep it on their stack.
    output->setByteStream(&target);
    output->setEncoding(kTextEncoding);
    serializer_->write(&document, output.get());
}

void DocumentWriter::WriteFile(xercesc::DOMDocument& document, const XMLCh* path) {
    xercesc::LocalFileFormatTarget target(path);
    Write(document, target);
}

bool DocumentWriter::WriteText(xercesc::DOMDocument& document, std::string& text) {
    xercesc::MemBufFormatTarget target;
    Write(document, target);
    // The raw buffer belongs to the target, so its bytes are copied out before the target goes.
    text.assign(reinterpret_cast<const char*>(target.getRawBuffer()), target.getLen());
    // strlen stops at the first NUL: a text of 5 bytes with a NUL at index 3 gives 3 against 5 and
    // answers false.
    return text.size() == std::strlen(text.c_str()) && !text.empty();
}

} // namespace MarkupBridge
