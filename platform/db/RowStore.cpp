/*
 * Keeps fetched rows: append encodes each row into the open block and keeps its values, and when
 * the block fills, closeTail files its bytes in memory or the spill file and hands the values to a
 * cache slot. row() serves open-block rows directly and others from a decoded slot, tried first
 * through the last slot hit.
 */
#include "RowStore.h"

#include "RowCodec.h"
#include "SpillFile.h"

#include <algorithm>

namespace zarno::db {

RowStore::RowStore(std::size_t memoryBudget) : m_budget(memoryBudget) {}

RowStore::~RowStore() = default;

void RowStore::reset(int columns)
{
    m_columns = columns;
    m_rowCount = 0;
    m_bytesInMemory = 0;
    m_blocks.clear();
    m_tailFirstRow = 0;
    m_tailBytes.clear();
    m_tail.clear();
    m_spill.reset();
    // Slots and the last-hit pointer go with the blocks, as their block numbers would name blocks
    // that no longer exist.
    for (CachedBlock& slot : m_cache) {
        slot.block = -1;
        slot.values.clear();
    }
    m_lastHit = nullptr;
    m_readBuffer.clear();
    m_readBuffer.shrink_to_fit();
}

bool RowStore::tailIsFull() const
{
    // Checked before each append, so a block has at most 256 rows but may pass 256 KiB with its
    // last row.
    return tailRowCount() >= kBlockRows || m_tailBytes.size() >= kBlockBytes;
}

void RowStore::append(std::vector<Value>& row)
{
    if (tailIsFull())
        closeTail();
    // Null for a block's first row, matching how decoded() rebuilds each block from its start.
    const Value* previous = tailRowCount() > 0 ? &m_tail[m_tail.size() - m_columns] : nullptr;
    RowCodec::encode(row.data(), previous, m_columns, m_tailBytes);
    for (Value& value : row)
        m_tail.push_back(std::move(value));
    ++m_rowCount;
}

void RowStore::closeTail()
{
    Block block;
    block.firstRow = m_tailFirstRow;
    block.rowCount = tailRowCount();
    block.size = m_tailBytes.size();
    // Checked per block: once one goes to the file, a later block that still fits the budget stays
    // in memory.
    if (m_bytesInMemory + block.size <= m_budget) {
        block.bytes.assign(m_tailBytes.data(), m_tailBytes.size()); // no spare capacity kept
        m_bytesInMemory += block.size;
    } else {
        if (!m_spill)
            m_spill = std::make_unique<SpillFile>();
        block.offset = m_spill->append(m_tailBytes.data(), m_tailBytes.size());
    }
    m_blocks.push_back(std::move(block));

    // The rows just closed are the likeliest to be read next: they become a decoded block.
    CachedBlock& slot = leastRecentlyUsed();
    slot.block = static_cast<int>(m_blocks.size()) - 1;
    slot.lastUse = ++m_uses;
    // The closed block's values move to the slot without copying, so reading them back needs no
    // decoding.
    slot.values.swap(m_tail);
    m_tail.clear();
    m_tail.reserve(slot.values.size());
    m_tailBytes.clear();
    m_tailFirstRow = m_rowCount;
}

int RowStore::blockOf(int row) const
{
    const auto after = std::upper_bound(m_blocks.begin(), m_blocks.end(), row,
                                        [](int r, const Block& block) { return r < block.firstRow; });
    // With blocks starting at 0, 256 and 512, row 300 finds the block at 512 first past it, giving
    // block 1.
    return static_cast<int>(after - m_blocks.begin()) - 1;
}

RowStore::CachedBlock& RowStore::leastRecentlyUsed() const
{
    // The block read last is in use even when its reads took the short way: it is never the one
    // given up.
    CachedBlock* oldest = nullptr;
    for (CachedBlock& slot : m_cache)
        if (&slot != m_lastHit && (!oldest || slot.lastUse < oldest->lastUse))
            oldest = &slot;
    // Four slots with at most one excluded always leave a candidate; never-used slots have lastUse
    // 0 and go first.
    return *oldest;
}

const RowStore::CachedBlock& RowStore::decoded(int index) const
{
    for (CachedBlock& slot : m_cache) {
        if (slot.block == index) {
            slot.lastUse = ++m_uses;
            return slot;
        }
    }
    const Block& block = m_blocks[static_cast<std::size_t>(index)];
    const char* bytes = block.bytes.data();
    if (block.offset >= 0) {
        m_spill->read(block.offset, block.size, m_readBuffer);
        bytes = m_readBuffer.data();
    }
    CachedBlock& slot = leastRecentlyUsed();
    // If decoding throws, the half-filled slot is then not found as this block.
    slot.block = -1; // until decoded whole
    slot.values.resize(static_cast<std::size_t>(block.rowCount) * m_columns);
    const char* in = bytes;
    const char* end = bytes + block.size;
    Value* previous = nullptr;
    for (int r = 0; r < block.rowCount; ++r) {
        Value* out = slot.values.data() + static_cast<std::size_t>(r) * m_columns;
        in = RowCodec::decode(in, end, previous, m_columns, out);
        previous = out;
    }
    slot.block = index;
    slot.lastUse = ++m_uses;
    return slot;
}

const Value* RowStore::row(int index) const
{
    if (index >= m_tailFirstRow)
        return m_tail.data() + static_cast<std::size_t>(index - m_tailFirstRow) * m_columns;
    const CachedBlock* slot = m_lastHit;
    if (!slot || index < m_blocks[slot->block].firstRow ||
        index >= m_blocks[slot->block].firstRow + m_blocks[slot->block].rowCount) {
        slot = &decoded(blockOf(index));
        m_lastHit = slot;
    }
    return slot->values.data() + static_cast<std::size_t>(index - m_blocks[slot->block].firstRow) * m_columns;
}

} // namespace zarno::db
