#pragma once

// The processor of one IGES directory entry: it binds the entry, its parameters and the read's
// context for the length of one processing call and dispatches on the entity type to the
// processor of that type. Also the helpers every entity processor shares: transformation
// handling, directions, and the attributes an entity carries in its directory entry and
// associated data.

#include "CvNlibCollectionBrep.h"
#include "CvNlibIgesProcessorContext.h"
#include "CvNlibObject.h"

#include <cstdint>

class CvIgesGlobalSection;
class CvNlibAssembly;
class CvNlibCompositeCurve;
class CvNlibCurve;
class CvNlibNMTBrep;
class CvNlibSurface;
class CvNlibTrimLoop;
class CvNlibTrimmedSurface;
template <class T> class CvStdAutoPtr;

// Adds every (DE, object) pair of source that has an object to target.
long CopyCollectionMembers(CvNlibIgesCollection& target, const CvNlibIgesCollection& source);

class CvNlibIgesProcessor : public CvNewDelete {
public:
    CvNlibIgesProcessor(CvNlibIges& context, unsigned de, const CvIgesGlobalSection& global,
                        const CvIgesDirectoryEntry& entry, const CvFreeFormattedData& parameters);
    CvNlibIgesProcessor(const CvNlibIgesProcessor&) = delete;
    CvNlibIgesProcessor& operator=(const CvNlibIgesProcessor&) = delete;

    // Processes the entity by its type; types without a processor are accepted and ignored.
    long Process();

    // Empty NLib records in the context's workspace.
    long MakeRawTransform(rmatrix*& out) { return ::MakeRawTransform(m_workspace, out); }
    long MakeRawCurve(curve*& out) { return ::MakeRawCurve(m_workspace, out); }
    long MakeRawSurface(surface*& out) { return ::MakeRawSurface(m_workspace, out); }

    // Applies the entity's transformation matrix to object, or attaches it as a property when
    // the context stores the transforms of independent geometry.
    long ApplyTransformation(CvNlibObject* object);
    // Applies the matrix of the transformation entity matrixDe to object, or attaches it as a
    // property under the same rule.
    long ApplyMatrixOf(unsigned matrixDe, CvNlibObject* object);
    // Composes the entity's transformation matrix into matrix.
    long ApplyTransformation(rmatrix* matrix);
    // ApplyTransformation, then the object is stored under the DE; on failure it is deleted.
    long TransformAndStore(CvNlibObject* object);

    // The first three reals of de's parameters (after its type number).
    long GetDirection(unsigned de, point& direction);
    // The x and y axes that the direction entity refDe gives a frame about axis; not
    // normalised.
    long GetAxesFromReference(unsigned refDe, const point& axis, point& xAxis, point& yAxis);

    // Attributes of the directory entry and of the associated data.
    long MakeAttributesFromDirectory(const CvIgesDirectoryEntry& entry, CvNlibAttribute*& chain);
    long AddAttributesFromDirectory(CvNlibObject* object);
    long MakeIdAttribute(unsigned de, CvNlibAttribute*& attribute);
    // Reads the associated-data groups at it and gives the chain of the attributes recorded
    // for the properties they point to (null when there are none).
    long ReadAssociatedAttributes(CvFFDIterator& it, CvNlibAttribute*& chain);
    long ReadAssociatedAttributes(CvNlibObject* object, CvFFDIterator& it);
    long ReadAssociatedAttributes(CvFFDIterator& it);
    // The finishing sequence of an entity that yields object: AttachAttributes, then
    // TransformAndStore. object is deleted on failure.
    long FinishAndStore(CvNlibObject* object, CvFFDIterator& it);
    // Attaches the associated attributes read at it and the directory attributes to object;
    // object is deleted on failure.
    long AttachAttributes(CvNlibObject* object, CvFFDIterator& it);

    // What a file may hold that nothing else brings to an importer, read once every entity has
    // been processed. A face that no shell uses is stored as a trimmed surface and made
    // independent; a curve on a surface that bounds no surface is stored as its preferred curve,
    // in place of its trim loop. Each with a warning; anything else is left as it is.
    long StoreUnusedFace();
    long StoreUnusedCurveOnSurface();

private:
    // Curve entities: circular arc, composite curve, conic arc, copious data, line, parametric
    // spline curve, point, transformation matrix, rational B-spline curve, offset curve.
    long Process100();
    long Process102();
    long Process104();
    long Process106();
    long Process110();
    long Process112();
    long Process116();
    long Process124();
    long Process126();
    long Process130();
    // The points of copious data in an owning collection, keyed 0 to count - 1.
    long StoreCopiousPoints(const point* points, unsigned count, CvFFDIterator& it);
    // Whether the record holds at least count values after the type number, so that a count
    // read from it can be trusted to size an array.
    bool ParametersHold(unsigned long long count) const;
    // Logs why the entity cannot be made and answers 1001 (or the logger's failing status).
    long Refuse(const char* reason);
    // Logs reason when status is 1001, a refusal of the object model or NLib; status otherwise.
    long RefuseIfRefused(long status, const char* reason);
    // Surface entities: plane, parametric spline surface, ruled surface, surface of revolution,
    // tabulated cylinder, rational B-spline surface, offset surface, sphere primitive, and the
    // plane, cylindrical, conical, spherical and toroidal surfaces.
    long Process108();
    long Process108Unbounded(CvFFDIterator& it, double a, double b, double c, double d);
    long Process114();
    long Process118();
    long Process120();
    long Process122();
    long Process128();
    long Process140();
    long Process158();
    long Process190();
    long Process192();
    long Process194();
    long Process196();
    long Process198();
    // A curve pointer and the curve it names, processed first; a point is refused (1001).
    long ReadCurvePointer(CvFFDIterator& it, CvNlibCurve*& c);
    // A point-entity pointer and its position.
    long ReadLocation(CvFFDIterator& it, point& location);
    // A direction-entity pointer and its direction.
    long ReadDirection(CvFFDIterator& it, point& direction);
    // A reference-direction pointer and the frame it gives about axis.
    long ReadReferenceAxes(CvFFDIterator& it, const point& axis, point& xAxis, point& yAxis);
    // Stores s when madeStatus is 1000, else deletes it and refuses with reason.
    long FinishMadeSurface(CvNlibSurface* s, long madeStatus, CvFFDIterator& it,
                           const char* reason);
    // The same for the analytic surfaces, which know forms 0 and 1 only.
    long FinishAnalyticSurface(CvNlibSurface* s, long setStatus, CvFFDIterator& it);
    // Subfigure definition: an assembly instance owning copies of the members, each named by
    // its member DE.
    long Process308();
    // Adds a copy of the object of member, placed by the matrix of matrixDe when that is not 0,
    // to assembly and counts it usable; a member without an object is reported and left out.
    long AddAssemblyMember(CvNlibAssembly& assembly, unsigned member, unsigned matrixDe,
                           unsigned& usable);
    // The assembly instance of a subfigure definition or solid assembly, stored under the DE;
    // an assembly without usable members is reported first.
    long StoreAssembly(CvStdAutoPtr<CvNlibAssembly>& assembly, unsigned usable, CvFFDIterator& it);
    // The object of our own writer's B-rep forms, labelled by the definition's name: null when
    // the name is none of them or the members do not fit the form.
    long TrialProcessLabelled(const CvStdString& name, const CvStdVector<unsigned>& members,
                              CvNlibObject*& object);
    // "CV Open Shells Brep": a B-rep of open shells copied from members that all hold shells.
    long TrialProcessIwBrep(const CvStdVector<unsigned>& members, CvNlibBrep*& brep);
    // "CV NMT Shell" (also reversed): one shell of all the members' faces, neither manifold nor
    // closed.
    long TrialProcessNMTShell(const CvStdVector<unsigned>& members, CvNlibShell*& shell);
    // "CV NMT Brep": a non-manifold B-rep of the members' B-reps and of the shells of instances
    // of "CV NMT Shell" definitions, reversed ones used with sense false.
    long TrialProcessNMTBrep(const CvStdVector<unsigned>& members, CvNlibNMTBrep*& brep);
    // The shells stored for all members, processed first; empty when one holds something else.
    long MemberShells(const CvStdVector<unsigned>& members,
                      CvStdVector<const CvNlibShell*>& shells);
    // The sense of the shell of an instance of a "CV NMT Shell" definition; found is false when
    // member is not such an instance.
    long NMTShellSense(unsigned member, bool& found, bool& sense);
    // Singular subfigure instance: a copy of the definition's object, placed.
    long Process408();
    // Scales copy about the origin (when scale is not 1), applies the entity's transformation,
    // then moves it by translation.
    long Place(CvNlibObject& copy, double scale, const point& translation);
    // Trimming entities and the solid assembly: boundary, curve on a parametric surface,
    // bounded surface, trimmed parametric surface, solid assembly.
    long Process141();
    // One curve of a boundary: its model-space curve into model, and its parameter-space curves
    // into parameter when that exists (stepped over otherwise).
    long ReadBoundaryCurve(CvFFDIterator& it, CvNlibCompositeCurve& model,
                           CvNlibCompositeCurve* parameter);
    long Process142();
    // The surface of surfaceDe (0 for none) that parameter-space curves lie on, processed first
    // without counting as used; null when it cannot be made or is being made, and for a plane or
    // an entity that is no surface.
    long GetParameterSpaceSurface(unsigned surfaceDe, const CvNlibSurface*& surface);
    // The curve of a 142 pointer (none for 0); a curve that cannot be made leaves c null.
    long GetTrimCurve(unsigned de, CvNlibCurve*& c);
    // A new curve of the loop of a 142 as it prefers: its parameter-space curve on the 142's
    // surface (lifted set), or a copy of its model-space curve when that is preferred or the
    // surface cannot be had; 1001 when neither can be made.
    long MakePreferredCurve(const CvNlibTrimLoop& loop, CvNlibCurve*& c, bool& lifted);
    long Process143();
    long Process144();
    // The trimmed surface of 143 and 144 on the stored surface of de, not owning it.
    long MakeTrimmedOn(unsigned de, CvStdAutoPtr<CvNlibTrimmedSurface>& trimmed);
    // Adds the stored loop of de, not owning it; as outer loop when outer is set.
    long AddStoredLoop(CvNlibTrimmedSurface& trimmed, unsigned de, bool outer);
    // Bounds an infinite surface by its loops, then finishes and stores.
    long FinishTrimmed(CvStdAutoPtr<CvNlibTrimmedSurface>& trimmed, CvFFDIterator& it);
    long Process184();
    // B-rep topology: vertex list, edge list, loop, face, shell and manifold solid B-rep. A
    // shell or solid that cannot be built becomes an exploded open-shell B-rep of its faces.
    long Process502();
    long Process504();
    long Process508();
    long Process510();
    long Process514();
    long Process514Internal();
    long Process186();
    long Process186Internal();
    // A count of groups of valuesEach values that the record can hold (1001 otherwise).
    long ReadCount(CvFFDIterator& it, unsigned valuesEach, unsigned& count);
    // The (face, sense) list of a shell record at it; with skipMissing a face that cannot be
    // found is left out, otherwise it ends the list with its status. turnLoops as for
    // OrientFace.
    long GetShellFaces(CvFFDIterator& it, CvNlibShellFaces& faces, bool skipMissing = false,
                       bool turnLoops = true);
    // A face used reversed by a sender that orients faces by their surfaces becomes a face on
    // the inverted surface, used as it stands: with turnLoops its loops run the other way (the
    // face used reversed), otherwise as written.
    long OrientFace(unsigned& face, bool& orientation, bool turnLoops);
    // A sender that orients faces by their surfaces may have written the loops of the faces it
    // uses reversed for the shell rather than for their surfaces: when the shell read from the
    // record at it would be manifold where it is not, or closed where it is not, with those
    // loops as written, it takes those faces instead.
    long KeepLoopsThatCloseTheShell(CvFFDIterator it, CvNlibShell& shell);
    // The not-created report of the entity and the announcement of its exploded form.
    long ReportFallback(long status);
    // Appends one single-face shell per face of the shell entity shellDe that can be found.
    long GetFaceShells(unsigned shellDe, CvStdVector<CvNlibShell*>& shells);
    long AddFaceShell(unsigned face, bool orientation, CvStdVector<CvNlibShell*>& shells);
    // The exploded open-shell B-rep of shells, stored as a shell entity's (it null) or placed as
    // a solid's with its associated data at it.
    long StoreExploded(const CvStdVector<CvNlibShell*>& shells, CvFFDIterator* it);
    // Adds the closed void shell of voidDe, or skips an open one with a report; 1001 for a
    // shell that is not manifold.
    long AddVoidShell(unsigned voidDe, bool sense, CvNlibShellPairs& voids);
    // Whether a void shell entity that holds no shell is only pieces that enclose nothing.
    long IsVoidShellIgnorable(unsigned shellDe, bool& ignorable);
    // Colour definition, associativity instance and property entities.
    long Process314();
    long Process402();
    long Process406();
    // A property of a form above 5000: a count and that many reals.
    long Process406Doubles(CvFFDIterator& it);
    // Adds level to every level attribute of object, or a new level attribute when it has none.
    long AddLayerLevel(CvNlibObject* object, std::uint32_t level);
    // An iterator over the parameters, past the type number.
    CvFFDIterator ParameterIterator() const;
    // Reads (and discards) the associated data at it, then records attribute, which may be null
    // for one that could not be made, under the DE.
    long RecordAttribute(CvFFDIterator& it, CvNlibAttribute* attribute);

    CvNlibIges* m_context;
    stacks* m_workspace;
    unsigned m_de;
    const CvIgesGlobalSection* m_global;
    const CvIgesDirectoryEntry* m_entry;
    const CvFreeFormattedData* m_parameters;
};
