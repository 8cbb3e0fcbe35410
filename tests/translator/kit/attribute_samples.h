/*
 * Builds the table that drives the round-trip tests: a fresh set of attributes on each call,
 * paired with the kit identifier and class they must convert to. The rows own their attributes, so
 * a test may convert them in place or release them into a chain. The payloads are picked so that a
 * loss of sign, range or precision changes the text they are compared by.
 */
#pragma once

// One object-model attribute of every kind, each with a payload of its own, for the tables of the
// attribute tests.

#include "CvGTIgesIdentifier.h"
#include "CvNlibObjectAttributes.h"

#include "IwTypes.h"

#include <memory>
#include <vector>

namespace sx::test {

// One row of the mapping between object-model attributes and kit attributes.
struct AttributeSample {
    std::unique_ptr<CvNlibAttribute> attribute;
    unsigned long kitId;
    // Does not identify the kind on its own: name and comment share 12951, line weight and plane
    // display size share 12952, and several kinds use the kit's long attribute.
    IwType kitType;
};

inline std::vector<AttributeSample> EveryAttributeKind() {
    std::vector<AttributeSample> samples;
    // Takes ownership of the attribute passed in.
    auto add = [&](CvNlibAttribute* attribute, unsigned long kitId, IwType kitType) {
        samples.push_back({std::unique_ptr<CvNlibAttribute>(attribute), kitId, kitType});
    };
    add(new CvNlibColor(50, 25, 100), 100, IW_VECTOR3D_ATTRIBUTE_TYPE);
    auto* name = new CvNlibNameProperty;
    name->SetName("Bracket");
    add(name, 9501, 12951);
    auto* comment = new CvNlibCommentProperty;
    comment->SetComment("made by hand");
    add(comment, 9502, 12951);
    // A quarter turn about z. The matrix is not symmetric, so swapped rows and columns would show
    // up in the comparison.
    const double rotation[3][3] = {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}};
    const double position[3] = {1.5, -2.25, 3.125};
    add(new CvNlibTransformProperty(rotation, position), 9505, 12955);
    auto* level = new CvNlibLevel;
    level->AddLevel(4);
    // Above 2147483647, so it comes back intact only if no step squeezes it into a signed 32-bit
    // number.
    level->AddLevel(4000000000u);
    add(level, 9503, 12953);
    auto* doubles = new CvNlibDoublesProperty;
    CvStdVector<double> values;
    // Has no exact binary form, so a detour through fewer digits or a float would change it.
    values.push_back(0.1);
    values.push_back(-7.0);
    values.IsOkay();
    doubles->SetDoubles(5001, values);
    add(doubles, 9504, 12954);
    auto* label = new CvNlibLabel;
    label->SetLabel("PIN", 12);
    add(label, 9506, 12956);
    auto* weight = new CvNlibLineWeight;
    weight->SetLineWeight(0.35);
    add(weight, 9507, 12952);
    auto* font = new CvNlibLineFont;
    font->SetLineFont(3);
    add(font, 9508, IW_LONG_ATTRIBUTE_TYPE);
    add(new CvNlibBlankedProperty, 9510, IW_LONG_ATTRIBUTE_TYPE);
    CvStdVector<unsigned> owners;
    owners.push_back(40);
    owners.IsOkay();
    add(new CvNlibIdProperty(new CvGTIgesIdentifier(17, owners)), 9511, 12957);
    auto* size = new CvNlibPlaneDisplaySize;
    size->SetPlaneDisplaySize(250.0);
    add(size, 9512, 12952);
    add(new CvNlibExplodedProperty, 9513, IW_LONG_ATTRIBUTE_TYPE);
    add(new CvNlibAnnotationProperty, 9514, IW_LONG_ATTRIBUTE_TYPE);
    return samples;
}

} // namespace sx::test
