// The settings record's files and its defaults that depend on the document.
#include "FramerData.h"

#include <cmath>
#include <initializer_list>

namespace data {
namespace {

// A stored spacing not above 0.001 (a negative one too) is unset, so no
// layout steps by a spacing that does not advance.
double SpacingOrDefault(double& stored, double imperial, double metric) {
    if (!(stored > 0.001))
        stored = IsImperialDocument() ? imperial : metric;
    return stored;
}

void LoadFamily(tagMemberAttributes& attributes, std::initializer_list<tagSizeList*> sizeLists) {
    attributes.lineThicknesses.LoadForAttributes();
    for (tagSizeList* list : sizeLists)
        list->Load();
}

} // namespace

tagFramerData::tagFramerData() {
    rafters.attributes.penForeColor = {0, 0, 65535};
    rafters.sizes.SetFile("Rafter Sizes.txt");
    rafters.dormerSizes.SetFile("Dormer Rafter Sizes.txt");
    beams.beamSizes.SetFile("Beam Sizes.txt");
    beams.joistSizes.SetFile("Joist Sizes.txt");
    plates.sizes.SetFile("Plate Sizes.txt");
    purlins.sizes.SetFile("Purlin Sizes.txt");
    ridges.sizes.SetFile("Ridge Sizes.txt");
    trimmers.sizes.SetFile("Trimmer Sizes.txt");
    hipValleys.sizes.SetFile("Hip Rafter Sizes.txt");
}

void tagFramerData::LoadTables() {
    LoadFamily(rafters.attributes, {&rafters.sizes, &rafters.dormerSizes});
    LoadFamily(beams.attributes, {&beams.beamSizes, &beams.joistSizes});
    LoadFamily(plates.attributes, {&plates.sizes});
    LoadFamily(purlins.attributes, {&purlins.sizes});
    LoadFamily(ridges.attributes, {&ridges.sizes});
    LoadFamily(trimmers.attributes, {&trimmers.sizes});
    LoadFamily(hipValleys.attributes, {&hipValleys.sizes});
}

double tagFramerData::MinSpacing() {
    return SpacingOrDefault(rafters.minSpacing, 406.4, 600);
}

double tagFramerData::MaxSpacing() {
    return SpacingOrDefault(rafters.maxSpacing, 609.6, 800);
}

bool tagFramerData::AlignRafters() {
    if (rafters.alignRafters == 255)
        rafters.alignRafters = IsImperialDocument() ? 0 : 1;
    return rafters.alignRafters != 0;
}

} // namespace data
