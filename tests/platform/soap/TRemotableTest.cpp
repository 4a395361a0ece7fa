// The data-object rules on a small hand-described contract: initial state, presence flags, the
// storage test, copying and sharing, ownership of assigned objects, checks on kinds and ranges,
// inherited members, and the release order at destruction.

#include "platform/soap/TRemotable.h"

#include "SoapFixture.h"
#include "platform/soap/SoapError.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace zarno::soap;
using namespace soapfixture;

namespace {

// Builds a kItem object with its one member, Code, set. These objects are passed around, counted
// and recognised by their code in the release log.
std::unique_ptr<TRemotable> item(const std::string& code)
{
    auto object = std::make_unique<TRemotable>(kItem);
    object->setString("Code", code);
    return object;
}

// The release observer is a plain function, so what it records goes into this global. The test
// that installs the observer clears it first.
std::vector<std::string> g_released;
void recordRelease(const TRemotable& object)
{
    // Only types that have a Code slot are asked for it, so the holder is recorded with an empty
    // code, as "Holder:".
    g_released.push_back(std::string(object.type().name) + ":" +
                         (object.type().findSlot("Code") >= 0 ? object.getString("Code") : std::string()));
}

} // namespace

TEST(TRemotable, startsEmptyWithEveryPresenceFlagClear)
{
    TRemotable holder(kHolder);
    // Each getter on an unwritten member gives its kind's zero: 0, an empty string, or null for
    // arrays, objects, decimals and date-times.
    EXPECT_EQ(holder.getInteger("Count"), 0);
    EXPECT_EQ(holder.getString("Name"), "");
    EXPECT_EQ(holder.getEnum("Colour"), 0);
    EXPECT_EQ(holder.getArray("Items"), nullptr);
    EXPECT_EQ(holder.getObject("Child"), nullptr);
    EXPECT_EQ(holder.getDecimal("Price"), nullptr);
    EXPECT_EQ(holder.getDateTime("When"), nullptr);
    for (std::size_t slot = 0; slot < holder.slotCount(); ++slot) {
        SCOPED_TRACE(holder.memberAt(slot).name);
        // Only the required member answers the storage test before any write.
        EXPECT_EQ(holder.isStored(slot), std::string(holder.memberAt(slot).name) == "Count");
    }
}

TEST(TRemotable, everyWriteToAnOptionalMemberMarksItPresent)
{
    // Every write here stores a zero, empty or null value, showing that presence comes from the
    // write itself and not from the value written.
    const struct
    {
        const char* member;
        void (*write)(TRemotable&);
    } cases[] = {
        {"Name", [](TRemotable& o) { o.setString("Name", ""); }},
        {"Colour", [](TRemotable& o) { o.setEnum("Colour", 0); }},
        {"Items", [](TRemotable& o) { o.setArray("Items", nullptr); }},
        {"Child", [](TRemotable& o) { o.setObject("Child", nullptr); }},
        {"Price", [](TRemotable& o) { o.setDecimal("Price", nullptr); }},
        {"When", [](TRemotable& o) { o.setDateTime("When", nullptr); }},
        {"Small", [](TRemotable& o) { o.setInteger("Small", 0); }},
        {"Flag", [](TRemotable& o) { o.setBoolean("Flag", false); }},
        {"Ratio", [](TRemotable& o) { o.setDouble("Ratio", 0.0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.member);
        TRemotable holder(kHolder);
        c.write(holder);
        EXPECT_TRUE(holder.isStored(c.member));
        // Nothing else became present.
        std::size_t stored = 0;
        for (std::size_t slot = 0; slot < holder.slotCount(); ++slot)
            stored += holder.isStored(slot);
        EXPECT_EQ(stored, 2u); // the member and the required Count
    }
}

TEST(TRemotable, secondWriteKeepsTheFlagAndTheSecondValue)
{
    TRemotable holder(kHolder);
    holder.setString("Name", "first");
    // Overwriting with an empty string keeps the member present rather than clearing it.
    holder.setString("Name", "");
    EXPECT_TRUE(holder.isStored("Name"));
    EXPECT_EQ(holder.getString("Name"), "");
    // Count is stored from the start, so writing it changes only its value.
    holder.setInteger("Count", 7);
    EXPECT_EQ(holder.getInteger("Count"), 7);
    EXPECT_TRUE(holder.isStored("Count"));
}

TEST(TRemotable, copiesStringsAndSharesArrays)
{
    TRemotable holder(kHolder);
    std::string name = "abc";
    holder.setString("Name", name);
    // Changing the caller's string after the write leaves the stored copy untouched.
    name[0] = 'x';
    EXPECT_EQ(holder.getString("Name"), "abc");

    auto tags = std::make_shared<RemotableArray>(kStrings);
    holder.setArray("Tags", tags);
    // The array is held through shared ownership, so an append made after assignment is seen
    // through the holder.
    tags->appendString("late");
    ASSERT_EQ(holder.getArray("Tags")->size(), 1u);
    EXPECT_EQ(holder.getArray("Tags")->stringAt(0), "late");
}

TEST(TRemotable, takesAssignedObjectsAndHandsBackThePreviousOne)
{
    // liveCount is a process-wide count of TRemotable objects, so the test compares against its
    // value at the start rather than against zero.
    const std::size_t before = TRemotable::liveCount();
    {
        TRemotable holder(kHolder);
        // setObject takes ownership and returns what the member held before, which is null on the
        // first write.
        EXPECT_EQ(holder.setObject("Child", item("one")), nullptr);
        auto previous = holder.setObject("Child", item("two"));
        ASSERT_NE(previous, nullptr);
        EXPECT_EQ(previous->getString("Code"), "one");
        EXPECT_EQ(holder.getObject("Child")->getString("Code"), "two");

        auto oldPrice =
            holder.setDecimal("Price", std::make_unique<TXSDecimal>(TXSDecimal::fromXsString("1.5")));
        EXPECT_EQ(oldPrice, nullptr);
        EXPECT_EQ(holder.getDecimal("Price")->xsString(), "1.5");
        // Three are live: the holder, its child "two", and "one" held by previous. The decimal is
        // not a TRemotable and does not count.
        EXPECT_EQ(TRemotable::liveCount(), before + 3);
    }
    // Leaving the scope destroys the holder, its child and previous, so the count is back where it
    // started.
    EXPECT_EQ(TRemotable::liveCount(), before);
}

TEST(TRemotable, refusesWhatTheDescriptionDoesNotAllow)
{
    // One holder serves every case, so each refused write must leave it as it was, which the
    // checks after the loop confirm.
    TRemotable holder(kHolder);
    const struct
    {
        const char* what;
        void (*write)(TRemotable&);
    } cases[] = {
        {"unknown member", [](TRemotable& o) { o.setString("Nope", "x"); }},
        {"string into an int", [](TRemotable& o) { o.setString("Count", "1"); }},
        {"int above 32 bits", [](TRemotable& o) { o.setInteger("Count", 1LL << 31); }},
        {"short out of range", [](TRemotable& o) { o.setInteger("Small", 40000); }},
        {"negative unsigned byte", [](TRemotable& o) { o.setInteger("Byte", -1); }},
        {"byte above 255", [](TRemotable& o) { o.setInteger("Byte", 256); }},
        {"ordinal past the last value", [](TRemotable& o) { o.setEnum("Colour", 3); }},
        {"negative ordinal", [](TRemotable& o) { o.setEnum("Colour", -1); }},
        {"object of another class",
         [](TRemotable& o) { o.setObject("Child", std::make_unique<TRemotable>(kHolder)); }},
        {"array of another type",
         [](TRemotable& o) { o.setArray("Items", std::make_shared<RemotableArray>(kStrings)); }},
        {"integer as enumeration", [](TRemotable& o) { o.setInteger("Colour", 1); }},
    };
    // 1LL << 31 is one past the largest 32-bit signed int, and 40000 is past the short range.
    // Ordinal 3 equals the number of Colour values, so valid ordinals end at 2.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(c.write(holder), SoapError);
    }
    // The refused writes changed no value and set no presence flag.
    EXPECT_EQ(holder.getInteger("Count"), 0);
    EXPECT_FALSE(holder.isStored("Colour"));
}

TEST(TRemotable, derivedTypeHasItsBaseMembersFirst)
{
    TRemotable derived(kDerived);
    // Slot counts include inherited members, so the derived type has exactly one slot more than
    // Holder.
    ASSERT_EQ(derived.slotCount(), kHolder.slotCount() + 1);
    EXPECT_STREQ(derived.memberAt(0).name, "Count");
    EXPECT_STREQ(derived.memberAt(derived.slotCount() - 1).name, "Extra");
    // Slot 0 is declared by kHolder, not by kDerived.
    EXPECT_EQ(&derived.type().declaringClass(0), &kHolder);
    // 2^40 is past 32 bits but fits Extra's Long kind.
    derived.setInteger("Extra", 1LL << 40);
    derived.setString("Name", "base member");
    EXPECT_EQ(derived.getInteger("Extra"), 1LL << 40);
    // An element class stands for its type wherever the type is expected.
    TRemotable holder(kHolder);
    // kItemElement's base is kItem, the class the Child member names.
    EXPECT_NO_THROW(holder.setObject("Child", std::make_unique<TRemotable>(kItemElement)));
}

TEST(TRemotable, destructionReleasesArrayItemsThenObjectsAndEmptiesSharedArrays)
{
    // Captured before the array's items are made, so a and b are among the five live objects
    // counted below.
    const std::size_t before = TRemotable::liveCount();
    auto items = std::make_shared<RemotableArray>(kItems);
    items->appendObject(item("a"));
    // A null item stays in the array but produces no release.
    items->appendObject(nullptr);
    items->appendObject(item("b"));
    auto tags = std::make_shared<RemotableArray>(kStrings);
    tags->appendString("kept");
    g_released.clear();
    // The observer is process-wide, so it is reset after the scope to keep later tests out of the
    // log.
    TRemotable::setReleaseObserver(recordRelease);
    {
        auto holder = std::make_unique<TRemotable>(kHolder);
        // Other is assigned before Child, yet Child is released first, because objects are
        // released in member order.
        holder->setObject("Other", item("other"));
        holder->setObject("Child", item("child"));
        holder->setArray("Items", items);
        holder->setArray("Tags", tags);
        // Five are live: the holder, other, child, a and b.
        EXPECT_EQ(TRemotable::liveCount(), before + 5);
    }
    TRemotable::setReleaseObserver(nullptr);
    EXPECT_EQ(TRemotable::liveCount(), before);
    // Holder first, then the array's items in order, then object members in member order.
    EXPECT_EQ(g_released,
              (std::vector<std::string>{"Holder:", "Item2:a", "Item2:b", "Item2:child", "Item2:other"}));
    // The shared array is emptied even though the test still holds a reference to it.
    EXPECT_TRUE(items->empty());
    // Arrays of strings need no per-item work and keep their items.
    EXPECT_EQ(tags->size(), 1u);
}

TEST(RemotableArray, checksItemKindsAndRanges)
{
    RemotableArray strings(kStrings);
    // A string array refuses both integers and objects.
    EXPECT_THROW(strings.appendInteger(1), SoapError);
    EXPECT_THROW(strings.appendObject(item("x")), SoapError);
    RemotableArray bytes(kBytes);
    // 300 is above the unsigned-byte range, while 255 is its top value and is accepted.
    EXPECT_THROW(bytes.appendInteger(300), SoapError);
    bytes.appendInteger(255);
    EXPECT_EQ(bytes.integerAt(0), 255);
    // Reading past the last item throws instead of returning a value.
    EXPECT_THROW(bytes.integerAt(1), SoapError);
    RemotableArray objects(kItems);
    // An object array accepts only objects of its item class.
    EXPECT_THROW(objects.appendObject(std::make_unique<TRemotable>(kHolder)), SoapError);
}
