// Plays a text script of the constraint solver into a new model and prints what the model then
// holds, through the solver's function interface: every node with its name and position, every
// primitive with its nodes, every constraint with its entities and every dimension with its
// entities and value. After each successful resolve the player writes the node positions beside
// the script, in a file named from the script's name up to its first "." with ".res".
#include <cstdio>
#include <string>

#include "qsl/qsl.h"

namespace {

// The names of the handles, each after a blank; handles of 0 name nothing.
std::string Names(unsigned long model, std::initializer_list<unsigned long> handles) {
    std::string names;
    for (unsigned long handle : handles) {
        if (handle != 0)
            names += ' ' + qslGetEntityName(model, handle);
    }
    return names;
}

void Print(unsigned long model) {
    qslRewind(model);
    std::printf("nodes:\n");
    double x = 0;
    double y = 0;
    while (const unsigned long node = qslGetNextNode(model, x, y))
        std::printf("  %s (%f, %f)\n", qslGetEntityName(model, node).c_str(), x, y);
    std::printf("primitives:\n");
    QSLEntityType type;
    unsigned long nodes[3] = {};
    while (const unsigned long primitive = qslGetNextPrimitive(model, type, nodes)) {
        const unsigned long third = type == QSL_ARC ? nodes[2] : 0;
        std::printf("  %s:%s\n", qslGetEntityName(model, primitive).c_str(),
                    Names(model, {nodes[0], nodes[1], third}).c_str());
    }
    std::printf("constraints:\n");
    unsigned long e1 = 0, e2 = 0, e3 = 0;
    while (const unsigned long constraint = qslGetNextConstraint(model, type, e1, e2, e3)) {
        std::printf("  %s:%s\n", qslGetEntityName(model, constraint).c_str(),
                    Names(model, {e1, e2, e3}).c_str());
    }
    std::printf("dimensions:\n");
    while (const unsigned long dimension = qslGetNextDimension(model, type, e1, e2)) {
        std::printf("  %s:%s value \"%s\"\n", qslGetEntityName(model, dimension).c_str(),
                    Names(model, {e1, e2}).c_str(),
                    qslGetDimensionValueString(model, dimension).c_str());
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: qslplay <script>\n");
        return 2;
    }
    const unsigned long model = qslCreateModel();
    if (model == 0) {
        std::fprintf(stderr, "qslplay: no model could be made\n");
        return 1;
    }
    if (!qslStartPlayback(model, argv[1])) {
        std::fprintf(stderr, "qslplay: %s cannot be read\n", argv[1]);
        qslDeleteModel(model);
        return 1;
    }
    std::printf("%s: played; %s, last error %d\n", argv[1],
                qslIsResolved(model) ? "every rule holds" : "not every rule holds",
                static_cast<int>(qslGetLastError(model)));
    Print(model);
    qslDeleteModel(model);
    return 0;
}
