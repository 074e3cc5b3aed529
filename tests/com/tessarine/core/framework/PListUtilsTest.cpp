/*
 * Pins down how PListUtils turns a Dictionary into property-list XML and back. Most tests build a
 * dictionary with dictionaryOf, send it through the writer, the reader or both, and compare by
 * equals or by the exact text. Others feed the reader hand-made text, to fix what it accepts,
 * which exception it throws for the rest and where its nesting bound lies. The writer is held to
 * one promise throughout: what it writes reads back equal, and what could not read back is refused
 * with an exception. Tests share only the constant strings below, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "com/tessarine/core/Array.h"
#include "com/tessarine/core/Boolean.h"
#include "com/tessarine/core/Data.h"
#include "com/tessarine/core/Dictionary.h"
#include "com/tessarine/core/Exception.h"
#include "com/tessarine/core/Float32.h"
#include "com/tessarine/core/Float64.h"
#include "com/tessarine/core/IllegalArgumentException.h"
#include "com/tessarine/core/Int16.h"
#include "com/tessarine/core/Int32.h"
#include "com/tessarine/core/Int64.h"
#include "com/tessarine/core/Int8.h"
#include "com/tessarine/core/NumberFormatException.h"
#include "com/tessarine/core/String.h"
#include "com/tessarine/core/UInt16.h"
#include "com/tessarine/core/UInt32.h"
#include "com/tessarine/core/UInt64.h"
#include "com/tessarine/core/UInt8.h"
#include "com/tessarine/core/framework/PListUtils.h"
#include "support/ExceptionAssertions.h"

using namespace com::tessarine::core;
using com::tessarine::core::framework::PListUtils;
using namespace std::string_literals;

namespace {

// Everything the writer puts before the root dict, on one line and with the plist element left
// open, so an expected text must add the closing tag itself. The tests compare it byte for byte: a
// line break or blank added by the writer would fail them.
const std::string HEADER = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">"
                           "<plist version=\"1.0\">";

// The characters TinyXML skips like white space in a UTF-8 document.
const std::string U_FEFF = "\xEF\xBB\xBF";
// U+FFFE and U+FFFF take three UTF-8 bytes each, as U+FEFF does. The writer tests expect them as
// decimal references, &#65534; and &#65535;.
const std::string U_FFFE = "\xEF\xBF\xBE";
const std::string U_FFFF = "\xEF\xBF\xBF";

// Puts the entries in the order listed. That order does not matter to the expected texts, since
// the writer goes by key order.
SPDictionary dictionaryOf(std::initializer_list<std::pair<std::string, SPObject>> entries) {
    const SPDictionary dictionary = Dictionary::New();
    for (const auto& entry : entries) {
        dictionary->put(entry.first, entry.second);
    }
    return dictionary;
}

// The int64 parameter makes Number::New build an Int64 whatever literal is passed, and that is the
// class the reader gives an integer that fits. Expected dictionaries therefore use this in place
// of Int32.
SPObject integer(int64 value) {
    return Number::New(value);
}

// Exceptions from either half pass through to the calling test, so a value the writer refuses
// shows up as a failure there and not as an unequal result.
SPDictionary roundTrip(const SPDictionary& dictionary) {
    return PListUtils::parsePList(PListUtils::fromDictionaryToPList(dictionary));
}

// Writes a dictionary with the single key "s" and cuts away the fixed frame around its value,
// leaving the characters between the string tags: "x<y" gives "x&lt;y". Both ends of the frame are
// checked first, because a changed header would otherwise shift the cut and make the escaping look
// wrong.
std::string writtenString(const std::string& text) {
    const std::string written = PListUtils::fromDictionaryToPList(dictionaryOf({{"s", String::New(text)}}));
    const std::string head = HEADER + "<dict><key>s</key><string>";
    const std::string tail = "</string></dict></plist>";
    EXPECT_EQ(head, written.substr(0, head.size()));
    EXPECT_EQ(tail, written.substr(written.size() - tail.size()));
    return written.substr(head.size(), written.size() - head.size() - tail.size());
}

// The entries are listed as s, i, r, b, t, e, l on purpose, and must come out as b, e, i, l, r, s,
// t.
TEST(PListUtilsTest, WritesOneLineWithEntriesInKeyOrder) {
    const SPDictionary dictionary = dictionaryOf({
        {"s", String::New("a<b&c>")},
        {"i", Int32::New(7)},
        {"r", Float64::New(0.25)},
        {"b", Boolean::New(false)},
        {"t", Boolean::New(true)},
        {"e", String::New("")},
        {"l", std::make_shared<Array>(
                  Array::Elements{std::make_shared<UInt8>(1), String::New("x y"), Dictionary::New(), Array::New()})},
    });
    // Empty strings, dictionaries and arrays are written as an opening and a closing tag, while
    // booleans are single self-closed elements. The UInt8 becomes a plain integer, because the
    // text does not record a number's width.
    EXPECT_EQ(HEADER + "<dict><key>b</key><false/><key>e</key><string></string><key>i</key><integer>7</integer>"
                       "<key>l</key><array><integer>1</integer><string>x y</string><dict></dict><array></array>"
                       "</array><key>r</key><real>0.25</real><key>s</key><string>a&lt;b&amp;c&gt;</string>"
                       "<key>t</key><true/></dict></plist>",
              PListUtils::fromDictionaryToPList(dictionary));
    // An empty root takes the same form, with nothing between its tags.
    EXPECT_EQ(HEADER + "<dict></dict></plist>", PListUtils::fromDictionaryToPList(Dictionary::New()));
}

// The reader condenses white space before it decodes references, and drops a
// text of white space alone, so such white space is written in a form that
// survives; a single blank between two characters stays as it is. The
// characters it skips like white space are always references.
TEST(PListUtilsTest, WritesWhiteSpaceThatReadingWouldChangeAsReferences) {
    // The second member is what stands between the string tags. A blank stays plain only with
    // ordinary characters on both sides: in "a \nb" it touches a line feed, so both become
    // references. White space alone goes into a CDATA section instead, but a blank followed by
    // U+FEFF does not count as that and becomes two references. The text "&#32;" has its ampersand
    // escaped, so that it reads back as those five characters and not as a blank.
    const struct {
        std::string text;
        std::string written;
    } cases[] = {
        {"a b c", "a b c"},
        {"  a  b ", "&#32;&#32;a&#32;&#32;b&#32;"},
        {"a\tb\nc\rd", "a&#9;b&#10;c&#13;d"},
        {"a \nb", "a&#32;&#10;b"},
        {" ", "<![CDATA[ ]]>"},
        {"\t\n", "<![CDATA[\t\n]]>"},
        {"&#32;", "&amp;#32;"},
        {U_FEFF + "a" + U_FEFF, "&#65279;a&#65279;"},
        {U_FFFE + U_FFFF, "&#65534;&#65535;"},
        {" " + U_FEFF, "&#32;&#65279;"},
        {"\xEF\xBB\xBE\xEF\xBF\xBD", "\xEF\xBB\xBE\xEF\xBF\xBD"}, // U+FEFE and U+FFFD are not skipped
    };
    // The raw text is added to the failure message, since the written form alone does not tell
    // which case failed.
    for (const auto& c : cases) {
        EXPECT_EQ(c.written, writtenString(c.text)) << c.text;
    }
}

TEST(PListUtilsTest, EverythingWrittenReadsBackExactly) {
    // Keys go through the same escaping as values, so blank, empty and marked keys are here too.
    // "\xE9tude" passes although it is not valid UTF-8: E9 announces three bytes and two more do
    // follow it, whereas "caf\xE9" is refused in a later test. Among the reals, 0.1 has no exact
    // binary form and 5e-324 is the smallest positive float64, so both come back only if enough
    // digits are written.
    const SPDictionary written = dictionaryOf({
        {"", String::New("the empty key")},
        {"  spaced\tkey ", String::New("  a  b ")},
        {" ", String::New(" ")},
        {"empty", String::New("")},
        {"lines", String::New("line 1\r\nline 2\n\n")},
        {"white", String::New("\t \n\v\f\r")},
        {"markup", String::New("<a href=\"x\">&amp;</a> ]]>")},
        {"utf8", String::New("caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80")},
        {"latin1", String::New("\xE9tude")},
        {U_FEFF + "marked key", String::New(U_FEFF + "marked")},
        {U_FFFE, String::New(U_FFFF)},
        {"skipped", String::New(U_FFFE + U_FFFF + " a" + U_FEFF + "b " + U_FFFE)},
        {"spacedSkipped", String::New(" " + U_FEFF + " ")},
        {"real", Float64::New(1700000000.5)},
        {"tenth", Float64::New(0.1)},
        {"tiny", Float64::New(5e-324)},
        {"huge", Float64::New(std::numeric_limits<float64>::max())},
        {"negativeZero", Float64::New(-0.0)},
        {"largestUInt64", Number::New(std::numeric_limits<uint64>::max())},
        {"int64Limits", std::make_shared<Array>(Array::Elements{Number::New(std::numeric_limits<int64>::min()),
                                                                Number::New(std::numeric_limits<int64>::max())})},
        {"nested", dictionaryOf({{"deeper", std::make_shared<Array>(Array::Elements{Boolean::New(true), Array::New(),
                                                                                    dictionaryOf({})})}})},
    });
    // On a failure both the written text and the dictionary read are printed, which shows whether
    // the writer or the reader lost something.
    const SPDictionary read = roundTrip(written);
    EXPECT_TRUE(written->equals(read)) << PListUtils::fromDictionaryToPList(written) << "\n" << read->toString();
    // Negative zero compares equal to zero in floating point, so the sign bit needs a check of its
    // own.
    EXPECT_TRUE(std::signbit(read->getCheckedValue<Float64>("negativeZero", true)->float64Value()));
}

// Texts are copied in runs between the characters that need writing out:
// those characters at the runs' ends, next to each other and at the text's
// ends, in texts large enough to outgrow any guess of the written length.
TEST(PListUtilsTest, LargeTextsWithCharactersToWriteOutReadBackExactly) {
    // Pieces of two to sixteen bytes, repeated 20000 times, give texts from 40,000 to 320,000
    // bytes. Some consist of nothing but characters to write out, one has none, and the others mix
    // both.
    const std::string pieces[] = {"a<b", "&&", "> x", "  ", "\t\n", "\xC3\xA9 \xEF\xBB\xBF", "plain words only"};
    for (const std::string& piece : pieces) {
        std::string text;
        for (int i = 0; i < 20000; ++i) {
            text += piece;
        }
        // The text is tried bare, then with characters to write out at both ends. The additions
        // also change the case for the white space pieces: bare, they are white space alone, and
        // with "<" in front they no longer are.
        for (const std::string& written : {text, "<" + text + " ", " " + text + "&"}) {
            const SPDictionary read = roundTrip(dictionaryOf({{written, String::New(written)}}));
            EXPECT_TRUE(dictionaryOf({{written, String::New(written)}})->equals(read)) << piece;
        }
    }
    // The same borders in a text short enough to spell out: three neighbours to escape, a single
    // blank that stays, and two blanks at the end that become references.
    EXPECT_EQ("x&lt;&amp;&gt;y z&#32;&#32;", writtenString("x<&>y z  "));
}

// A list written in pieces is the whole text, whatever falls on the pieces' borders: small entries, a text far
// larger than a piece with characters to write out all along it, and entries after it.
TEST(PListUtilsTest, AListWrittenInPiecesIsTheWholeText) {
    // Grows past 300,000 bytes from a line that has quotes, an ampersand, a less-than sign, a
    // double blank, a two-byte character and a tab, so that borders between pieces can fall close
    // to characters that are written out.
    std::string large;
    while (large.size() < 300000) {
        large += "{\"name\":\"Ann & Bob\",\"hp<max\":true}  \xC3\xA9\t";
    }
    const SPDictionary dictionary = dictionaryOf({
        {"a small one", String::New("x<y")},
        {"large", String::New(large)},
        {"many", std::make_shared<Array>(Array::Elements(5000, String::New("one more entry &")))},
        {"z after", dictionaryOf({{"n", integer(7)}})},
    });
    std::string pieces;
    std::size_t count = 0;
    // The sink gets bytes with a length, so it appends by length and does not look for a
    // terminator. It must never be called with an empty piece.
    PListUtils::writeDictionaryAsPList(dictionary, [&pieces, &count](const char* bytes, std::size_t length) {
        EXPECT_NE(0u, length);
        pieces.append(bytes, length);
        ++count;
    });
    // Joining the pieces in call order has to give exactly what the one-string writer returns.
    EXPECT_EQ(PListUtils::fromDictionaryToPList(dictionary), pieces);
    // Without this the test would also pass if the whole text arrived in one call, and no border
    // would have been tried.
    EXPECT_LT(1u, count);
}

// The text keeps a number's value but not its class. Integers return as Int64 where they fit and
// as UInt64 above that: 9223372036854775808 is one more than the largest int64. Reals return as
// Float64.
TEST(PListUtilsTest, NumbersComeBackAsInt64UInt64OrFloat64) {
    const SPDictionary read = roundTrip(dictionaryOf({
        {"int8", std::make_shared<Int8>(-8)},
        {"uint16", std::make_shared<UInt16>(16)},
        {"uint32", std::make_shared<UInt32>(4000000000u)},
        {"uint64", Number::New(uint64(9223372036854775808ull))},
        {"float32", Float32::New(0.1f)},
    }));
    // The float32 0.1f is expected as its own value widened to float64, about 0.10000000149, and
    // not as the float64 0.1, which is a different number.
    const SPDictionary expected = dictionaryOf({
        {"int8", integer(-8)},
        {"uint16", integer(16)},
        {"uint32", integer(4000000000)},
        {"uint64", Number::New(uint64(9223372036854775808ull))},
        {"float32", Float64::New(static_cast<float64>(0.1f))},
    });
    EXPECT_TRUE(expected->equals(read)) << read->toString();
}

TEST(PListUtilsTest, RefusesToWriteWhatCouldNotBeReadBack) {
    // Each row names the function that the decorated message must mention, which tells where the
    // writer noticed the problem. The strings with a NUL use the s suffix, because a plain literal
    // would end at the NUL and test a shorter text. E9 announces three bytes: "caf\xE9" ends right
    // after it and "\xE9<" has just one byte more, so both are incomplete.
    const struct {
        SPObject value;
        std::string key;
        std::string text;
        std::string function;
    } cases[] = {
        {Data::New("bytes"), "k", "Unknown object class 'com::tessarine::core::Data' to be processed as a plist node",
         "fromObjectToPList"},
        {SPObject(), "k", "An empty object cannot be processed as a plist node", "fromObjectToPList"},
        {Float64::New(std::numeric_limits<float64>::infinity()), "k",
         "The real number inf cannot be processed as a plist node: only finite reals read back", "realText"},
        {Float64::New(std::nan("")), "k",
         "The real number nan cannot be processed as a plist node: only finite reals read back", "realText"},
        {Float32::New(-std::numeric_limits<float32>::infinity()), "k",
         "The real number -inf cannot be processed as a plist node: only finite reals read back", "realText"},
        {String::New("a\0b"s), "k",
         "A key or string holding a NUL character cannot be processed as a plist node (the text would end there "
         "when read)",
         "toCharacterData"},
        {String::New("v"), "\0"s,
         "A key or string holding a NUL character cannot be processed as a plist node (the text would end there "
         "when read)",
         "toCharacterData"},
        {String::New("caf\xE9"), "k",
         "A key or string with an incomplete UTF-8 sequence cannot be processed as a plist node (it would not read "
         "back)",
         "toCharacterData"},
        {String::New("\xE9<"), "k",
         "A key or string with an incomplete UTF-8 sequence cannot be processed as a plist node (it would not read "
         "back)",
         "toCharacterData"},
    };
    for (const auto& c : cases) {
        // The value sits in an array inside the dictionary, so the refusal has to come out from a
        // nested level and not only from a direct entry.
        const SPDictionary dictionary = dictionaryOf({{c.key, std::make_shared<Array>(Array::Elements{c.value})}});
        try {
            // FAIL leaves the whole test at once, so the first case that is written without an
            // exception also stops the cases after it.
            PListUtils::fromDictionaryToPList(dictionary);
            FAIL() << c.text;
        } catch (const IllegalArgumentException& e) {
            EXPECT_TRUE(testsupport::IsDecorated(e.what(), "IllegalArgumentException", c.text, c.function));
        }
        // The writer that hands out pieces must refuse the same input. The sink ignores what it
        // gets, so nothing is said here about pieces delivered before the exception.
        EXPECT_THROW(PListUtils::writeDictionaryAsPList(dictionary, [](const char*, std::size_t) {}),
                     IllegalArgumentException)
            << c.text;
    }
    // A null dictionary is refused by exception too, and is not written as an empty list.
    EXPECT_THROW(PListUtils::fromDictionaryToPList(SPDictionary()), IllegalArgumentException);
}

TEST(PListUtilsTest, ReadsAHandWrittenList) {
    // Covers forms the writer does not produce: indentation between elements, self-closed strings,
    // quote and hexadecimal references, content inside a true element and a repeated key.
    const SPDictionary read = PListUtils::parsePList(R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
  <dict>
    <key>name</key>       <string>  A   game
        title  </string>
    <key>entities</key>   <string>&lt;&amp;&gt;&quot;&apos;&#65;&#x42;</string>
    <key>empty</key>      <string/>
    <key>count</key>      <integer>12</integer>
    <key>negative</key>   <integer> -5 </integer>
    <key>ratio</key>      <real>1.5</real>
    <key>on</key>         <true>ignored</true>
    <key>off</key>        <false/>
    <key>list</key>
    <array>
      <string>x</string>
      <array><integer>1</integer></array>
      <dict><key>k</key><string>v</string></dict>
    </array>
    <key>count</key>      <integer>13</integer>
    <key>beyondInt64</key><integer>18446744073709551615</integer>
  </dict>
</plist>
)");
    // The name's blanks and line break condense to single blanks with none at the ends. The key
    // "count" appears twice and the later 13 wins over 12. The content of the true element is
    // ignored, the blanks around -5 do no harm, and the largest uint64 comes back unsigned.
    const SPDictionary expected = dictionaryOf({
        {"name", String::New("A game title")},
        {"entities", String::New("<&>\"'AB")},
        {"empty", String::New("")},
        {"count", integer(13)},
        {"negative", integer(-5)},
        {"ratio", Float64::New(1.5)},
        {"on", Boolean::New(true)},
        {"off", Boolean::New(false)},
        {"list",
         std::make_shared<Array>(Array::Elements{String::New("x"), std::make_shared<Array>(Array::Elements{integer(1)}),
                                                 dictionaryOf({{"k", String::New("v")}})})},
        {"beyondInt64", Number::New(std::numeric_limits<uint64>::max())},
    });
    EXPECT_TRUE(expected->equals(read)) << read->toString();
    // Neither the XML declaration nor the document type is required, and a self-closed dict is an
    // empty dictionary.
    EXPECT_EQ(0u, PListUtils::parsePList("<plist><dict/></plist>")->size());
}

// The writer writes the empty key as an empty element; condensing makes a key
// of white space alone the same thing.
TEST(PListUtilsTest, AnEmptyKeyElementIsTheEmptyKey) {
    // The braces hold plain character pointers, and the loop variable turns each into a
    // std::string so that it can be joined with the text around it.
    for (const std::string key : {"<key></key>", "<key/>", "<key>  \n </key>"}) {
        const SPDictionary read = PListUtils::parsePList("<plist><dict>" + key + "<integer>1</integer></dict></plist>");
        EXPECT_TRUE(dictionaryOf({{"", integer(1)}})->equals(read)) << key << ": " << read->toString();
    }
}

// The messages are compared as they stand, odd wording included, so changing an error text in the
// reader means changing its row here.
TEST(PListUtilsTest, MalformedOrForeignTextThrowsTheReadersErrors) {
    // BARE is an Exception of exactly that class with a plain message, DECORATED an
    // IllegalArgumentException whose message also names a function, and NUMBER a
    // NumberFormatException with a plain message.
    enum Kind { BARE, DECORATED, NUMBER };
    // A comment node counts like an element: beside the root dict it is a sibling too many, and in
    // an array it is a node of the wrong type. The integer limits are missed by one on either
    // side, -9223372036854775809 below int64 and 18446744073709551616 above uint64, and 1e999 is
    // beyond the range of float64.
    const struct {
        std::string text;
        Kind kind;
        std::string message;
        std::string function;
    } cases[] = {
        {"", DECORATED, "Could not parse the given string: ", "PListUtils::parsePList"},
        {"<plist><dict></plist>", DECORATED, "Could not parse the given string: <plist><dict></plist>",
         "PListUtils::parsePList"},
        {"<?xml version=\"1.0\"?><plist><dict><key>a</key>", DECORATED,
         "Could not parse the given string: <?xml version=\"1.0\"?><plist><dict><key>a</key>",
         "PListUtils::parsePList"},
        {"<other/>", BARE, "There is no 'root' node inside the string to be parsed: <other/>", ""},
        {"<plist/>", BARE, "There is no 'dict' node inside the string to be parsed: <plist/>", ""},
        {"<plist><array/></plist>", BARE,
         "The found 'array' root node when dict'plist' was expected inside the string to be parsed: "
         "<plist><array/></plist>",
         ""},
        {"<plist><dict/><dict/></plist>", BARE,
         "The 'dict' node seems to have '1' siblings and '0' siblings were expected inside the 'string to be parsed: "
         "<plist><dict/><dict/></plist>' resource",
         ""},
        {"<plist><dict/><!-- c --></plist>", BARE,
         "The 'dict' node seems to have '1' siblings and '0' siblings were expected inside the 'string to be parsed: "
         "<plist><dict/><!-- c --></plist>' resource",
         ""},
        {"<plist><dict>text</dict></plist>", BARE,
         "The key node is not of ELEMENT type inside the string to be parsed: <plist><dict>text</dict></plist>", ""},
        {"<plist><dict><string>v</string></dict></plist>", BARE,
         "The found 'string' root node when key'plist' was expected inside the string to be parsed: "
         "<plist><dict><string>v</string></dict></plist>",
         ""},
        {"<plist><dict><key><a/></key><true/></dict></plist>", BARE,
         "The  node is not of TEXT type inside the string to be parsed: "
         "<plist><dict><key><a/></key><true/></dict></plist>",
         ""},
        {"<plist><dict><key>k</key><integer/></dict></plist>", BARE,
         "There is no '' node inside the string to be parsed: <plist><dict><key>k</key><integer/></dict></plist>", ""},
        {"<plist><dict><key>k</key></dict></plist>", DECORATED,
         "There is no value node for 'k' dictionary key inside the string to be parsed: "
         "<plist><dict><key>k</key></dict></plist>",
         "fromPListXMLNodeToObject"},
        {"<plist><dict><key>k</key><date>2024-01-01T00:00:00Z</date></dict></plist>", DECORATED,
         "Unknown node name 'date' (or type) to be processed as Object inside the string to be parsed: "
         "<plist><dict><key>k</key><date>2024-01-01T00:00:00Z</date></dict></plist>",
         "fromPListXMLNodeToObject"},
        {"<plist><dict><key>k</key><data>AAE=</data></dict></plist>", DECORATED,
         "Unknown node name 'data' (or type) to be processed as Object inside the string to be parsed: "
         "<plist><dict><key>k</key><data>AAE=</data></dict></plist>",
         "fromPListXMLNodeToObject"},
        {"<plist><dict><key>k</key><array><!-- c --></array></dict></plist>", DECORATED,
         "The given node to be processed as Object is not of ELEMENT type.", "fromPListXMLNodeToObject"},
        {"<plist><dict><key>k</key><integer>x</integer></dict></plist>", NUMBER, "Cannot convert 'x'.", ""},
        {"<plist><dict><key>k</key><integer>-9223372036854775809</integer></dict></plist>", NUMBER,
         "Cannot convert '-9223372036854775809'.", ""},
        {"<plist><dict><key>k</key><integer>18446744073709551616</integer></dict></plist>", NUMBER,
         "Cannot convert '18446744073709551616'.", ""},
        {"<plist><dict><key>k</key><real>1e999</real></dict></plist>", NUMBER, "Cannot convert '1e999'.", ""},
    };
    // The handler that runs shows which class was thrown, and the kind is then checked against it.
    // Handlers are tried in order, so the one for the general Exception has to stay last.
    for (const auto& c : cases) {
        try {
            PListUtils::parsePList(c.text);
            // This failure does not leave the test, so the remaining rows still run.
            ADD_FAILURE() << "parsed " << c.text;
        } catch (const NumberFormatException& e) {
            EXPECT_EQ(NUMBER, c.kind) << c.text;
            EXPECT_EQ(c.message, e.getMessage());
        } catch (const IllegalArgumentException& e) {
            EXPECT_EQ(DECORATED, c.kind) << c.text;
            EXPECT_TRUE(testsupport::IsDecorated(e.what(), "IllegalArgumentException", c.message, c.function));
        } catch (const Exception& e) {
            EXPECT_EQ(BARE, c.kind) << c.text;
            // The handler would also take a class derived from Exception, so the exact class name
            // is checked as well.
            EXPECT_EQ("com::tessarine::core::Exception", e.getClass()->getName());
            EXPECT_EQ(c.message, e.getMessage());
        }
    }
}

// The reader would nest one call for each level: a list nesting past the bound is refused with its usual error,
// before anything of it is read, and one within the bound reads whole.
TEST(PListUtilsTest, AListNestingPastTheBoundThrowsTheReadersError) {
    // Builds a root dict with the given number of dicts inside it, one in the other under the key
    // "k", and true in the innermost. The elements nest three deeper than the argument, for the
    // plist, the root dict and the innermost key or value.
    const auto nested = [](int levels) {
        std::string text = "<plist><dict>";
        for (int i = 0; i < levels; ++i) {
            text += "<key>k</key><dict>";
        }
        text += "<key>k</key><true/>";
        for (int i = 0; i < levels; ++i) {
            text += "</dict>";
        }
        return text + "</dict></plist>";
    };
    // 509 gives 509 + 3 = 512 levels, exactly the bound, and must still be read.
    SPDictionary inner = PListUtils::parsePList(nested(509));
    for (int i = 0; i < 509; ++i) {
        inner = std::dynamic_pointer_cast<Dictionary>(inner->get("k"));
        // ASSERT and not EXPECT, because the next round would call get on a null pointer.
        ASSERT_TRUE(inner) << "level " << i;
    }
    EXPECT_TRUE(Boolean::New(true)->equals(inner->get("k")));

    ::testing::internal::CaptureStdout();
    // 511 gives 514 levels, just past the bound, and 200000 is far beyond it. Both must end in the
    // same exception, which carries the whole text.
    for (const int levels : {511, 200000}) {
        const std::string text = nested(levels);
        try {
            PListUtils::parsePList(text);
            ADD_FAILURE() << levels << " levels were read";
        } catch (const IllegalArgumentException& e) {
            EXPECT_TRUE(testsupport::IsDecorated(e.what(), "IllegalArgumentException",
                                                 "Could not parse the given string: " + text,
                                                 "PListUtils::parsePList"));
        }
    }
    // The reason goes to standard output and not into the exception. The search stops before the
    // column number, so the test does not depend on where the reader gave up.
    EXPECT_NE(std::string::npos, ::testing::internal::GetCapturedStdout().find(
                                     "The property-list text cannot be read: its elements nest more than 512 levels "
                                     "deep (line 1, column "));
}

} // namespace

// TinyXML takes a character's length from its first byte. A text that ends in a cut-off character must not be
// read past its end: here the bytes after it, in the string's own spare room, would close the list.
TEST(PListUtilsTest, ACutOffLastCharacterIsNeverReadPastTheText) {
    // EE announces a character of three bytes, but the text ends right after it.
    const std::string text = "<?xml version=\"1.0\"?><plist><dict><key>k</key><string>a\xEE";
    // The length is given because the literal starts with a NUL and would otherwise make an empty
    // string. That NUL falls where the terminator of the shortened string will be. A reader that
    // trusted EE would take the NUL and X as the rest of the character, go on at Y and find all
    // the closing tags.
    const std::string beyond("\0XY</string></dict></plist>", 27);
    std::string held = text + beyond;
    held.resize(text.size()); // keeps the capacity: what followed the cut stays behind the terminator
    // Makes sure the closing tags really are still there behind the end. If they were gone, the
    // parse below would fail for an ordinary reason and the test would show nothing.
    ASSERT_EQ(0, std::memcmp(held.data() + held.size(), beyond.data(), beyond.size()));

    ::testing::internal::CaptureStdout();
    EXPECT_THROW(PListUtils::parsePList(held), IllegalArgumentException);
    // Fetching the captured output also ends the capture, so it is done once, after the parse.
    EXPECT_NE(std::string::npos,
              ::testing::internal::GetCapturedStdout().find("The property-list text cannot be read"));
}
