/*
 * Answers slot questions for a data type by walking its base chain. Slots 0 to n-1 belong to the
 * bases' n slots, and the remaining slots index this class's own members.
 */
#include "platform/soap/ClassInfo.h"

namespace zarno::soap {

std::size_t ClassInfo::slotCount() const
{
    return memberCount + (base ? base->slotCount() : 0);
}

const ClassInfo& ClassInfo::declaringClass(std::size_t index) const
{
    const std::size_t inherited = base ? base->slotCount() : 0;
    if (index < inherited)
        return base->declaringClass(index);
    return *this;
}

const MemberInfo& ClassInfo::slot(std::size_t index) const
{
    const std::size_t inherited = base ? base->slotCount() : 0;
    // With 3 inherited slots, slot 4 is members[1] of this class.
    if (index < inherited)
        return base->slot(index);
    return members[index - inherited];
}

int ClassInfo::findSlot(std::string_view memberName) const
{
    const std::size_t count = slotCount();
    for (std::size_t i = 0; i < count; ++i) {
        // The first match wins, so an inherited name hides an own member of the same name.
        if (memberName == slot(i).name)
            return static_cast<int>(i);
    }
    return -1;
}

bool ClassInfo::isA(const ClassInfo& other) const
{
    for (const ClassInfo* c = this; c; c = c->base) {
        if (c == &other)
            return true;
    }
    return false;
}

} // namespace zarno::soap
