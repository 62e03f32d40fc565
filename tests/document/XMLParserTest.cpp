// SPDX-License-Identifier: GPL-3.0-or-later
#include "XMLParser.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace {

// Small byte strings go through XMLParser::Parse, and the tests inspect the tree under GetRoot,
// the typed getters of XmlElement and the output of EscapeXmlText. Parsed is the shortcut for
// tests that look into a tree: it drops the result of Parse, so its callers assert that the root
// is not null before they dereference it. They also keep the parser in a named local while they
// hold references into its tree. The writer test joins both directions by parsing what
// EscapeXmlText produced.
XMLParser Parsed(const QByteArray& bytes)
{
    XMLParser parser;
    parser.Parse(bytes);
    return parser;
}

// Leading zeros do not change a decimal reference, so &#0065; is 65 and gives A. A raw carriage
// return, alone or before a line feed, becomes one line feed, so p\rq\r\nr\n reads as p\nq\nr\n,
// while one written as &#xD; stays a carriage return.
TEST(XMLParser, AcceptsTheDialect)
{
    const struct
    {
        const char* input;
        const char* rootText; // the root element's concatenated text
    } cases[] = {
        {"<a/>", ""},
        {"  \n\t<a></a >\n", ""},
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a/>\n", ""},
        {"<!-- before --><!DOCTYPE a><a/><!-- after -->\n<?pi x?>", ""},
        {"<!DOCTYPE a [<!ELEMENT a ANY><!-- inner --><?pi?>]><a/>", ""},
        {"<!-not a comment><a/>", ""},
        {"<a>x<!-- c -->y<?pi?>z</a>", "xyz"},
        {"<a>&#65;&#x41;&#x4a;&#x4A;&#0065;</a>", "AAJJA"},
        {"<a>&lt;&gt;&amp;&quot;&apos;</a>", "<>&\"'"},
        {"<a>&#65535;&#xD;</a>", "\xEF\xBF\xBF\r"},
        {"<a>p\rq\r\nr\n</a>", "p\nq\nr\n"},
        {"<a>\xC3\xA9\xE4\xB8\xAD~\x7F</a>", "\xC3\xA9\xE4\xB8\xAD~\x7F"},
        {"<a>&gt; ></a>", "> >"},
        {"<_:a.b-c\xC2\xB7/>", ""},
    };
    for (const auto& c : cases) {
        XMLParser parser;
        const bool ok = parser.Parse(QByteArray(c.input));
        // A refused row ends the test here, because the lines below dereference the root.
        ASSERT_TRUE(ok) << c.input;
        ASSERT_NE(parser.GetRoot(), nullptr);
        // rootText holds UTF-8 bytes, so C3 A9 has to be compared as the one character U+00E9.
        EXPECT_EQ(parser.GetRoot()->text, QString::fromUtf8(c.rootText)) << c.input;
    }
}

// A failed parse must also leave no root, even when a complete root element stood before the
// error, as in "<a/>text" or "<a/><b/>".
TEST(XMLParser, RejectsMalformedInput)
{
    // The numeric rows sit just past the accepted range: 65535 passes in the test above, 65536 and
    // its hexadecimal form 10000 fail here, and so does F0 9F 98 80, whose character needs more
    // than 16 bits.
    const char* const cases[] = {
        "",
        "   ",
        "\xEF\xBB\xBF<a/>", // byte-order mark: U+FEFF is not "<"
        "text<a/>",
        "<a>", // missing end tag
        "<a></b>",
        "<a></a",
        "<a><b></a></b>",
        "<a>text",
        "<a x=1/>", // unquoted value
        "<a x=\"<\"/>",
        "<a x=\"1/>",
        "<a x=\"1\"",
        "<a x/>",
        "<a x=\"1\" / >",
        "<a x=\"1\"/ >",
        "<1a/>",
        "< a/>",
        "<a>&foo;</a>",
        "<a>&ampx;</a>",
        "<a>&amp</a>",
        "<a>&AMP;</a>",
        "<a>&#0;</a>",
        "<a>&#;</a>",
        "<a>&#x;</a>",
        "<a>&#X41;</a>",
        "<a>&#65536;</a>",
        "<a>&#x10000;</a>",
        "<a>&#65</a>", // reference without its semicolon
        "<a>&#x4g;</a>",
        "<a>\xF0\x9F\x98\x80</a>", // four-byte sequence
        "<a>\x01</a>",
        "<a>\x0B</a>",
        "<a>\x1F</a>",
        "<a>\xFF</a>",
        "<a>\xC3(</a>", // bad continuation
        "<a>\xC3",
        "<a>\xE4\xB8</a>",
        "<a>\xE0\x80\x80</a>", // 0xE0 needs a second byte above 0x9F
        "<a/><b/>",
        "<a/>text",
        "<a/><",
        "<!-- a -- b --><a/>",
        "<!-- a ---><a/>",
        "<!---><a/>",
        "<!-- open <a/>",
        "<?pi <a/>",
        "<!DOCTYPE a [<x>]><a/>",
        "<?pi",
    };
    for (const char* input : cases) {
        XMLParser parser;
        EXPECT_FALSE(parser.Parse(QByteArray(input))) << input;
        EXPECT_EQ(parser.GetRoot(), nullptr) << input;
    }
    XMLParser parser;
    // A const char* row would end at the zero byte, so this input carries its length: 3 bytes for
    // <a>, 1 for the zero and 4 for </a>.
    EXPECT_FALSE(parser.Parse(QByteArray("<a>\0</a>", 8)));
}

// An element's text joins the character data standing directly in it, while children keeps the
// runs and elements apart in document order: "<a>x<b/>y</a>" gives the text xy and the children x,
// b, y.
TEST(XMLParser, BuildsTheTree)
{
    const XMLParser empty = Parsed("<a x='1'/>");
    ASSERT_NE(empty.GetRoot(), nullptr);
    const XmlElement& a = *empty.GetRoot();
    EXPECT_EQ(a.name, u"a");
    EXPECT_TRUE(a.children.empty());
    EXPECT_TRUE(a.text.isEmpty());
    ASSERT_EQ(a.attributes.size(), 1u);
    EXPECT_EQ(a.attributes.at(u"x"_qs), u"1");

    const XMLParser mixed = Parsed("<a>x<b/>y</a>");
    ASSERT_NE(mixed.GetRoot(), nullptr);
    const XmlElement& root = *mixed.GetRoot();
    EXPECT_EQ(root.text, u"xy");
    ASSERT_EQ(root.children.size(), 3u);
    EXPECT_EQ(root.children[0].kind, XmlElement::TextNode);
    EXPECT_EQ(root.children[0].text, u"x");
    EXPECT_TRUE(root.children[0].name.isEmpty());
    EXPECT_EQ(root.children[1].kind, XmlElement::Element);
    EXPECT_EQ(root.children[1].name, u"b");
    EXPECT_EQ(root.children[2].text, u"y");

    // Indentation is character data; nested text belongs to the nested element only; a text
    // run continues across references and comments; repeated attributes are joined.
    const XMLParser nested = Parsed("<r v=\"1\" v='2'>\n <c>in&amp;<!-- -->side</c>\n</r>");
    ASSERT_NE(nested.GetRoot(), nullptr);
    const XmlElement& r = *nested.GetRoot();
    EXPECT_EQ(r.attributes.at(u"v"_qs), u"12");
    EXPECT_EQ(r.text, u"\n \n");
    ASSERT_EQ(r.children.size(), 3u);
    EXPECT_EQ(r.children[1].text, u"in&side");
    ASSERT_EQ(r.children[1].children.size(), 1u);
    EXPECT_EQ(r.children[1].children[0].text, u"in&side");
}

// Values get the same treatment of references and line ends as text: in r the pair \r\n counts
// once, so 1\r\n2\r3 becomes 1\n2\n3. A double quote may stand raw between apostrophes, as in s.
TEST(XMLParser, AttributeValues)
{
    const XMLParser parser = Parsed(
        "<a d=\"say &quot;hi&quot;\" s='it\"s' r=\"1\r\n2\r3\" e=\"\" n=\"&#x4E2D;\xC3\xA9\"/>");
    ASSERT_NE(parser.GetRoot(), nullptr);
    const auto& attributes = parser.GetRoot()->attributes;
    EXPECT_EQ(attributes.at(u"d"_qs), u"say \"hi\"");
    EXPECT_EQ(attributes.at(u"s"_qs), u"it\"s");
    EXPECT_EQ(attributes.at(u"r"_qs), u"1\n2\n3");
    EXPECT_EQ(attributes.at(u"e"_qs), u"");
    EXPECT_EQ(attributes.at(u"n"_qs), QString::fromUtf8("\xE4\xB8\xAD\xC3\xA9"));
}

TEST(XMLParser, ReusedParserStartsAfresh)
{
    XMLParser parser;
    ASSERT_TRUE(parser.Parse(QByteArray("<a x='1'><b/></a>")));
    // The failure has to discard the tree of the first input, not keep it as the last good result.
    EXPECT_FALSE(parser.Parse(QByteArray("<a>")));
    EXPECT_EQ(parser.GetRoot(), nullptr);
    ASSERT_TRUE(parser.Parse(QByteArray("<c/>")));
    EXPECT_EQ(parser.GetRoot()->name, u"c");
    EXPECT_TRUE(parser.GetRoot()->attributes.empty());
    EXPECT_TRUE(parser.GetRoot()->children.empty());

    QBuffer stream;
    stream.setData("<d>stream</d>");
    // QBuffer takes new data while closed and can be read once open, hence setData, then open,
    // then Parse.
    stream.open(QIODevice::ReadOnly);
    ASSERT_TRUE(parser.Parse(stream));
    EXPECT_EQ(parser.GetRoot()->text, u"stream");
}

TEST(XMLParser, DeepNestingFailsWithoutExhaustingTheStack)
{
    // Puts depth copies of open before depth copies of close, so a depth of 2 gives
    // <a><a></a></a>.
    const auto nested = [](int depth, const char* open, const char* close) {
        QByteArray text;
        for (int i = 0; i < depth; ++i)
            text += open;
        for (int i = 0; i < depth; ++i)
            text += close;
        return text;
    };
    XMLParser parser;
    EXPECT_TRUE(parser.Parse(nested(200, "<a>", "</a>")));
    EXPECT_FALSE(parser.Parse(nested(200000, "<a>", "</a>")));
    // Declarations nest too, and the <a/> behind them supplies the root element that a document
    // needs.
    EXPECT_TRUE(parser.Parse(nested(100, "<!x", ">") + "<a/>"));
    EXPECT_FALSE(parser.Parse(nested(200000, "<!x", ">") + "<a/>"));
}

// The getters read a number at the front and ignore what follows. When they return false, the
// output variable keeps its value, which is why the variables start with markers such as 99 or 7.
TEST(XmlElement, AccessorsScanLikeTheCLibrary)
{
    XmlElement e;
    e.attributes = {
        {u"int"_qs, u" 42abc"_qs},     {u"neg"_qs, u"-7"_qs},      {u"max"_qs, u"-2147483648"_qs},
        {u"big"_qs, u"2147483648"_qs}, {u"word"_qs, u"abc"_qs},    {u"empty"_qs, u""_qs},
        {u"hex"_qs, u"ff"_qs},         {u"hex0x"_qs, u" 0x1A"_qs}, {u"zero0x"_qs, u"0xg"_qs},
        {u"zoom"_qs, u"100.00%"_qs},   {u"exp"_qs, u" 1.5e2x"_qs}, {u"color"_qs, u"#00ffff"_qs},
        {u"nohash"_qs, u"00ffff"_qs},  {u"hash"_qs, u"#"_qs},      {u"spaced"_qs, u" #12"_qs}};

    // " 1.5e2x" stops at the point and gives 1. 2147483648 is one above the largest int and is
    // refused, not clamped.
    const struct
    {
        const char* name;
        bool readsInt;
        int intValue;
    } ints[] = {{"int", true, 42},     {"neg", true, -7},   {"max", true, -2147483647 - 1},
                {"big", false, 0},     {"word", false, 0},  {"empty", false, 0},
                {"missing", false, 0}, {"zoom", true, 100}, {"exp", true, 1}};
    for (const auto& c : ints) {
        int out = 99;
        EXPECT_EQ(e.GetIntAttribute(c.name, out), c.readsInt) << c.name;
        EXPECT_EQ(out, c.readsInt ? c.intValue : 99) << c.name;
    }

    unsigned hex = 99;
    EXPECT_TRUE(e.GetHexAttribute("hex", hex));
    EXPECT_EQ(hex, 255u);
    EXPECT_TRUE(e.GetHexAttribute("hex0x", hex));
    EXPECT_EQ(hex, 26u);
    // No digit follows the prefix in 0xg, so the zero before the x is the number read.
    EXPECT_TRUE(e.GetHexAttribute("zero0x", hex));
    EXPECT_EQ(hex, 0u);
    EXPECT_TRUE(e.GetHexAttribute("word", hex));
    EXPECT_EQ(hex, 0xABCu);
    // Base 16 reads the 100 of "100.00%" as 256.
    EXPECT_TRUE(e.GetHexAttribute("zoom", hex));
    EXPECT_EQ(hex, 0x100u);
    hex = 99;
    EXPECT_FALSE(e.GetHexAttribute("spaced", hex));
    EXPECT_FALSE(e.GetHexAttribute("empty", hex));
    EXPECT_EQ(hex, 99u);

    double d = 9;
    EXPECT_TRUE(e.GetDoubleAttribute("zoom", d));
    EXPECT_EQ(d, 100.0);
    EXPECT_TRUE(e.GetDoubleAttribute("exp", d));
    EXPECT_EQ(d, 150.0);
    d = 9;
    EXPECT_FALSE(e.GetDoubleAttribute("word", d));
    EXPECT_FALSE(e.GetDoubleAttribute("missing", d));
    EXPECT_EQ(d, 9.0);

    ColorRef color = 7;
    EXPECT_TRUE(e.GetColorAttribute("color", color));
    // The digits are taken as one number, 00ffff being 0x0000FFFF, without exchanging red and
    // blue.
    EXPECT_EQ(color, 0x0000FFFFu);
    color = 7;
    // A colour needs "#" as its very first character and a digit after it.
    EXPECT_FALSE(e.GetColorAttribute("nohash", color));
    EXPECT_FALSE(e.GetColorAttribute("hash", color));
    EXPECT_FALSE(e.GetColorAttribute("spaced", color));
    EXPECT_EQ(color, 7u);

    QString text = u"unchanged"_qs;
    EXPECT_FALSE(e.GetAttribute("missing", text));
    EXPECT_EQ(text, u"unchanged");
    EXPECT_TRUE(e.GetAttribute("empty", text));
    EXPECT_TRUE(text.isEmpty());
}

TEST(XMLWriter, EscapesFreeText)
{
    const struct
    {
        // "a\xFF" and "b" are separate literals because b is a hexadecimal digit and would extend
        // the escape.
        const char* text;
        const char* escaped;
    } cases[] = {
        {"plain text", "plain text"},
        {"<b> & 'q' \"d\"", "&lt;b&gt; &amp; &apos;q&apos; &quot;d&quot;"},
        {"line\nfeed\ttab~del\x7F", "line&#10;feed&#9;tab&#126;del&#127;"},
        {"\x01\x1F", "&#1;&#31;"},
        {"\xC3\xA9\xE4\xB8\xAD\xE6\x96\x87", "\xC3\xA9\xE4\xB8\xAD\xE6\x96\x87"},
        {"\xF0\x9F\x98\x80", "&#55357;&#56832;"}, // beyond 16 bits: its two UTF-16 halves
        {"a\xFF"
         "b",
         "a\xEF\xBF\xBD"
         "b"}, // invalid UTF-8 becomes U+FFFD
    };
    for (const auto& c : cases)
        EXPECT_EQ(EscapeXmlText(c.text), c.escaped) << c.text;

    // Whatever is written reads back as the same text.
    for (const auto& c : cases) {
        // The byte 0xFF was replaced while escaping, so this row cannot give its original bytes
        // back.
        if (std::string_view(c.text).find('\xFF') != std::string_view::npos)
            continue;
        const std::string xml = "<a v=\"" + EscapeXmlText(c.text) + "\"/>";
        XMLParser parser;
        ASSERT_TRUE(parser.Parse(QByteArray::fromStdString(xml))) << xml;
        // The emoji row comes back as the two halves 55357 and 56832, which toUtf8 joins into four
        // bytes again.
        EXPECT_EQ(parser.GetRoot()->attributes.at(u"v"_qs).toUtf8().toStdString(), c.text);
    }
    EXPECT_EQ(EscapeXmlText(std::string_view("a\0b", 3)), "ab");
}

} // namespace
