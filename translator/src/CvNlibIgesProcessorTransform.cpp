/*
 * Reads a transformation matrix, applies the matrix it refers to, and registers the result for
 * other entities. If the directory entry shows that it was meant as a visible object, a coordinate
 * system is stored as well.
 */
#include "CvIgesParameterValues.h"
#include "CvNlibIgesProcessor.h"

#include "iwos_ErrorMessage.h"
#include "nlib/builders.h"

namespace {

constexpr const char* kSourceFile = ".\\src\\CvNlibIgesProcessor";

// A label that marks a matrix as a mere transformation rather than a placed coordinate system.
bool IsTransformLabel(const CvStdString& label) {
    // Labels are eight characters wide, so a blank one is eight spaces and the longer word is cut
    // to "TRANSFOR".
    return label.IsOkay() != 1000 || label.length() == 0 || label == "        " ||
           label == "TRANSFOR";
}

} // namespace

long CvNlibIgesProcessor::Process124() {
    CvFFDIterator it = ParameterIterator();
    double r[3][3];
    double t[3];
    long status = 1000;
    // Each row holds three rotation values and then its translation, so twelve values are read in
    // the order of the record.
    for (unsigned row = 0; row < 3 && status == 1000; ++row) {
        if ((status = ReadReals(it, r[row], 3)) == 1000)
            status = ReadReal(it, t[row]);
    }
    if (status != 1000)
        return status;
    rmatrix* matrix = nullptr;
    if ((status = MakeRawTransform(matrix)) != 1000)
        return status;
    if (N_igs124(r, t[0], t[1], t[2], matrix, m_workspace) != 0)
        return Refuse("Transformation matrix refused: its values are not finite");
    // A matrix that refers to another is given relative to it.
    if ((status = ApplyTransformation(matrix)) != 1000 ||
        (status = m_context->AddTransform(m_de, matrix)) != 1000)
        return status;
    const CvIgesDirectoryEntry& entry = *m_entry;
    // A real label is not enough: the entity must also be visible, independent and used as
    // geometry, each of which is 0 in the directory.
    const bool placedSystem = !IsTransformLabel(entry.entityLabel) && entry.blankStatus == 0 &&
                              entry.subordinateEntitySwitch == 0 && entry.entityUseFlag == 0;
    if (!placedSystem)
        return ReadAssociatedAttributes(it);
    auto* system = new CvNlibCoordinateSystem;
    if (!system) {
        iwos_ErrorMessage(1002, kSourceFile, __LINE__, nullptr);
        return 1002;
    }
    if ((status = system->SetStandardGlobalSystem()) != 1000 ||
        (status = system->Transform(matrix)) != 1000) {
        delete system;
        return status;
    }
    return FinishAndStore(system, it);
}
