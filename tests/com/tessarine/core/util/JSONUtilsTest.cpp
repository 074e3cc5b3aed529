/*
 * Pins down the translation between JSON text and the boxed object tree, in both directions.
 * Reading goes through JSONToSPObject, which picks a box type for each number, tolerates some
 * loose syntax, throws IllegalArgumentException for text it cannot parse and can pass the objects
 * it builds to a validator. Writing goes through SPObjectToJSON, whose exact output is compared,
 * including escapes, digits and key order. The round trip test joins the two halves and so depends
 * on both.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "com/tessarine/core/Array.h"
#include "com/tessarine/core/Boolean.h"
#include "com/tessarine/core/Data.h"
#include "com/tessarine/core/Dictionary.h"
#include "com/tessarine/core/Error.h"
#include "com/tessarine/core/Float32.h"
#include "com/tessarine/core/Float64.h"
#include "com/tessarine/core/Function.h"
#include "com/tessarine/core/IllegalArgumentException.h"
#include "com/tessarine/core/Int32.h"
#include "com/tessarine/core/Int64.h"
#include "com/tessarine/core/UInt64.h"
#include "com/tessarine/core/util/JSONUtils.h"

using namespace com::tessarine::core;
using com::tessarine::core::util::JSONUtils;

namespace {

// Parses without a validator. The text is handed over as a C string, so it would end at a raw NUL
// byte, and the result is a null pointer for the JSON value null.
SPObject parse(const std::string& json) {
    return JSONUtils::JSONToSPObject(json.c_str(), nullptr);
}

TEST(JSONUtilsTest, ValuesBecomeBoxes) {
    const SPArray array = std::dynamic_pointer_cast<Array>(parse("[1, -2, 1.0, 1e3, \"a\", null, true]"));
    ASSERT_TRUE(array);
    // The spelling decides the type: 1.0 and 1e3 become Float64 although their values are whole.
    // The null stays in the array as an empty pointer, so it keeps its place.
    const SPArray expected =
        std::make_shared<Array>(Array::Elements{Int32::New(1), Int32::New(-2), Float64::New(1.0), Float64::New(1000.0),
                                                String::New("a"), SPObject(), Boolean::New(true)});
    EXPECT_TRUE(expected->equals(array)) << array->toString();
}

// The change from Int32 to Float64 comes at 2147483648 going up and at -2147483640 going down. An
// exponent makes a real whatever the size, as 1E2 shows.
TEST(JSONUtilsTest, IntegersThatFitIn32BitsAreInt32AndAllOthersAreReals) {
    const struct {
        const char* json;
        bool isInt32;
        float64 value;
    } cases[] = {
        {"2147483647", true, 2147483647.0},
        {"-2147483639", true, -2147483639.0},
        {"-2147483640", false, -2147483640.0},
        {"2147483648", false, 2147483648.0},
        {"3000000000", false, 3e9},
        {"4294967289", false, 4294967289.0},
        {"4294967290", false, 4294967290.0},
        {"5000000000", false, 5e9},
        {"-0", true, 0.0},
        {"1E2", false, 100.0},
        {"18446744073709551616", false, 18446744073709551616.0},
    };
    for (const auto& c : cases) {
        const SPObject number = parse(c.json);
        EXPECT_EQ(c.isInt32, std::dynamic_pointer_cast<Int32>(number) != nullptr) << c.json;
        // Both casts are checked because a box of some third type, such as Int64, would satisfy
        // the first check in the rows that expect a real.
        EXPECT_EQ(!c.isInt32, std::dynamic_pointer_cast<Float64>(number) != nullptr) << c.json;
        // Exact comparison is fine here: a float64 holds whole numbers up to 2^53 exactly, and the
        // largest row, 2^64, is a power of two.
        EXPECT_EQ(c.value, std::dynamic_pointer_cast<Number>(number)->float64Value()) << c.json;
    }
}

TEST(JSONUtilsTest, ReadingIsLenientWhereItShouldBe) {
    EXPECT_EQ("Dictionary = [ 'a' : 1]", parse("/* c */ {\"a\": // note\n 1}")->toString());
    EXPECT_EQ("Array = [1]", parse("[1] and then anything")->toString());
    EXPECT_EQ("Array = [7]", parse("\xEF\xBB\xBF[7]")->toString());
    // With a repeated key the later value wins.
    EXPECT_EQ("Dictionary = [ 'k' : 2]", parse("{\"k\": 1, \"k\": 2}")->toString());
    EXPECT_EQ("s", parse("\"s\"")->toString());
    // The escape stands for a NUL character, and the resulting text ends there.
    EXPECT_EQ("ab", parse("\"ab\\u0000cd\"")->toString());
    // A null result is not a sign of failure, since text that cannot be parsed throws instead.
    EXPECT_FALSE(parse("null"));
}

TEST(JSONUtilsTest, UnparsableTextThrowsWithTheReadersErrors) {
    for (const std::string json : {"", "}", "[1,", "{\"a\" 1}"}) {
        try {
            parse(json);
            FAIL() << "'" << json << "' was parsed";
        } catch (const IllegalArgumentException& e) {
            // The expected head stops right after "Line ", so the position and the reader's own
            // wording are left open.
            const std::string head = "JSONToSPObject received a JSON string that could not be parsed. Text:\"" + json +
                                     "\"\nErrors found:* Line ";
            EXPECT_EQ(0u, e.getMessage().find(head)) << e.getMessage();
        }
    }
    // Called directly because parse() takes a std::string, which cannot be built from a null
    // pointer.
    EXPECT_THROW(JSONUtils::JSONToSPObject(nullptr, nullptr), IllegalArgumentException);
    try {
        parse(std::string(5000, '['));
        FAIL() << "nesting past the reader's limit was parsed";
    } catch (const IllegalArgumentException& e) {
        EXPECT_NE(std::string::npos, e.getMessage().find("\nErrors found:* ")) << e.getMessage();
    }
}

// Notes the text of each object at the moment of the call, so a later change to the tree does not
// alter what was seen. Assigning to the reference swaps the object in the tree. The unchecked cast
// relies on being called for JSON objects only, never for arrays or plain values.
class RecordingValidator : public JSONUtils::JSONObjectValidator {
public:
    std::vector<std::string> seen;

    void validate(SPObject& object) override {
        seen.push_back(object->toString());
        if (std::dynamic_pointer_cast<Dictionary>(object)->hasKey("replace")) {
            object = String::New("replaced");
        }
    }
};

// The inner object is seen and replaced first, then the empty one in the list, and the root last,
// which is why the root's text already shows 'inner' : replaced.
TEST(JSONUtilsTest, TheValidatorSeesObjectsChildrenFirstAndMayReplaceThem) {
    RecordingValidator validator;
    const SPObject root = JSONUtils::JSONToSPObject("{\"inner\": {\"replace\": 1}, \"list\": [{}]}", &validator);
    EXPECT_EQ("Dictionary = [ 'inner' : replaced, 'list' : Array = [Dictionary = [ ]]]", root->toString());
    const std::vector<std::string> expected = {
        "Dictionary = [ 'replace' : 1]", "Dictionary = [ ]",
        "Dictionary = [ 'inner' : replaced, 'list' : Array = [Dictionary = [ ]]]"};
    EXPECT_EQ(expected, validator.seen);
}

// Infinity and NaN have no JSON form and become null. 16777217 is 2^24 + 1, which a float32 cannot
// hold, so the box already contains 16777216. A string is cut at its first NUL, control characters
// and the apostrophe are escaped, and UTF-8 bytes pass unchanged. The Error and Function rows give
// JavaScript notation rather than strict JSON.
TEST(JSONUtilsTest, WritingValues) {
    const std::pair<SPObject, std::string> cases[] = {
        {SPObject(), "null"},
        {Boolean::New(false), "false"},
        {Int32::New(-5), "-5"},
        {Number::New(std::numeric_limits<uint64>::max()), "18446744073709551615"},
        {Float64::New(1700000000.5), "1700000000.5"},
        {Float64::New(0.1), "0.1"},
        {Float64::New(1.0 / 3.0), "0.3333333333333333"},
        {Float64::New(1e300), "1e+300"},
        {Float64::New(-0.0), "-0"},
        {Float64::New(std::numeric_limits<float64>::infinity()), "null"},
        {Float64::New(std::nan("")), "null"},
        {Float32::New(0.1f), "0.1"},
        {Float32::New(16777217.0f), "16777216"},
        {String::New("it's"), "\"it\\u0027s\""},
        {String::New("a\"\\/\b\f\n\r\t\x01\x1f\xc3\xa9"), "\"a\\\"\\\\/\\b\\f\\n\\r\\t\\u0001\\u001F\xc3\xa9\""},
        {String::New(std::string("cut\0here", 8)), "\"cut\""},
        {std::make_shared<Error>(3, "it's \"x\"", SPObject()), "{ message:\"it\\u0027s \\\"x\\\"\", code: 3 }"},
        {std::make_shared<Function>(Function::SyncFunctionWrapper(), Function::AsyncFunctionWrapper()), "function(){}"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.second, JSONUtils::SPObjectToJSON(c.first));
    }
    EXPECT_EQ("\"x\"", JSONUtils::SPObjectToJSONString(String::New("x"))->getText());
}

TEST(JSONUtilsTest, ContainersAreWrittenInKeyOrderWithEscapedKeys) {
    EXPECT_EQ("{\"a\":[],\"b\":1}", JSONUtils::SPObjectToJSON(parse("{\"b\":1,\"a\":[]}")));
    const SPDictionary dictionary = Dictionary::New();
    // Array::New(2) yields two empty elements, which are written as null.
    dictionary->put("a\"b'", Array::New(2));
    EXPECT_EQ("{\"a\\\"b\\u0027\":[null,null]}", JSONUtils::SPObjectToJSON(dictionary));
}

TEST(JSONUtilsTest, TreesSurviveARoundTrip) {
    // Text equality needs input already in the writer's form: keys in order, no spaces, shortest
    // digits. The values must keep their type too; a Float64 of -0.0, for one, is written as -0
    // and read back as an Int32.
    const std::string json = "{\"list\":[1,2.5,\"two\\nlines\",true,null,{\"deep\":[]}],\"real\":1700000000.5}";
    const SPObject tree = parse(json);
    EXPECT_EQ(json, JSONUtils::SPObjectToJSON(tree));
    EXPECT_TRUE(tree->equals(parse(JSONUtils::SPObjectToJSON(tree))));
}

// The Data sits inside an array to show that the refusal also comes from nested elements, and that
// the message names the class of the element, not of the container.
TEST(JSONUtilsTest, ObjectsWithoutAJSONFormAreRefused) {
    const SPArray array = Array::New();
    array->add(Data::New("bytes"));
    try {
        JSONUtils::SPObjectToJSON(array);
        FAIL() << "a Data was written";
    } catch (const IllegalArgumentException& e) {
        EXPECT_EQ("SPObjectToJSON received an object it doesn't know how to translate to JSON. Object is of class "
                  "com::tessarine::core::Data",
                  e.getMessage());
    }
}

} // namespace
