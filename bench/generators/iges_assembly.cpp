#include "exchange_files.h"
#include "iges_body.h"

#include <algorithm>

namespace sx::bench {
namespace {

// Bodies in each part subfigure.
constexpr unsigned kBodiesPerPart = 10;

// The faces of body number b: three bodies in four are plain boxes of six faces, the fourth has
// its sides divided in four.
unsigned BodyFaces(unsigned b) {
    return b % 4 == 3 ? 24 : 6;
}

// A subfigure definition (308) of depth and name over members.
unsigned AddDefinition(IgesBuilder& builder, int depth, const std::string& name,
                       const std::vector<int>& members) {
    // Sized at once: growing a list of values one by one makes the compiler warn of the copies.
    std::vector<IgesValue> parameters(3 + members.size());
    parameters[0] = depth;
    parameters[1] = name;
    parameters[2] = static_cast<int>(members.size());
    std::copy(members.begin(), members.end(), parameters.begin() + 3);
    return builder.Add(308, 0, parameters, IgesBuilder::kDependent);
}

// Adds the part subfigures, the product subfigure that places them, and the placements of the
// product.
void AddAssembly(IgesBuilder& builder, unsigned bodyCount, unsigned placements) {
    const int dependent = IgesBuilder::kDependent;
    std::vector<int> partInstances;
    for (unsigned first = 0; first < bodyCount; first += kBodiesPerPart) {
        const unsigned last = std::min(bodyCount, first + kBodiesPerPart);
        const int part = static_cast<int>(first / kBodiesPerPart);
        std::vector<int> bodies;
        for (unsigned b = first; b < last; ++b) {
            const Lattice origin{3 * static_cast<int>(b - first), 0, 0};
            bodies.push_back(
                static_cast<int>(AddIgesBody(builder, BodyFaces(b), origin, dependent)));
        }
        const auto partDe =
            static_cast<int>(AddDefinition(builder, 0, "PART" + std::to_string(part + 1), bodies));
        partInstances.push_back(
            static_cast<int>(builder.Add(408, 0, {partDe, 0.0, 3.0 * part, 0.0, 1.0}, dependent)));
    }
    const auto productDe = static_cast<int>(AddDefinition(builder, 1, "PRODUCT", partInstances));
    for (unsigned k = 0; k < placements; ++k)
        builder.Add(408, 0, {productDe, 0.0, 0.0, 50.0 * (k + 1), 1.0});
}

} // namespace

unsigned IgesAssemblyFaces(unsigned bodyCount, unsigned placements) {
    unsigned faces = 0;
    for (unsigned b = 0; b < bodyCount; ++b)
        faces += BodyFaces(b);
    return faces * placements;
}

std::size_t WriteIgesAssembly(const std::string& path, unsigned bodyCount, unsigned placements) {
    IgesBuilder builder(bodyCount, path);
    AddAssembly(builder, bodyCount, placements);
    return builder.Finish();
}

} // namespace sx::bench
