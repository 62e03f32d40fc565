// SPDX-License-Identifier: GPL-3.0-or-later
// The program's small XML reader, and the escaping of the XML it writes.
#include "XMLParser.h"

#include <QBuffer>
#include <QIODevice>

namespace {

// Lies outside the byte values 0 to 255 and all decoded characters, so comparing m_current with it
// is unambiguous.
constexpr int kEnd = -1;

// Elements, and declarations inside declarations, nest at most this deep. Dictionary texts
// come from documents; without a bound a crafted one would exhaust the stack.
constexpr int kMaxDepth = 256;

bool IsSpace(int c)
{
    return c == 9 || c == 10 || c == 32;
}

// A colon is an ordinary name character, so a prefixed name is read as one name.
bool IsNameStart(int c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':';
}

bool IsNameChar(int c)
{
    return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == 0xB7;
}

// Gives -1 for a character that is no digit in base, which ends the digit loop in ReadReference:
// "a" is 10 in base 16 but -1 in base 10.
int DigitValue(int c, int base)
{
    int value = -1;
    if (c >= '0' && c <= '9')
        value = c - '0';
    else if (c >= 'a' && c <= 'f')
        value = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        value = c - 'A' + 10;
    return value < base ? value : -1;
}

// Encodes a single UTF-16 unit in one to three bytes. It does not join surrogate pairs, so
// EscapeXmlText must keep surrogates away from it.
void AppendUtf8(std::string& out, char16_t u)
{
    if (u < 0x80) {
        out += static_cast<char>(u);
    } else if (u < 0x800) {
        out += static_cast<char>(0xC0 | (u >> 6));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (u >> 12));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    }
}

} // namespace

bool XMLParser::Parse(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return Parse(buffer);
}

bool XMLParser::Parse(QIODevice& stream)
{
    m_root.Clear();
    m_stream = &stream;
    m_pushBack.clear();
    m_current = kEnd;
    // Next() decodes from m_lookahead, so the first byte has to be loaded before ReadDocument
    // runs.
    m_lookahead = ReadByte();
    m_success = ReadDocument();
    if (!m_success)
        m_root.Clear();
    // The stream belongs to the caller and is used only during the call, so no pointer to it is
    // kept.
    m_stream = nullptr;
    m_pushBack.clear();
    return m_success;
}

int XMLParser::ReadByte()
{
    char c = 0;
    if (!m_stream->getChar(&c))
        return kEnd;
    // Without the cast a byte of 0xFF could turn into -1 where char is signed, and pass for kEnd.
    return static_cast<unsigned char>(c);
}

// Makes the next character current: a pushed-back one, or one decoded from the bytes.
// Returns false for a byte or sequence the dialect does not allow.
bool XMLParser::Next()
{
    // Last in, first out, and m_lookahead stays untouched, so decoding resumes at the right byte
    // once the pushed-back characters are used up.
    if (!m_pushBack.empty()) {
        m_current = m_pushBack.back();
        m_pushBack.pop_back();
        return true;
    }
    const int b = m_lookahead;
    // The end is sticky: further calls keep making kEnd current and succeed, so callers must test
    // for kEnd themselves.
    if (b == kEnd) {
        m_current = kEnd;
        return true;
    }
    m_lookahead = ReadByte();
    if (b == 9 || b == 10 || (b >= 32 && b <= 127)) {
        m_current = b;
        return true;
    }
    // CR LF and a lone CR both become one line feed, so the rest of the parser never sees a raw
    // carriage return.
    if (b == 13) {
        if (m_lookahead == 10)
            m_lookahead = ReadByte();
        m_current = 10;
        return true;
    }
    const auto isContinuation = [](int c) { return c >= 0x80 && c <= 0xBF; };
    if (b >= 128 && b <= 223) {
        const int second = m_lookahead;
        if (!isContinuation(second))
            return false;
        m_lookahead = ReadByte();
        // For example 0xC3 0xA9 gives (3 << 6) | 0x29 = 233, U+00E9.
        m_current = ((b & 0x1F) << 6) | (second & 0x3F);
        return true;
    }
    if (b >= 224 && b <= 239) {
        const int second = m_lookahead;
        // After 224 a second byte up to 0x9F would encode a value below 0x800, which is an
        // overlong form.
        if (!isContinuation(second) || (b == 224 && second <= 0x9F))
            return false;
        // m_lookahead holds just one byte, the second of the sequence, so the third comes straight
        // from the stream. 0xE2 0x82 0xAC gives 8192 + 128 + 44 = 8364, U+20AC.
        const int third = ReadByte();
        if (!isContinuation(third))
            return false;
        m_lookahead = ReadByte();
        m_current = ((b & 0x0F) << 12) | ((second & 0x3F) << 6) | (third & 0x3F);
        return true;
    }
    // Other control bytes and bytes from 240 up end the parse. Decoded characters thus never
    // exceed 0xFFFF, which is why the casts to char16_t elsewhere lose nothing.
    return false;
}

// c becomes current; the character that was current is read again next.
void XMLParser::PushBack(int c)
{
    // In "<a" with "a" current, PushBack('<') stores "a" and makes "<" current; the following
    // Next() brings "a" back.
    m_pushBack.push_back(m_current);
    m_current = c;
}

bool XMLParser::SkipSpace()
{
    while (IsSpace(m_current)) {
        if (!Next())
            return false;
    }
    return true;
}

bool XMLParser::ReadDocument()
{
    if (!Next() || !SkipSpace())
        return false;
    // Skips what precedes the root element. On Markup::None "<" is current again, just as
    // ReadElement expects it.
    while (m_current == '<') {
        const Markup markup = TryMarkup(0);
        if (markup == Markup::Error)
            return false;
        if (markup == Markup::None)
            break;
        if (!SkipSpace())
            return false;
    }
    if (m_current != '<' || !ReadElement(m_root, 0) || !SkipSpace())
        return false;
    // After the root only space and skipped markup may follow; text or a second element fails the
    // document.
    while (m_current != kEnd) {
        if (m_current != '<' || TryMarkup(0) != Markup::Skipped || !SkipSpace())
            return false;
    }
    return true;
}

// At a "<": skips a declaration, processing instruction or comment. When none starts here,
// the characters read are pushed back and "<" is current again.
XMLParser::Markup XMLParser::TryMarkup(int depth)
{
    // Nested declarations come back here through SkipDeclaration with a greater depth, so this
    // test bounds that recursion.
    if (depth > kMaxDepth || !Next())
        return Markup::Error;
    if (m_current == '?')
        return SkipDeclaration(depth) ? Markup::Skipped : Markup::Error;
    if (m_current == '!') {
        if (!Next())
            return Markup::Error;
        if (m_current == '-') {
            if (!Next())
                return Markup::Error;
            if (m_current == '-')
                return SkipComment() ? Markup::Skipped : Markup::Error;
            PushBack('-');
        }
        // SkipDeclaration starts with Next(), so the character after "!" has to be pushed back or
        // it would be lost. For "<!-x" the two calls store "x" and then "-", which are read again
        // as "-", "x".
        PushBack('!');
        return SkipDeclaration(depth) ? Markup::Skipped : Markup::Error;
    }
    PushBack('<');
    return Markup::None;
}

// After "<?" or "<!": up to and including the matching ">", skipping nested constructs.
bool XMLParser::SkipDeclaration(int depth)
{
    if (!Next())
        return false;
    for (;;) {
        if (m_current == kEnd)
            return false;
        if (m_current == '>')
            return Next();
        if (m_current == '<') {
            // Consumes the inner construct with its own ">", so in "<!DOCTYPE a [<!ELEMENT b>]>"
            // only the last ">" ends the outer one. An element tag in here gives Markup::None and
            // fails.
            if (TryMarkup(depth + 1) != Markup::Skipped)
                return false;
            continue;
        }
        if (!Next())
            return false;
    }
}

// After "<!--": up to and including "-->"; "--" anywhere else is an error.
bool XMLParser::SkipComment()
{
    for (;;) {
        // On entry the second "-" of the opening is still current, so the loop moves on before
        // testing.
        if (!Next() || m_current == kEnd)
            return false;
        if (m_current != '-')
            continue;
        if (!Next())
            return false;
        // A single "-" followed by another character is plain comment text; the loop carries on
        // after both.
        if (m_current == '-') {
            if (!Next() || m_current != '>')
                return false;
            return Next();
        }
        if (m_current == kEnd)
            return false;
    }
}

bool XMLParser::ReadName(QString& name)
{
    // Guarantees at least one character; the loop then leaves the first character that is not part
    // of the name current.
    if (!IsNameStart(m_current))
        return false;
    name.clear();
    while (IsNameChar(m_current)) {
        name += QChar(static_cast<char16_t>(m_current));
        if (!Next())
            return false;
    }
    return true;
}

// Appends to value without clearing it, so the caller passes an empty string. The other kind of
// quote is an ordinary character inside.
bool XMLParser::ReadQuoted(QString& value)
{
    if (m_current != '"' && m_current != '\'')
        return false;
    const int quote = m_current;
    if (!Next())
        return false;
    for (;;) {
        if (m_current == kEnd || m_current == '<')
            return false;
        if (m_current == quote)
            return Next();
        if (m_current == '&') {
            // The referenced character goes directly into value and is not compared with quote or
            // "<", so &quot; cannot close the value.
            if (!ReadReference(value))
                return false;
        } else {
            value += QChar(static_cast<char16_t>(m_current));
            if (!Next())
                return false;
        }
    }
}

// At "&": appends the referenced character to out.
bool XMLParser::ReadReference(QString& out)
{
    if (!Next())
        return false;
    if (m_current == '#') {
        if (!Next())
            return false;
        int base = 10;
        if (m_current == 'x') {
            base = 16;
            if (!Next())
                return false;
        }
        int value = 0;
        for (int digit = DigitValue(m_current, base); digit >= 0;
             digit = DigitValue(m_current, base)) {
            // Tested before value grows, which also rules out integer overflow. For &#65536; the
            // loop stops at 6553 with the last "6" current, and the missing ";" fails the
            // reference.
            if (value * base + digit > 0xFFFF)
                break;
            value = value * base + digit;
            if (!Next())
                return false;
        }
        // A value below 1 covers both &#0; and a reference without digits. A character above
        // U+FFFF takes two references, one for each surrogate.
        if (m_current != ';' || value < 1)
            return false;
        out += QChar(static_cast<char16_t>(value));
        return Next();
    }
    QString name;
    while (m_current != ';') {
        // The longest known names have four characters, so a stray "&" fails soon instead of
        // reading on to a distant ";".
        if (m_current == kEnd || name.size() >= 4)
            return false;
        name += QChar(static_cast<char16_t>(m_current));
        if (!Next())
            return false;
    }
    char16_t c = 0;
    if (name == u"lt")
        c = '<';
    else if (name == u"gt")
        c = '>';
    else if (name == u"amp")
        c = '&';
    else if (name == u"quot")
        c = '"';
    else if (name == u"apos")
        c = '\'';
    else
        return false;
    out += QChar(c);
    return Next();
}

// At "<": the element's start tag, attributes, content and end tag.
bool XMLParser::ReadElement(XmlElement& element, int depth)
{
    if (depth > kMaxDepth || !Next() || !ReadName(element.name) || !SkipSpace())
        return false;
    while (m_current != '/' && m_current != '>' && m_current != kEnd) {
        QString attribute;
        QString value;
        // Space is allowed on both sides of "=" but not required between one attribute and the
        // next.
        if (!ReadName(attribute) || !SkipSpace() || m_current != '=' || !Next() || !SkipSpace() ||
            !ReadQuoted(value))
            return false;
        // A repeated attribute has its values joined: a="1" a="2" gives "12".
        element.attributes[attribute] += value;
        if (!SkipSpace())
            return false;
    }
    if (m_current == '/') {
        if (!Next() || m_current != '>')
            return false;
        return Next();
    }
    if (m_current != '>' || !Next() || !ReadContent(element, depth))
        return false;
    // ReadContent stops after "</".
    QString endName;
    // The end tag must repeat the start tag's name exactly, case included; space is allowed only
    // after the name.
    if (!Next() || !ReadName(endName) || endName != element.name || !SkipSpace() ||
        m_current != '>')
        return false;
    return Next();
}

// Character data, references, child elements and skipped markup up to "</" ("/" current).
bool XMLParser::ReadContent(XmlElement& element, int depth)
{
    for (;;) {
        if (m_current == kEnd)
            return false;
        QString characters;
        if (m_current == '<') {
            const Markup markup = TryMarkup(depth + 1);
            if (markup == Markup::Error)
                return false;
            if (markup == Markup::Skipped)
                continue;
            // TryMarkup left "<" current with its successor pushed back, so this brings up the
            // character that tells an end tag from a child element.
            if (!Next())
                return false;
            if (m_current == '/')
                return true;
            // ReadElement begins with Next(), so "<" is made current again to let it see the first
            // character of the name.
            PushBack('<');
            element.children.emplace_back();
            // The child is filled in place; the reference stays valid because only the child's own
            // list grows during the call.
            if (!ReadElement(element.children.back(), depth + 1))
                return false;
            continue;
        }
        if (m_current == '&') {
            if (!ReadReference(characters))
                return false;
        } else {
            characters = QChar(static_cast<char16_t>(m_current));
            if (!Next())
                return false;
        }
        // Character data is kept twice: joined in the element's text, and in text nodes that keep
        // its place among the children. For "a<b/>c" the element's text is "ac".
        element.text += characters;
        // Skipped markup adds no child, so "a<!--x-->b" continues the same text node, "ab".
        if (element.children.empty() || element.children.back().kind != XmlElement::TextNode) {
            XmlElement node;
            node.kind = XmlElement::TextNode;
            element.children.push_back(std::move(node));
        }
        element.children.back().text += characters;
    }
}

std::string EscapeXmlText(std::string_view utf8)
{
    // Malformed UTF-8 becomes U+FFFD here, so the output is well-formed whatever the input.
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    std::string out;
    out.reserve(utf8.size());
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        switch (u) {
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '&':
            out += "&amp;";
            break;
        case '\'':
            out += "&apos;";
            break;
        case '"':
            out += "&quot;";
            break;
        // Dropped, because ReadReference rejects &#0; and Next() rejects the raw byte.
        case 0:
            break;
        default:
            // These would not survive as raw bytes in every case: Next() turns a raw CR into a
            // line feed and rejects four-byte sequences. U+1F600 is therefore written as
            // &#55357;&#56832;, which ReadReference restores unit by unit.
            if (u < 32 || u == 126 || u == 127 || ch.isSurrogate()) {
                out += "&#";
                out += std::to_string(u);
                out += ';';
            } else {
                AppendUtf8(out, u);
            }
        }
    }
    return out;
}
