// SPDX-License-Identifier: GPL-3.0-or-later
// One node of a parsed XML tree, with typed access to an element's attributes.
#pragma once

#include "Geometry.h"

#include <QString>
#include <map>
#include <vector>

/// An element or a run of character data. An element's text is all character data directly
/// inside it, concatenated across its child elements. Copying copies the whole subtree.
class XmlElement
{
public:
    enum Kind
    {
        Element = 0,
        TextNode = 1
    };

    std::vector<XmlElement> children; // elements and text nodes, in document order
    int kind = Element;
    QString name; // empty for a text node
    QString text;
    std::map<QString, QString> attributes;

    /// Empties the node: name, text, attributes and children.
    void Clear();

    // The accessors look the attribute up by its name (system encoding) and read its value the
    // way the C library's scan patterns do: leading white space is skipped, anything after the
    // number is ignored. Each returns whether the attribute exists and could be read; on
    // failure out is left unchanged.

    bool GetAttribute(const char* attributeName, QString& out) const;
    /// Signed decimal ("%d"); a value outside the 32-bit range does not read.
    bool GetIntAttribute(const char* attributeName, int& out) const;
    /// Hexadecimal ("%x"): an optional sign and an optional "0x" before the digits.
    bool GetHexAttribute(const char* attributeName, unsigned& out) const;
    /// A decimal floating-point number ("%lf"), in the C convention.
    bool GetDoubleAttribute(const char* attributeName, double& out) const;
    /// A mandatory "#" directly at the start, then hexadecimal as GetHexAttribute reads it.
    bool GetColorAttribute(const char* attributeName, ColorRef& out) const;

private:
    const QString* FindAttribute(const char* attributeName) const;
};
