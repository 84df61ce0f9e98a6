// Document dictionaries through the framework: nested dictionaries and 32-bit real entries, and
// the document's own dictionary behind CurrentDocument::dictionary.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "HostFixture.h"
#include "hdi/core/Dictionary.h"
#include "hdi/core/Document.h"
#include "hdi/core/Illustrator.h"

namespace {

using hdi::core::ai::Dictionary;

using Dictionaries = testing_support::HostTest;

// Each call asks the framework for a new wrapper onto the current document's dictionary. In the
// fixture's tests that document is `doc`, so whatever a wrapper writes can be checked directly in
// doc->dictionary()->entries.
std::unique_ptr<Dictionary> documentDictionary() {
    return hdi::core::Illustrator::instance()->currentDocument()->dictionary();
}

// Each case pairs the double given to setFloatEntry with the double read back. 0.1 returns as
// 0.10000000149011612, its nearest float widened again, while 0.1875 and 22.5 are exact. NaN reads
// as 0.0, and 1e-50, far below the smallest float, also reads as 0.0.
TEST(RealEntries, KeepThirtyTwoBitFloats) {
    const std::pair<double, double> cases[] = {
        {0.1, 0.10000000149011612},
        {0.1875, 0.1875},
        {22.5, 22.5},
        {std::nan(""), 0.0},
        {3.4028234663852886e38, 3.4028234663852886e38},
        // Above the largest float, but nearer to it than to infinity.
        {-3.4028235677973362e38, -3.4028234663852886e38},
        {1e-50, 0.0},
    };
    // A bare Dictionary with no document behind it. Every case overwrites the same key "x", so
    // each read sees only the latest store.
    Dictionary dict;
    for (const auto& [stored, read] : cases) {
        EXPECT_TRUE(dict.setFloatEntry("x", stored)) << stored;
        double value = 0.0;
        ASSERT_TRUE(dict.getFloatEntry("x", value));
        // EXPECT_EQ compares the doubles exactly. The NaN case passes only because the value read
        // is 0.0 and not NaN.
        EXPECT_EQ(value, read) << stored;
    }
}

// A number no float holds would be kept as some other number: the entry is left as it was.
TEST(RealEntries, ANumberThatWouldRoundToInfinityIsRefused) {
    // A known value that every refused store below must leave in place.
    Dictionary dict;
    ASSERT_TRUE(dict.setFloatEntry("x", 22.5));
    // 3.4028235677973366e38 is the halfway point between the largest float and 2^128, which rounds
    // up to infinity. 1e39 and -1e300 lie wholly outside the float range.
    for (const double beyond : {1e39, -1e300, 3.4028235677973366e38, std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity()}) {
        EXPECT_FALSE(dict.setFloatEntry("x", beyond)) << beyond;
        double value = 0.0;
        ASSERT_TRUE(dict.getFloatEntry("x", value));
        EXPECT_EQ(value, 22.5) << beyond;
        // A refused store under a key not yet present creates no entry, so the following read
        // fails.
        EXPECT_FALSE(dict.setFloatEntry("new", beyond));
        EXPECT_FALSE(dict.getFloatEntry("new", value));
    }
}

// The entries are written straight into the host dictionary as an int32, a string and a bool. This
// bypasses setFloatEntry, so none of them holds a real.
TEST_F(Dictionaries, OnlyARealEntryIsReadAsOne) {
    doc->dictionary()->entries = {{"int", std::int32_t{3}}, {"text", std::string("3")}, {"flag", true}};
    const auto dict = documentDictionary();
    for (const char* key : {"int", "text", "flag", "missing"}) {
        // 42.0 is a sentinel: a failed read must leave the output argument untouched.
        double value = 42.0;
        EXPECT_FALSE(dict->getFloatEntry(key, value)) << key;
        EXPECT_EQ(value, 42.0) << key;
    }
    Dictionary nested;
    // getDictEntry likewise refuses an entry that holds an int.
    EXPECT_FALSE(dict->getDictEntry("int", nested));
}

TEST_F(Dictionaries, ANestedDictionaryIsReachedThroughItsWrapper) {
    const auto dict = documentDictionary();
    Dictionary made;
    made.setFloatEntry("scale", 0.25);
    EXPECT_TRUE(dict->setDictEntry("entry", made));
    // setDictEntry copied made's content at the time of the call. Changing made afterwards does
    // not reach the stored entry, which is why the read below still gives 0.25.
    made.setFloatEntry("scale", 4.0);  // stored as it was; the wrapper refers to the new dictionary

    Dictionary found;
    ASSERT_TRUE(dict->getDictEntry("entry", found));
    double value = 0.0;
    ASSERT_TRUE(found.getFloatEntry("scale", value));
    EXPECT_EQ(value, 0.25);
    // found wraps the stored host dictionary itself rather than a copy. A write through it
    // therefore shows up under doc's "entry".
    found.setFloatEntry("gauge", 2.0);  // reaches the document
    const auto& stored = std::get<host::DictionaryPtr>(doc->dictionary()->entries.at("entry"));
    EXPECT_EQ(std::get<float>(stored->entries.at("gauge")), 2.0f);
    // Stored again under its key, it stays the same dictionary.
    EXPECT_TRUE(dict->setDictEntry("entry", found));
    // Storing the wrapper back under its own key keeps the same DictionaryPtr: the pointers
    // compare equal, so no new dictionary was made.
    EXPECT_EQ(std::get<host::DictionaryPtr>(doc->dictionary()->entries.at("entry")), stored);
}

TEST_F(Dictionaries, StoringReplacesWhateverTheKeyHeld) {
    // "a" starts as a float and "b" as a dictionary. The stores below swap these kinds, so each
    // key must give up its old type.
    doc->dictionary()->entries = {{"a", 1.5f}, {"b", host::Dictionary::make()}};
    const auto dict = documentDictionary();
    Dictionary empty;
    dict->setDictEntry("a", empty);
    dict->setFloatEntry("b", 2.0);
    Dictionary found;
    EXPECT_TRUE(dict->getDictEntry("a", found));
    double value = 0.0;
    EXPECT_TRUE(dict->getFloatEntry("b", value));
    EXPECT_EQ(value, 2.0);
}

// The first store copies the root while it holds only "x". The second copies it again, when it
// holds "x" and "self". So root.self has two entries, and root.self.self, the earlier copy, has
// one.
TEST_F(Dictionaries, ADictionaryStoredInsideItselfIsACopy) {
    const auto dict = documentDictionary();
    dict->setFloatEntry("x", 1.0);
    dict->setDictEntry("self", *dict);
    dict->setDictEntry("self", *dict);
    const auto& root = *doc->dictionary();
    const auto& first = std::get<host::DictionaryPtr>(root.entries.at("self"));
    const auto& second = std::get<host::DictionaryPtr>(first->entries.at("self"));
    EXPECT_EQ(second->entries.size(), 1u);  // x only: a copy of what was there before
}

// The wrapper stays usable after its document closes. The test checks only that it reads back what
// it stores, and that no document is current any longer.
TEST_F(Dictionaries, AWrapperOutlivesItsDocument) {
    const auto dict = documentDictionary();
    app().closeDocument(doc);
    dict->setFloatEntry("x", 1.0);
    double value = 0.0;
    EXPECT_TRUE(dict->getFloatEntry("x", value));
    EXPECT_EQ(hdi::core::Illustrator::instance()->currentDocument(), nullptr);
}

}  // namespace
