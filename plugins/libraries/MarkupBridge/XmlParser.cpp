/*
 * Sets up a Xerces DOM parser whose entity resolver answers each request with an empty in-memory
 * source.
 */
#include "XmlParser.h"

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/util/XMLResourceIdentifier.hpp>
#include <xercesc/util/XMLUni.hpp>

namespace MarkupBridge {
namespace {

// Entity references that one document may expand in all.
constexpr XMLSize_t kEntityExpansionLimit = 2000;

} // namespace

xercesc::InputSource*
XmlParser::EmptyEntities::resolveEntity(xercesc::XMLResourceIdentifier* entity) {
    static const XMLByte kNothing[] = {0};
    const XMLCh* id = entity->getSystemId();
    // The parser takes ownership of the returned source, but the source does not own its buffer,
    // hence the static array.
    return new xercesc::MemBufInputSource(kNothing, 0,
                                          id != nullptr ? id : xercesc::XMLUni::fgZeroLenString);
}

XmlParser::XmlParser() {
    security_.setEntityExpansionLimit(kEntityExpansionLimit);
    // The parser keeps plain pointers to these members, so they are declared before it and outlive
    // it.
    parser_.setErrorHandler(&errors_);
    parser_.setXMLEntityResolver(&entities_);
    parser_.setLoadExternalDTD(false);
    parser_.setDisableDefaultEntityResolution(true);
    parser_.setSecurityManager(&security_);
}

} // namespace MarkupBridge
