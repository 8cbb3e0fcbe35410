// Writing a document with the DOM's serializer, as UTF-8: pretty-printed
// where the serializer can, its messages kept with the severity in front.
#pragma once

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMErrorHandler.hpp>
#include <xercesc/dom/DOMImplementation.hpp>
#include <xercesc/dom/DOMLSSerializer.hpp>
#include <xercesc/framework/XMLFormatter.hpp>

#include <string>

namespace MarkupBridge {

class DocumentWriter {
public:
    explicit DocumentWriter(xercesc::DOMImplementation& implementation);
    ~DocumentWriter();
    DocumentWriter(const DocumentWriter&) = delete;
    DocumentWriter& operator=(const DocumentWriter&) = delete;

    // Writes the document to a local file; errors raise.
    void WriteFile(xercesc::DOMDocument& document, const XMLCh* path);
    // The document as UTF-8 text; false when nothing was written or the text
    // holds a NUL.
    bool WriteText(xercesc::DOMDocument& document, std::string& text);

private:
    void Write(xercesc::DOMDocument& document, xercesc::XMLFormatTarget& target);

    // Keeps each message and lets the writer go on.
    class Messages : public xercesc::DOMErrorHandler {
    public:
        bool handleError(const xercesc::DOMError& error) override;
        std::string text;
    };

    xercesc::DOMImplementation& implementation_;
    Messages messages_;
    xercesc::DOMLSSerializer* serializer_;
};

} // namespace MarkupBridge
