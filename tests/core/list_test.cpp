#include "core/list.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// An element that records its destruction.
struct Item {
    int id;
    std::vector<int>* destroyed;
    ~Item() { destroyed->push_back(id); }
};

struct Fixture {
    std::vector<int> destroyed;
    std::vector<Item*> items;
    Item* make(int id) {
        Item* item = new Item{id, &destroyed};
        items.push_back(item);
        return item;
    }
};

std::vector<int> walk(List<Item>& list) {
    std::vector<int> ids;
    list.rewind();
    while (!list.at_end()) {
        ids.push_back(list.current()->id);
        list.next();
    }
    return ids;
}

TEST(List, AppendPrependAndCursor) {
    Fixture f;
    List<Item> list;
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.nth(0), nullptr);
    EXPECT_EQ(list.at_end(), 1);
    EXPECT_EQ(list.current(), nullptr);

    list.prepend(f.make(2));  // on an empty list: as append, the cursor moves to it
    EXPECT_EQ(list.current()->id, 2);
    list.append(f.make(3));
    EXPECT_EQ(list.current()->id, 3);  // append moves the cursor
    list.prepend(f.make(1));
    EXPECT_EQ(list.current()->id, 3);  // prepend does not
    EXPECT_EQ(list.count(), 3);
    EXPECT_EQ(walk(list), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(list.nth(0)->id, 1);
    EXPECT_EQ(list.nth(2)->id, 3);
    EXPECT_EQ(list.nth(3), nullptr);  // nth(count)
    EXPECT_EQ(list.nth(65535), nullptr);

    // After the walk the cursor is at the end; next starts over at the head.
    EXPECT_EQ(list.next()->id, 1);
    EXPECT_EQ(list.next()->id, 2);
    EXPECT_EQ(list.prev()->id, 1);
    EXPECT_EQ(list.prev(), nullptr);  // before the head
    EXPECT_EQ(list.at_end(), 1);
    EXPECT_EQ(list.prev()->id, 1);  // from a null cursor prev goes to the head, not the tail
}

TEST(List, PrevOnAFreshListReturnsTheHead) {
    Fixture f;
    List<Item> list;
    list.append(f.make(1));
    list.append(f.make(2));
    list.rewind();
    list.prev();  // off the front: cursor null
    EXPECT_EQ(list.prev()->id, 1);
}

TEST(List, RemoveCurrentMovesToTheFollowingNode) {
    Fixture f;
    List<Item> list;
    for (int id = 1; id <= 4; ++id) list.append(f.make(id));
    list.rewind();
    list.next();  // on 2
    list.remove_current();
    EXPECT_EQ(f.destroyed, std::vector<int>{2});  // owned: destroyed with its node
    EXPECT_EQ(list.current()->id, 3);
    EXPECT_EQ(list.next()->id, 4);
    EXPECT_EQ(list.count(), 3);
    list.remove_current();  // the tail: the cursor goes to the end
    EXPECT_EQ(list.at_end(), 1);
    list.remove_current();  // nothing at the end
    EXPECT_EQ(list.count(), 2);
    list.rewind();
    list.remove_current();  // the head
    EXPECT_EQ(list.current()->id, 3);
    EXPECT_EQ(list.nth(0)->id, 3);
    EXPECT_EQ(list.prev(), nullptr);  // the new head has no predecessor
    EXPECT_EQ(f.destroyed, (std::vector<int>{2, 4, 1}));
}

TEST(List, RemoveElementAndClear) {
    Fixture f;
    {
        List<Item> list;
        Item* a = f.make(1);
        Item* b = f.make(2);
        Item* c = f.make(3);
        list.append(a);
        list.append(b);
        list.append(c);
        list.rewind();
        list.next();  // cursor on b
        std::vector<int> elsewhere;
        Item stranger{99, &elsewhere};
        list.remove(&stranger);  // absent: nothing
        EXPECT_EQ(list.count(), 3);
        list.remove(b);
        EXPECT_EQ(list.current(), c);  // the cursor was on it: moves on
        list.remove(a);
        EXPECT_EQ(list.current(), c);  // elsewhere: stays
        EXPECT_EQ(walk(list), std::vector<int>{3});
        list.append(f.make(4));
        list.clear();
        EXPECT_EQ(list.count(), 0);
        EXPECT_EQ(list.at_end(), 1);
        EXPECT_EQ(list.nth(0), nullptr);
        list.append(f.make(5));  // still usable; destroyed with the list
    }
    EXPECT_EQ(f.destroyed, (std::vector<int>{2, 1, 3, 4, 5}));
}

TEST(List, NotOwningListLeavesElementsAlone) {
    Fixture f;
    Item* a = f.make(1);
    Item* b = f.make(2);
    {
        List<Item> list(1);
        EXPECT_NE(list.not_owning(), 0);
        list.append(a);
        list.append(b);
        list.rewind();
        list.remove_current();
        list.clear();
        list.append(a);
    }
    EXPECT_TRUE(f.destroyed.empty());
    delete a;
    delete b;
}

TEST(List, OwnedTextsUseTheArrayDeleter) {
    List<char, std::default_delete<char[]>> lines;
    for (const char* text : {"ONE", "TWO"}) {
        char* copy = new char[4];
        std::memcpy(copy, text, 4);
        lines.append(copy);
    }
    EXPECT_STREQ(lines.nth(1), "TWO");
    lines.clear();  // under ASan a mismatched delete would show here
    EXPECT_EQ(lines.count(), 0);
}

}  // namespace
