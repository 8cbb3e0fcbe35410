#include "IwObject.h"
#include "iwos_WriteBuffer.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// Storage handed out by operator new whose object has not been constructed yet. The object's
// IwObject constructor finds its block here and joins that block's context; objects constructed
// elsewhere (on the stack, as members) find none.
struct PendingBlock {
    void* block;
    std::size_t size;
    const IwContext* context;
};

std::vector<PendingBlock>& PendingBlocks() {
    static std::vector<PendingBlock> blocks;
    return blocks;
}

[[gnu::noinline]] void ErasePending(std::vector<PendingBlock>& blocks, void* block) {
    blocks.erase(std::remove_if(blocks.begin(), blocks.end(),
                                [block](const PendingBlock& p) { return p.block == block; }),
                 blocks.end());
}

// A constructed object took its block off the list, so the list is almost always empty here:
// the test for that stays in line in the release of every object.
inline void ForgetPending(void* block) {
    auto& blocks = PendingBlocks();
    if (!blocks.empty())
        ErasePending(blocks, block);
}

} // namespace

IwObject::IwObject() {
    JoinPendingContext();
}

IwObject::IwObject(const IwObject&) {
    JoinPendingContext();
}

IwObject::~IwObject() {
    if (m_pContext)
        m_pContext->Unregister(this);
}

void IwObject::JoinPendingContext() {
    auto& blocks = PendingBlocks();
    if (blocks.empty())
        return;
    const auto address = reinterpret_cast<std::uintptr_t>(this);
    for (auto p = blocks.rbegin(); p != blocks.rend(); ++p) {
        const auto start = reinterpret_cast<std::uintptr_t>(p->block);
        if (address < start || address >= start + p->size)
            continue;
        m_pContext = p->context;
        m_pContext->Register(this);
        blocks.erase(std::next(p).base());
        return;
    }
}

void* IwObject::operator new(std::size_t size, const IwContext& context) noexcept {
    void* block = iwos_Allocate(size);
    if (block)
        PendingBlocks().push_back({block, size, &context});
    return block;
}

void IwObject::operator delete(void* block) noexcept {
    ForgetPending(block);
    iwos_Free(block);
}

void IwObject::operator delete(void* block, const IwContext&) noexcept {
    ForgetPending(block);
    iwos_Free(block);
}

void IwObject::Dump() const {
    iwos_WriteBuffer("IwObject type %lu\n", GetType());
}

const IwContext& IwObject::GetContext() const {
    return m_pContext ? *m_pContext : IwContext::Default();
}
