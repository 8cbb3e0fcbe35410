// The library's result codes, and the codes that DOM and XML errors map to.
#pragma once

#include <xercesc/dom/DOMException.hpp>
#include <xercesc/util/XMLException.hpp>

#include <cstdint>

namespace MarkupBridge {

enum ResultCode : int16_t {
    kOk = 0,
    kFailed = -1,           // no such element or node, or no writer
    kBadPath = -2,          // no path, no leading "/", or a blank in a segment
    kMissing = -3,          // an element of the path is missing
    kNoAttribute = -4,      // the element has no attribute of that name
    kNoDocument = -20,      // parsing produced no document; no memory for a result
    kUnknownDocument = -21, // the id is no open document, or it holds no document
    kNoText = -22,          // a text argument is missing, or writing to text failed
    kOtherError = -23,      // no document element, or an error of another kind
    kNoRelative = -24,      // no children, or no sibling in the asked direction
};

// -29 - c for DOM exception codes 1 to 30, else -1.
int16_t DomErrorCode(int code);
// -1000 - c for XML exception codes below 1000, else -1.
int16_t XmlErrorCode(int code);

// Runs the operation and answers its code; DOM and XML errors become their
// codes and any other failure becomes kOtherError, so nothing escapes.
template <class Operation> int16_t Guarded(Operation&& operation) {
    try {
        return operation();
    } catch (const xercesc::DOMException& error) {
        return DomErrorCode(error.code);
    } catch (const xercesc::XMLException& error) {
        return XmlErrorCode(error.getCode());
    } catch (...) {
        return kOtherError;
    }
}

} // namespace MarkupBridge
