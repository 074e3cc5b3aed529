/*
 * Checks Dictionary as a map from text keys to shared objects: how it prints, compares, stores and
 * removes entries, and how its typed lookups and key check fail. The helper builds dictionaries
 * through put(), and the cases read them back through get(), getCheckedValue() and
 * getCheckedDefaultValue(). An entry may hold an empty pointer, which differs from a missing entry
 * for hasKey() but not for a required lookup. Failures are caught by type, and where the text
 * matters it is checked together with its decoration.
 */
#include <gtest/gtest.h>

#include "com/tessarine/core/Array.h"
#include "com/tessarine/core/Boolean.h"
#include "com/tessarine/core/Dictionary.h"
#include "com/tessarine/core/Float64.h"
#include "com/tessarine/core/IllegalArgumentException.h"
#include "com/tessarine/core/Int32.h"
#include "com/tessarine/core/InvalidDictionaryKeyException.h"
#include "com/tessarine/core/NullPointerException.h"
#include "com/tessarine/core/String.h"
#include "support/ExceptionAssertions.h"

using namespace com::tessarine::core;

namespace {

// Puts the entries in the order given, so a key listed twice would end up with its last value,
// because put() replaces.
SPDictionary dictionaryOf(std::initializer_list<std::pair<std::string, SPObject>> entries) {
    SPDictionary dictionary = Dictionary::New();
    for (const auto& entry : entries) {
        dictionary->put(entry.first, entry.second);
    }
    return dictionary;
}

TEST(DictionaryTest, Texts) {
    EXPECT_EQ("Dictionary = [ ]", Dictionary::New()->toString());
    // The entries go in as b, a and come out as a, b: the text follows key order, not insertion
    // order.
    EXPECT_EQ("Dictionary = [ 'a' : 1, 'b' : x]",
              dictionaryOf({{"b", String::New("x")}, {"a", Int32::New(1)}})->toString());
    // Values print through their own texts, so dictionaries nest, and an empty pointer prints as
    // null instead of being dereferenced.
    EXPECT_EQ("Dictionary = [ 'e' : null, 'n' : Dictionary = [ 'k' : Array = []]]",
              dictionaryOf({{"n", dictionaryOf({{"k", Array::New()}})}, {"e", SPObject()}})->toString());
}

TEST(DictionaryTest, Equality) {
    const SPDictionary ab = dictionaryOf({{"a", Int32::New(1)}, {"b", Int32::New(2)}});
    // The rows vary one thing at a time against ab: a different key, a different value, a missing
    // entry, an empty value and objects of other classes. An Int32 equals another Int32 of the
    // same number, so values are compared by content and not by pointer.
    const struct {
        SPObject other;
        bool equal;
    } cases[] = {
        {dictionaryOf({{"a", Int32::New(1)}, {"b", Int32::New(2)}}), true},
        {dictionaryOf({{"a", Int32::New(1)}, {"c", Int32::New(2)}}), false},
        {dictionaryOf({{"a", Int32::New(1)}, {"b", Int32::New(3)}}), false},
        {dictionaryOf({{"a", Int32::New(1)}}), false},
        {dictionaryOf({{"a", Int32::New(1)}, {"b", SPObject()}}), false},
        {Array::New(), false},
        {String::New("Dictionary = [ ]"), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.equal, ab->equals(c.other)) << c.other->toString();
    }
    EXPECT_TRUE(Dictionary::New()->equals(Dictionary::New()));
    // Two empty values under the same key are equal, while an empty value and an object are not;
    // the comparison has to handle null on either side.
    EXPECT_TRUE(dictionaryOf({{"a", SPObject()}})->equals(dictionaryOf({{"a", SPObject()}})));
    EXPECT_FALSE(dictionaryOf({{"a", SPObject()}})->equals(dictionaryOf({{"a", Int32::New(1)}})));
}

TEST(DictionaryTest, PutReplacesAndRemoveForgets) {
    const SPDictionary dictionary = dictionaryOf({{"a", Int32::New(1)}});
    dictionary->put("a", Int32::New(2));
    EXPECT_EQ(1u, dictionary->size());
    EXPECT_EQ(2, std::dynamic_pointer_cast<Number>(dictionary->get("a"))->int32Value());

    // An empty pointer is stored as a real entry, so get() returning empty does not prove that the
    // key is absent; hasKey() tells the two apart.
    dictionary->put("empty", SPObject());
    EXPECT_TRUE(dictionary->hasKey("empty"));
    EXPECT_FALSE(dictionary->get("empty"));

    // Removing an unknown key is allowed and does not throw.
    dictionary->remove("missing");
    dictionary->remove("a");
    EXPECT_FALSE(dictionary->hasKey("a"));
    dictionary->clear();
    EXPECT_EQ(0u, dictionary->size());

    // Unlike put(), set() adds no entry here: the size stays 0 after clear().
    dictionary->set("a", Int32::New(1));
    EXPECT_EQ(0u, dictionary->size());
}

TEST(DictionaryTest, TypedLookups) {
    const SPDictionary dictionary =
        dictionaryOf({{"int", Int32::New(1)}, {"text", String::New("x")}, {"empty", SPObject()}});
    // The second argument says whether a value is required. The type argument may be a base class
    // of the stored object, as Number and Object are for an Int32.
    EXPECT_EQ("x", dictionary->getCheckedValue<String>("text", true)->getText());
    EXPECT_TRUE(dictionary->getCheckedValue<Number>("int", true));
    EXPECT_TRUE(dictionary->getCheckedValue<Object>("int", true));
    EXPECT_FALSE(dictionary->getCheckedValue<String>("absent", false));
    EXPECT_FALSE(dictionary->getCheckedValue<String>("empty", false));

    // For a required value, a key that holds an empty pointer is reported just like a missing one,
    // with the same message.
    for (const std::string key : {"absent", "empty"}) {
        try {
            dictionary->getCheckedValue<String>(key, true);
            FAIL() << key;
        } catch (const IllegalArgumentException& e) {
            EXPECT_TRUE(testsupport::IsDecorated(e.getMessage(), "IllegalArgumentException",
                                                 "Key " + key + " does not exist in dictionary", "getCheckedValue"));
        }
    }
    try {
        // Passing false excuses a missing value, not a wrong type: the Int32 still raises an
        // exception although Float64 is a number class too.
        dictionary->getCheckedValue<Float64>("int", false);
        FAIL() << "an Int32 was taken for a Float64";
    } catch (const IllegalArgumentException& e) {
        EXPECT_TRUE(testsupport::IsDecorated(e.getMessage(), "IllegalArgumentException",
                                             "Dictionary key 'int' is not of type com::tessarine::core::Float64",
                                             "getCheckedValue"));
    }
}

TEST(DictionaryTest, DefaultsAreFreshCopies) {
    const SPDictionary dictionary = dictionaryOf({{"flag", Boolean::New(false)}, {"int", Int32::New(1)}});
    // The default is passed as a plain object, not a shared pointer, so the lookup has to make a
    // new shared object from it. Two lookups therefore give two pointers, and neither result is
    // stored under the key.
    const Boolean defaultFlag(true);
    const SPBoolean first = dictionary->getCheckedDefaultValue<Boolean>("absent", defaultFlag);
    const SPBoolean second = dictionary->getCheckedDefaultValue<Boolean>("absent", defaultFlag);
    EXPECT_TRUE(first->boolValue());
    EXPECT_NE(first, second);
    EXPECT_FALSE(dictionary->hasKey("absent"));
    EXPECT_FALSE(dictionary->getCheckedDefaultValue<Boolean>("flag", defaultFlag)->boolValue());
    EXPECT_EQ("d", dictionary->getCheckedDefaultValue<String>("absent", String("d"))->getText());
    // The default does not stand in for a value of the wrong type; that still throws.
    EXPECT_THROW(dictionary->getCheckedDefaultValue<String>("int", String("d")), IllegalArgumentException);
}

TEST(DictionaryTest, ValidKeys) {
    const std::string valid[] = {"a", "b"};
    dictionaryOf({{"a", SPObject()}, {"b", SPObject()}})->checkValidKeys(valid, 2, "config");
    // A count of 0 is fine with an empty dictionary, since there is no key to refuse.
    Dictionary::New()->checkValidKeys(valid, 0, "config");

    // The count limits how much of the key array is used. With 2, a passes and c is the first
    // refused key, so d is not named; with 0 nothing is valid and a is reported.
    const struct {
        uint32 count;
        std::string text;
    } cases[] = {
        {2, "The 'config' dictionary has a key 'c' that is not inside its valid keys ['a', 'b']"},
        {0, "The 'config' dictionary has a key 'a' that is not inside its valid keys []"},
    };
    const SPDictionary withC = dictionaryOf({{"a", SPObject()}, {"c", SPObject()}, {"d", SPObject()}});
    for (const auto& c : cases) {
        try {
            withC->checkValidKeys(valid, c.count, "config");
            FAIL() << c.text;
        } catch (const InvalidDictionaryKeyException& e) {
            EXPECT_TRUE(
                testsupport::IsDecorated(e.getMessage(), "InvalidDictionaryKeyException", c.text, "checkValidKeys"));
        }
    }
    try {
        // A null array is refused even though the count is 0 and the dictionary has no keys to
        // check.
        Dictionary::New()->checkValidKeys(nullptr, 0, "config");
        FAIL() << "a null key list was accepted";
    } catch (const NullPointerException& e) {
        EXPECT_TRUE(testsupport::IsDecorated(e.getMessage(), "NullPointerException",
                                             "The given valid keys array cannot be null.", "checkValidKeys"));
    }
}

} // namespace
