/*
 * Turns attributes into text for the conversion tests. DescribeAttribute chooses the format by the
 * attribute's type and relies on Exact for doubles and Text for strings; DescribeChain applies it
 * along the links. Containers in an error state are written as a marker and their contents are
 * left unread, so a failed copy appears as a difference in the comparison.
 */
#pragma once

// Object-model attribute chains as text, so that a test can compare what a conversion gave back
// with what went in: one line per attribute, its kind and its payload. Colours are written to six
// significant digits, since the kit keeps them as fractions; every other number exactly.

#include "CvNlibObjectAttributes.h"

#include <cstdio>
#include <string>
#include <vector>

namespace sx::test {

// Seventeen significant digits tell any two different doubles apart: 0.1 becomes
// "0.10000000000000001". The longest result, with sign and exponent, is 24 characters and fits the
// buffer.
inline std::string Exact(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// Copies by range and not up to a zero byte, so a stray zero inside the string stays visible to
// the comparison.
inline std::string Text(const CvStdString& text) {
    return text.IsOkay() == 1000 ? std::string(text.begin(), text.end()) : "<error>";
}

// Needs a non-null attribute. The casts trust GetType, so a class must not report the type of
// another one.
inline std::string DescribeAttribute(const CvNlibAttribute* a) {
    switch (a->GetType()) {
    case CvNlibColor::kType: {
        const auto* c = static_cast<const CvNlibColor*>(a);
        char text[80];
        // Multiplying a fraction back to a percentage may alter the last bits; %g rounds that
        // away.
        std::snprintf(text, sizeof text, "colour %g %g %g", c->GetRed(), c->GetGreen(),
                      c->GetBlue());
        return text;
    }
    case CvNlibNameProperty::kType:
        return "name " + Text(static_cast<const CvNlibNameProperty*>(a)->GetName());
    case CvNlibCommentProperty::kType:
        return "comment " + Text(static_cast<const CvNlibCommentProperty*>(a)->GetComment());
    case CvNlibTransformProperty::kType: {
        const auto* t = static_cast<const CvNlibTransformProperty*>(a);
        std::string text = "transform";
        // The nine rotation values row by row, then the three of the position.
        for (unsigned row = 0; row < 3; ++row) {
            for (unsigned column = 0; column < 3; ++column)
                text += " " + Exact(t->GetOrientation(row, column));
        }
        for (unsigned i = 0; i < 3; ++i)
            text += " " + Exact(t->GetPosition(i));
        return text;
    }
    case CvNlibLevel::kType: {
        const CvStdVector<std::uint32_t>& levels = static_cast<const CvNlibLevel*>(a)->GetLevels();
        std::string text = "level";
        // The status is asked before the levels are read. A list in error gives "level <error>",
        // which differs from the bare "level" of an empty one.
        if (levels.IsOkay() != 1000)
            return text + " <error>";
        for (std::uint32_t level : levels)
            text += " " + std::to_string(level);
        return text;
    }
    case CvNlibDoublesProperty::kType: {
        const auto* d = static_cast<const CvNlibDoublesProperty*>(a);
        // The form stands before the colon, so an empty list still shows it, as in "doubles
        // 5001:".
        std::string text = "doubles " + std::to_string(d->GetForm()) + ":";
        if (d->GetDoubles().IsOkay() != 1000)
            return text + " <error>";
        for (double value : d->GetDoubles())
            text += " " + Exact(value);
        return text;
    }
    case CvNlibLabel::kType: {
        const auto* l = static_cast<const CvNlibLabel*>(a);
        return "label " + Text(l->GetLabel()) + " " + std::to_string(l->GetSubscript());
    }
    case CvNlibLineWeight::kType:
        return "line weight " + Exact(static_cast<const CvNlibLineWeight*>(a)->GetLineWeight());
    case CvNlibLineFont::kType:
        return "line font " + std::to_string(static_cast<const CvNlibLineFont*>(a)->GetLineFont());
    case CvNlibBlankedProperty::kType:
        return "blanked";
    case CvNlibIdProperty::kType: {
        // An identifier property may hold no identifier; that gets its own text and is not
        // dereferenced.
        const CvAbstractIdentifier* id = static_cast<const CvNlibIdProperty*>(a)->GetId();
        return "identifier " + (id ? Text(id->GetName()) : std::string("<none>"));
    }
    case CvNlibPlaneDisplaySize::kType:
        return "plane display size " +
               Exact(static_cast<const CvNlibPlaneDisplaySize*>(a)->GetPlaneDisplaySize());
    case CvNlibExplodedProperty::kType:
        return "exploded";
    case CvNlibAnnotationProperty::kType:
        return "annotation";
    default:
        // Kinds without a format of their own are told apart by number only, for example "type
        // 99".
        return "type " + std::to_string(a->GetType());
    }
}

inline std::vector<std::string> DescribeChain(const CvNlibAttribute* chain) {
    std::vector<std::string> lines;
    // Follows the links from the given attribute to the end, so the lines keep the chain's order.
    // A null chain gives an empty list.
    for (const CvNlibAttribute* a = chain; a; a = a->GetNextAttribute())
        lines.push_back(DescribeAttribute(a));
    return lines;
}

} // namespace sx::test
