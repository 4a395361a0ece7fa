/*
 * Keeps up to 32 paths in fixed slots, each with an atomic state. add claims a Free slot by
 * compare-exchange, copies the path, then marks the slot Live. removeAll unlinks Live slots only,
 * so it never uses a path still being copied.
 */
#include "TemporaryFileRegistry.h"

#include <atomic>
#include <climits>
#include <cstring>
#include <unistd.h>

namespace zarno::file {

namespace {

constexpr int kSlots = 32;

enum SlotState
{
    Free,
    Filling,
    Live
};

struct Slot
{
    std::atomic<int> state{Free};
    char path[PATH_MAX];
};

Slot g_slots[kSlots];

static_assert(std::atomic<int>::is_always_lock_free, "a signal handler reads the slots");

} // namespace

int TemporaryFileRegistry::add(const QByteArray& path)
{
    // Paths of PATH_MAX bytes or more are refused so that the path and its terminating NUL fit the
    // slot. The copy takes size + 1 bytes to include that NUL.
    if (path.isEmpty() || path.size() >= PATH_MAX)
        return -1;
    for (int index = 0; index < kSlots; ++index) {
        int expected = Free;
        if (g_slots[index].state.compare_exchange_strong(expected, Filling)) {
            std::memcpy(g_slots[index].path, path.constData(), static_cast<std::size_t>(path.size()) + 1);
            g_slots[index].state.store(Live, std::memory_order_release);
            return index;
        }
    }
    return -1;
}

void TemporaryFileRegistry::remove(int slot)
{
    if (slot >= 0 && slot < kSlots)
        g_slots[slot].state.store(Free, std::memory_order_release);
}

void TemporaryFileRegistry::removeAll()
{
    for (Slot& slot : g_slots) {
        if (slot.state.load(std::memory_order_acquire) == Live)
            ::unlink(slot.path);
    }
}

} // namespace zarno::file
