// The DOM parser of a load or a parse, set up so that reading a document never
// reaches beyond the named file or text: no external DTD is loaded, every
// external entity resolves to nothing, and entity expansion is limited.
#pragma once

#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/sax/HandlerBase.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/XMLEntityResolver.hpp>

namespace MarkupBridge {

class XmlParser {
public:
    XmlParser();
    XmlParser(const XmlParser&) = delete;
    XmlParser& operator=(const XmlParser&) = delete;

    xercesc::XercesDOMParser& Parser() { return parser_; }

private:
    // Every external entity, the external DTD subset included, reads as empty.
    class EmptyEntities : public xercesc::XMLEntityResolver {
    public:
        xercesc::InputSource* resolveEntity(xercesc::XMLResourceIdentifier* entity) override;
    };

    EmptyEntities entities_;
    // Warnings and errors are ignored; fatal errors are raised.
    xercesc::HandlerBase errors_;
    xercesc::SecurityManager security_;
    xercesc::XercesDOMParser parser_;
};

} // namespace MarkupBridge
