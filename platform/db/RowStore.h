#pragma once
// RowStore: the rows a query has fetched, kept compactly and, past a memory budget, in a
// temporary file.
//
// Rows are appended in order and read back by index in any order. They are kept in blocks of up to
// kBlockRows rows in the compact form of RowCodec. The open block (the rows fetched last) is also
// held as values. A closed block stays in memory while the encoded bytes kept in memory stay within
// the budget; the blocks after that go to a SpillFile made when the first one is needed. Reading a
// row of a closed block decodes that block into one of a few cached slots, so walking the rows
// forwards or backwards decodes each block once.
//
// A value returned by row() stays valid until kCachedBlocks other blocks have been read, or the
// store is cleared or reset.

#include "Value.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zarno::db {

class SpillFile;

class RowStore
{
public:
    static constexpr int kBlockRows = 256;
    static constexpr std::size_t kBlockBytes = 256 * 1024;
    static constexpr int kCachedBlocks = 4;

    explicit RowStore(std::size_t memoryBudget);
    ~RowStore();
    RowStore(const RowStore&) = delete;
    RowStore& operator=(const RowStore&) = delete;

    // Drops every row (and the temporary file) and starts over with `columns` values a row.
    void reset(int columns);
    void clear() { reset(0); }

    // The encoded bytes kept in memory before blocks go to the temporary file. A new budget
    // applies to the blocks closed after it.
    void setMemoryBudget(std::size_t bytes) { m_budget = bytes; }
    std::size_t memoryBudget() const { return m_budget; }

    int rowCount() const { return m_rowCount; }
    int columnCount() const { return m_columns; }

    // Appends a row of columnCount() values; the values are moved from. Throws DatabaseError when
    // the temporary file cannot be made or written; the row is then not added.
    void append(std::vector<Value>& row);

    // The values of row `index` (0 <= index < rowCount()). Throws DatabaseError when the
    // temporary file cannot be read.
    const Value* row(int index) const;

    bool isSpilled() const { return m_spill != nullptr; }
    std::size_t bytesInMemory() const { return m_bytesInMemory; }

private:
    struct Block
    {
        int firstRow = 0;
        int rowCount = 0;
        std::string bytes;        // when kept in memory
        std::int64_t offset = -1; // in the temporary file otherwise
        std::size_t size = 0;
    };
    struct CachedBlock
    {
        int block = -1;
        std::uint64_t lastUse = 0;
        std::vector<Value> values;
    };

    int tailRowCount() const { return m_rowCount - m_tailFirstRow; }
    bool tailIsFull() const;
    void closeTail();
    int blockOf(int row) const;
    CachedBlock& leastRecentlyUsed() const;
    const CachedBlock& decoded(int block) const;

    int m_columns = 0;
    int m_rowCount = 0;
    std::size_t m_budget;
    std::size_t m_bytesInMemory = 0;
    std::vector<Block> m_blocks;
    int m_tailFirstRow = 0;
    std::string m_tailBytes;
    std::vector<Value> m_tail;
    std::unique_ptr<SpillFile> m_spill;
    mutable std::array<CachedBlock, kCachedBlocks> m_cache;
    mutable std::uint64_t m_uses = 0;
    mutable const CachedBlock* m_lastHit = nullptr;
    mutable std::string m_readBuffer;
};

} // namespace zarno::db
