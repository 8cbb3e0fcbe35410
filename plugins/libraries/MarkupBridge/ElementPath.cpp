#include "ElementPath.h"

#include "XmlErrors.h"
#include "XmlText.h"

#include <xercesc/dom/DOMNode.hpp>

#include <charconv>
#include <string_view>
#include <vector>

namespace MarkupBridge {
namespace {

using xercesc::DOMElement;
using xercesc::DOMNode;

constexpr size_t kMaxPath = 255;
// The most elements that one step of a path may append: a larger [n] would
// only exhaust memory.
constexpr int32_t kMaxAppended = 65536;

struct Step {
    std::string name;
    int32_t n = 1;
};

std::vector<std::string_view> Segments(std::string_view path) {
    std::vector<std::string_view> segments;
    size_t start = 1;
    while (true) {
        const size_t end = path.find('/', start);
        segments.push_back(path.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos)
            return segments;
        start = end + 1;
    }
}

// A segment as a step; false for an empty name or an [n] that is not a whole
// number of at least 1 that fits 32 bits.
bool ParseStep(std::string_view segment, Step& step) {
    const size_t open = segment.find('[');
    step.name = std::string(segment.substr(0, open));
    step.n = 1;
    if (step.name.empty())
        return false;
    if (open == std::string_view::npos)
        return true;
    if (segment.back() != ']')
        return false;
    const std::string_view digits = segment.substr(open + 1, segment.size() - open - 2);
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), step.n);
    return error == std::errc() && end == digits.data() + digits.size() && step.n >= 1;
}

bool NameIs(const DOMNode& node, const XmlString& name) {
    return node.getNodeType() == DOMNode::ELEMENT_NODE &&
           xercesc::XMLString::equals(node.getNodeName(), name.get());
}

// The n-th child element of that name, or null when there are fewer; count
// receives how many there are up to n.
DOMElement* NthChild(DOMElement& parent, const XmlString& name, int32_t n, int32_t& count) {
    count = 0;
    for (DOMNode* child = parent.getFirstChild(); child != nullptr;
         child = child->getNextSibling()) {
        if (NameIs(*child, name) && ++count == n)
            return static_cast<DOMElement*>(child);
    }
    return nullptr;
}

// Appends the missing elements of that name; the last one, or null when one
// cannot be created.
DOMElement* AppendChildren(xercesc::DOMDocument& document, DOMElement& parent,
                           const XmlString& name, int32_t missing) {
    DOMElement* last = nullptr;
    if (missing > kMaxAppended)
        return nullptr;
    try {
        for (int32_t i = 0; i < missing; ++i)
            last = static_cast<DOMElement*>(parent.appendChild(document.createElement(name.get())));
    } catch (const xercesc::DOMException&) {
        return nullptr;
    }
    return last;
}

} // namespace

int16_t ResolveElementPath(xercesc::DOMDocument& document, const std::string& path,
                           Creation creation, DOMElement*& element) {
    element = nullptr;
    if (path.empty() || path.front() != '/' || path.find(' ') != std::string::npos)
        return kBadPath;
    const std::vector<std::string_view> segments = Segments(path);
    std::vector<Step> steps(segments.size());
    for (size_t i = 0; i < segments.size(); ++i) {
        if (!ParseStep(segments[i], steps[i]))
            return kFailed;
    }
    DOMElement* root = document.getDocumentElement();
    if (root == nullptr)
        return kOtherError;
    // The first segment names the document element itself, without [n].
    if (segments.front() != LocalText(root->getTagName()))
        return kFailed;
    DOMElement* current = root;
    for (size_t i = 1; i < steps.size(); ++i) {
        const XmlString name(steps[i].name);
        int32_t count = 0;
        DOMElement* next = NthChild(*current, name, steps[i].n, count);
        if (next == nullptr) {
            if (creation == Creation::No)
                return kMissing;
            next = AppendChildren(document, *current, name, steps[i].n - count);
            if (next == nullptr)
                return kFailed;
        }
        current = next;
    }
    element = current;
    return kOk;
}

std::string PathOf(const DOMElement& element) {
    std::string path;
    for (const DOMNode* node = &element;
         node != nullptr && node->getNodeType() == DOMNode::ELEMENT_NODE;
         node = node->getParentNode())
        path = '/' + LocalText(node->getNodeName()) + path;
    return path.substr(0, kMaxPath);
}

} // namespace MarkupBridge
