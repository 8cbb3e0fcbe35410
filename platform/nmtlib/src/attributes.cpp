/*
 * Copies, prints and fills the kinds of attribute. Copy drives the copying: the virtual MakeCopy
 * allocates a duplicate in the target's context, and AddAttribute then hands it to the target. The
 * generic kind fills its duplicate through SetElements, which replaces its three arrays together
 * or not at all.
 */
#include "IwAObject.h"
#include "IwGenericAttribute.h"
#include "IwLongAttribute.h"
#include "IwVector3dAttribute.h"
#include "iwos_WriteBuffer.h"

long IwAttribute::Copy(IwAObject* target) const {
    if (!target)
        return IW_ERR_GENERAL;
    IwAttribute* copy = MakeCopy(target->GetContext());
    // Null also covers a generic attribute whose arrays could not be copied.
    if (!copy)
        return IW_ERR_OUT_OF_MEMORY;
    const long status = target->AddAttribute(copy);
    // AddAttribute takes ownership on success alone, so a refused copy is still ours to delete.
    if (status != IW_SUCCESS)
        delete copy;
    return status;
}

void IwLongAttribute::Dump() const {
    iwos_WriteBuffer("IwLongAttribute %lu - %ld\n", GetAttributeID(), m_value);
}

IwAttribute* IwLongAttribute::MakeCopy(const IwContext& context) const {
    return new (context) IwLongAttribute(GetAttributeID(), GetBehavior(), m_value);
}

void IwVector3dAttribute::Dump() const {
    // 17 significant digits are enough to read each double back exactly.
    iwos_WriteBuffer("IwVector3dAttribute %lu - (%.17g, %.17g, %.17g)\n", GetAttributeID(),
                     m_value[0], m_value[1], m_value[2]);
}

void IwVector3dAttribute::SetValue(const IwVector3d& value) {
    m_value[0] = value.x;
    m_value[1] = value.y;
    m_value[2] = value.z;
}

IwAttribute* IwVector3dAttribute::MakeCopy(const IwContext& context) const {
    return new (context) IwVector3dAttribute(GetAttributeID(), GetBehavior(), GetValue());
}

void IwGenericAttribute::Dump() const {
    iwos_WriteBuffer("IwGenericAttribute %lu - longs=%lu doubles=%lu characters=%lu\n",
                     GetAttributeID(), m_longs.GetSize(), m_doubles.GetSize(),
                     m_characters.GetSize());
}

long IwGenericAttribute::SetElements(const IwTA<long>& longs, const IwTA<double>& doubles,
                                     const IwTA<char>& characters) {
    // The copies are made aside, so a failure in any of them leaves the present elements
    // untouched.
    IwTA<long> newLongs;
    IwTA<double> newDoubles;
    IwTA<char> newCharacters;
    if (newLongs.Copy(longs) != IW_SUCCESS || newDoubles.Copy(doubles) != IW_SUCCESS ||
        newCharacters.Copy(characters) != IW_SUCCESS)
        return IW_ERR_OUT_OF_MEMORY;
    m_longs = std::move(newLongs);
    m_doubles = std::move(newDoubles);
    m_characters = std::move(newCharacters);
    return IW_SUCCESS;
}

const long* IwGenericAttribute::GetLongElementsAddress() const {
    // An empty array answers null, whatever its GetData would give; the double and character
    // versions do the same.
    return m_longs.IsEmpty() ? nullptr : m_longs.GetData();
}

const double* IwGenericAttribute::GetDoubleElementsAddress() const {
    return m_doubles.IsEmpty() ? nullptr : m_doubles.GetData();
}

const char* IwGenericAttribute::GetCharacterElementsAddress() const {
    return m_characters.IsEmpty() ? nullptr : m_characters.GetData();
}

IwAttribute* IwGenericAttribute::MakeCopy(const IwContext& context) const {
    auto* copy = new (context) IwGenericAttribute(GetAttributeID(), GetBehavior());
    // A copy without its elements would pass for a complete one, so it is deleted and the caller
    // sees null.
    if (copy && copy->SetElements(m_longs, m_doubles, m_characters) != IW_SUCCESS) {
        delete copy;
        return nullptr;
    }
    return copy;
}
