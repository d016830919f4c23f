// Object classes from objclass.dat files written by the data builder.
#include "world/objclass.h"

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"
#include "tests/world/world_files.h"
#include "tools/databuild/world_writer.h"

namespace {

using namespace databuild;

// Builds the file image in memory and gives it straight to the parser, so these tests need no file
// on disk. The name passed along is the one that fatal messages must repeat. The byte vector is
// gone when this returns, yet the tests go on to read names and texts, so the table must not point
// into it.
void parse(const std::vector<ClassSpec>& classes) {
    std::vector<uint8_t> bytes = objclass_build(classes);
    class_parse(bytes.data(), bytes.size(), "objclass.dat");
}

class Classes : public ::testing::Test {
   protected:
    // The class table is global, so it is emptied after each test. Whatever a test has hung on the
    // table itself must be taken off before this runs.
    void TearDown() override { class_free_all(); }
};

TEST_F(Classes, EveryTagNestedAndLookups) {
    ClassSpec a;
    a.name = "CARRIER";
    a.word1 = 12;
    a.id = 3;
    // Each entry pairs a variable number with its value. The numbers have gaps, and 2 is left out
    // so that a lookup of it can miss.
    a.variables = {
        {1, cv_list({cv_class(2), cv_class(3)})},
        {3, cv_list({cv_struct({cv_int(8), cv_class(2)}), cv_struct({cv_int(-2), cv_class(1)})})},
        {5, cv_enum({7, -1, 300})},
        {6, cv_long(-100000)},
        {7, cv_string("HELLO")},
        {9, cv_string("")},
        {10, cv_list({})},
        {11, cv_list({cv_list({cv_list({cv_int(42)})})})},
    };
    ClassSpec b;
    b.name = "MISSILE";
    b.id = 7;
    ClassSpec unnamed;  // empty name, same id as b
    unnamed.id = 7;
    parse({a, b, unnamed});

    // An assertion, not an expectation, because everything below indexes the table.
    ASSERT_EQ(class_count, 3);
    ObjClass* carrier = class_find_by_name("CARRIER");
    EXPECT_EQ(carrier, &class_table[0]);
    EXPECT_EQ(carrier->id, 3);
    EXPECT_EQ(carrier->class_value, 12);
    EXPECT_EQ(class_table[2].name, nullptr);
    EXPECT_EQ(class_find_by_id(7), &class_table[1]);  // the earlier of two

    ClassVariable* guns = class_find_variable(carrier, 1)->value;
    EXPECT_EQ(guns->tag, CLASS_TAG_LIST);
    // References in the file count from 1: cv_class(3) ends up at class_table[2]. It stands in the
    // first class, so it must work although its target is read later.
    EXPECT_EQ(class_list_item(guns, 1)->value.class_ref, &class_table[2]);  // a later class

    ClassVariable* tubes = class_find_variable(carrier, 3)->value;
    ClassVariable* second = class_list_item(tubes, 1);
    EXPECT_EQ(second->tag, CLASS_TAG_STRUCT);
    EXPECT_EQ(class_struct_item(second, 0)->value.integer, -2);
    // cv_class(1) is the carrier itself, hence id 3; a class may refer to itself.
    EXPECT_EQ(class_struct_item(second, 1)->value.class_ref->id, 3);

    ClassVariable* e = class_find_variable(carrier, 5)->value;
    // The three values show that elements keep their sign and may exceed a byte.
    EXPECT_EQ(class_enum_item(e, 0), 7);
    EXPECT_EQ(class_enum_item(e, 1), -1);
    EXPECT_EQ(class_enum_item(e, 2), 300);
    // A long is read through the same integer member as an int; -100000 would not fit in 16 bits.
    EXPECT_EQ(class_find_variable(carrier, 6)->value->value.integer, -100000);
    ClassVariable* s = class_find_variable(carrier, 7)->value;
    // The count of a string is its length without the terminator.
    EXPECT_EQ(s->count, 5);
    EXPECT_STREQ(s->value.text, "HELLO");
    EXPECT_EQ(class_find_variable(carrier, 9)->value->value.text, nullptr);
    // An empty list is still found, with count 0, whereas a number the class lacks gives a null
    // result.
    EXPECT_EQ(class_find_variable(carrier, 10)->value->count, 0);
    ClassVariable* deep = class_find_variable(carrier, 11)->value;
    EXPECT_EQ(class_list_item(class_list_item(class_list_item(deep, 0), 0), 0)->value.integer, 42);
    EXPECT_EQ(class_find_variable(carrier, 2), nullptr);
    EXPECT_EQ(class_find_variable(&class_table[1], 1), nullptr);  // no variables at all
}

// A class's own variables come first, then each parent together with all its ancestors before the
// next parent is tried.
TEST_F(Classes, ParentsAreSearchedAfterTheClassDepthFirst) {
    ClassSpec own, p1, p2, grand;
    own.name = "OWN";
    own.variables = {{1, cv_int(1)}};
    p1.name = "P1";
    p1.variables = {{1, cv_int(10)}, {2, cv_int(20)}};
    p2.name = "P2";
    p2.variables = {{3, cv_int(30)}, {4, cv_int(40)}};
    grand.name = "GRAND";
    grand.variables = {{3, cv_int(300)}};
    parse({own, p1, p2, grand});
    // The links are added by hand once the table exists, since they need the addresses of its
    // entries.
    ObjClass* parents_of_own[] = {&class_table[1], &class_table[2]};
    ObjClass* parents_of_p1[] = {&class_table[3]};
    class_table[0].parent_count = 2;
    class_table[0].parents = parents_of_own;
    class_table[1].parent_count = 1;
    class_table[1].parents = parents_of_p1;
    // Number 1 is also in P1 with 10; the class's own value hides it.
    EXPECT_EQ(class_find_variable(&class_table[0], 1)->value->value.integer, 1);
    EXPECT_EQ(class_find_variable(&class_table[0], 2)->value->value.integer, 20);
    EXPECT_EQ(class_find_variable(&class_table[0], 3)->value->value.integer, 300);  // via P1 first
    // Only P2 has number 4, so the search must come back from GRAND and go on to the second
    // parent.
    EXPECT_EQ(class_find_variable(&class_table[0], 4)->value->value.integer, 40);
    // The parent arrays are ours, not the table's.
    for (int i = 0; i < 2; ++i) {
        // These arrays are locals and are gone by the time TearDown frees the table, so pointer
        // and count are both cleared for the two entries that were given parents.
        class_table[i].parents = nullptr;
        class_table[i].parent_count = 0;
    }
}

// The unnamed class comes first, so the search must step over its null name to reach ATV. Case
// matters, and a name that is not found ends the program instead of returning null.
TEST_F(Classes, NameLookupIsExactAndSkipsUnnamedClasses) {
    ClassSpec unnamed, named;
    named.name = "ATV";
    parse({unnamed, named});
    EXPECT_EQ(class_find_by_name("ATV"), &class_table[1]);
    // EXPECT_EXIT runs the block in a child process and matches only its stderr, so the redirect
    // must come before the call. The parent's table survives for the next check.
    EXPECT_EXIT(
        {
            stdout_to_stderr();
            class_find_by_name("atv");
        },
        ::testing::ExitedWithCode(1), "No class found for atv\n");
    EXPECT_EXIT(
        {
            stdout_to_stderr();
            class_find_by_name("");
        },
        ::testing::ExitedWithCode(1), "No class found for \n");
}

// Indexes count from 0, so the first bad one equals the count: 0 for the empty list, 1 for the
// struct of one, 2 for the enum of two. These errors exit with 255, while lookup and parse errors
// exit with 1.
TEST_F(Classes, ElementIndexBoundsAreFatal) {
    ClassSpec c;
    c.name = "C";
    c.variables = {{1, cv_list({})}, {2, cv_struct({cv_int(1)})}, {3, cv_enum({1, 2})}};
    parse({c});
    ClassVariable* list = class_find_variable(&class_table[0], 1)->value;
    ClassVariable* str = class_find_variable(&class_table[0], 2)->value;
    ClassVariable* en = class_find_variable(&class_table[0], 3)->value;
    EXPECT_EXIT(
        {
            stdout_to_stderr();
            class_list_item(list, 0);
        },
        ::testing::ExitedWithCode(255), "Bounds overflow in Class list reference\n");
    EXPECT_EXIT(
        {
            stdout_to_stderr();
            class_struct_item(str, 1);
        },
        ::testing::ExitedWithCode(255), "Element overflow in Class structure reference\n");
    EXPECT_EXIT(
        {
            stdout_to_stderr();
            class_enum_item(en, 2);
        },
        ::testing::ExitedWithCode(255), "overflow in enum list Class reference\n");
    EXPECT_EXIT(
        {
            stdout_to_stderr();
            class_enum_item(list, 0);  // not an enum list at all
        },
        ::testing::ExitedWithCode(255), "overflow in enum list Class reference\n");
}

TEST_F(Classes, BadFilesEndTheProgramNamingTheFile) {
    ClassSpec bad_tag;
    bad_tag.name = "BROKEN";
    // The bad tag sits inside a list, but the message gives the class and the number of the outer
    // variable, 4. The parentheses are escaped because the expected text is a regular expression.
    bad_tag.variables = {{4, cv_list({cv_tag(9)})}};
    EXPECT_EXIT(
        {
            stdout_to_stderr();
            parse({bad_tag});
        },
        ::testing::ExitedWithCode(1), "Invalid class variable tag 9 in BROKEN\\(4\\)\n");

    ClassSpec bad_ref;
    bad_ref.name = "REF";
    // Two classes are parsed, so with references counted from 1 the value 3 is the first one past
    // the end.
    bad_ref.variables = {{1, cv_class(3)}};
    EXPECT_EXIT(
        {
            stdout_to_stderr();
            parse({bad_ref, ClassSpec{}});
        },
        ::testing::ExitedWithCode(1), "Bad data in objclass.dat: class reference");

    ClassSpec deep;
    deep.name = "DEEP";
    ClassValue v = cv_int(1);
    // Wraps the integer in 40 lists, one inside the other. Three levels parse in the first test,
    // so the depth limit lies somewhere between.
    for (int i = 0; i < 40; ++i) v = cv_list({v});
    deep.variables = {{1, v}};
    EXPECT_EXIT(
        {
            stdout_to_stderr();
            parse({deep});
        },
        ::testing::ExitedWithCode(1), "Bad data in objclass.dat: class variables nested");

    ClassSpec ok;
    ok.name = "CUT";
    ok.variables = {{1, cv_list({cv_int(1), cv_int(2)})}};
    // Built here and not through parse, because the buffer stays whole while only the size given
    // to the parser shrinks.
    std::vector<uint8_t> bytes = objclass_build({ok});
    // Cuts after 1 byte, after 5 bytes and just before the last byte, so the size has to be
    // checked all through the parse and not only at the start.
    for (size_t cut : {size_t(1), size_t(5), bytes.size() - 1}) {
        EXPECT_EXIT(
            {
                stdout_to_stderr();
                class_parse(bytes.data(), cut, "objclass.dat");
            },
            ::testing::ExitedWithCode(1), "Bad data in objclass.dat: .*cut short")
            << cut;
    }
}

TEST(ClassLoad, ReadsTheLibraryEntryAndReportsAMissingFile) {
    WorldFiles files(sample_world_entries());
    class_load("objclass.dat");
    EXPECT_EQ(class_count, databuild::SAMPLE_TYPE_COUNT);
    for (const char* name : {"STARBASTIONMK2", "INTERCEPTOR", "SHUTTLE1", "ATV", "CARGO", "SBOPEN"})
        EXPECT_NE(class_find_by_name(name), nullptr) << name;
    EXPECT_EQ(class_find_by_id(databuild::SAMPLE_ATV)->id, databuild::SAMPLE_ATV);
    EXPECT_EXIT(
        {
            stdout_to_stderr();
            class_load("nothere.dat");
        },
        ::testing::ExitedWithCode(1), "Failed to open nothere.dat\n");
}

}  // namespace
