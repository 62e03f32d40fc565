// SPDX-License-Identifier: GPL-3.0-or-later
// The program's small XML reader, and the conventions of the XML it writes.
#pragma once

#include "XmlElement.h"

#include <QByteArray>
#include <string>
#include <string_view>
#include <vector>

class QIODevice;

/// Reads one XML document from bytes holding UTF-8 into a tree of XmlElement nodes. Accepts
/// the dialect the program stores and dictionaries carry: declarations, processing
/// instructions and comments are skipped; character data and attribute values may hold the
/// five named entities and numeric references up to 0xFFFF; characters beyond 16 bits and
/// control bytes are errors. Any error fails the whole parse.
class XMLParser
{
public:
    /// Reads the whole stream as one document; returns whether it was well formed.
    bool Parse(QIODevice& stream);
    bool Parse(const QByteArray& bytes);

    /// The document element after a successful parse; none after a failed one.
    const XmlElement* GetRoot() const { return m_success ? &m_root : nullptr; }

private:
    enum class Markup
    {
        None,
        Skipped,
        Error
    };

    bool Next();
    int ReadByte();
    void PushBack(int c);
    bool SkipSpace();
    Markup TryMarkup(int depth);
    bool SkipDeclaration(int depth);
    bool SkipComment();
    bool ReadElement(XmlElement& element, int depth);
    bool ReadContent(XmlElement& element, int depth);
    bool ReadName(QString& name);
    bool ReadQuoted(QString& value);
    bool ReadReference(QString& out);
    bool ReadDocument();

    XmlElement m_root;
    bool m_success = false;
    QIODevice* m_stream = nullptr;
    int m_lookahead = -1; // next byte of the stream, -1 at its end
    int m_current = -1;   // current character, -1 at the end of input
    std::vector<int> m_pushBack;
};

/// The header line that starts every XML text the program stores.
inline constexpr std::string_view kXmlHeader = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

/// Escapes free text (titles, comments, URLs; UTF-8) for an attribute value: the five markup
/// characters become their entities, characters below 32, tilde and 127 decimal references;
/// everything else stays UTF-8. Characters beyond 16 bits are written as the references of
/// their two UTF-16 halves and invalid UTF-8 as U+FFFD, so that the reader accepts whatever
/// was written; NUL characters are dropped for the same reason.
std::string EscapeXmlText(std::string_view utf8);
