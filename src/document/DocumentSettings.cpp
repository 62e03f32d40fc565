// SPDX-License-Identifier: GPL-3.0-or-later
// Per-document settings: their operations, notifications and XML form.
#include "DocumentSettings.h"

#include "TextEncoding.h"
#include "XMLParser.h"
#include "XmlElement.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Element and attribute names of the stored form.
constexpr char kSettings[] = "settings";
// The bookmarks element wraps the top-level entries only; a sub-bookmark sits directly inside its
// parent's bookmark element. Load and GetXML share these names, so changing one leaves settings
// already stored under the old name unread.
constexpr char kBookmarks[] = "bookmarks";
constexpr char kBookmark[] = "bookmark";
constexpr char kPageSettings[] = "page-settings";
constexpr char kAnnotation[] = "annotation";
constexpr char kRect[] = "rect";

std::string Decimal(int value)
{
    return std::to_string(value);
}

// name="value" for an integer.
std::string IntAttribute(const char* name, int value)
{
    return std::string(name) + "=\"" + Decimal(value) + "\"";
}

// "#" and six lower-case hexadecimal digits of the colour as held (blue first, red last).
std::string ColorText(ColorRef color)
{
    // "#" and at least six lower-case hexadecimal digits, zero-padded on the left.
    char text[16] = "#";
    char* const digits = text + 1;
    // to_chars writes no leading zeros, so the padding is done afterwards: 0x0000FFFF gives
    // "ffff", a count of 4, moves right by 2 and becomes "#00ffff". Zero gives a single "0" and
    // ends as "#000000".
    char* end = std::to_chars(digits, text + sizeof text, color, 16).ptr;
    const auto count = end - digits;
    if (count < 6) {
        // The old and new positions of the digits can overlap, which memmove allows and memcpy
        // does not.
        std::memmove(digits + (6 - count), digits, static_cast<std::size_t>(count));
        std::fill(digits, digits + (6 - count), '0');
        end = digits + 6;
    }
    return std::string(text, end);
}

// The zoom with two decimals and a percent sign, always with a decimal point.
std::string ZoomText(double zoom)
{
    // Fixed notation of the largest double takes 309 digits before the point, so with sign, point
    // and two decimals every value fits. to_chars also ignores the locale, which keeps the decimal
    // separator a point.
    char buffer[400];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, zoom, std::chars_format::fixed, 2);
    return (result.ec == std::errc() ? std::string(buffer, result.ptr) : std::string("0.00")) + "%";
}

// The integer part of transparency x 100 + 0.5, kept within the integer range.
int TransparencyPercent(double transparency)
{
    // The cast below drops the fraction, so the added half rounds values from zero up to the
    // nearest percent: 0.29 * 100 can come out just under 29, and 29.49 still gives 29. The
    // default 0.75 gives 75.5 and then 75.
    const double percent = transparency * 100 + 0.5;
    // NaN fails both comparisons below and would reach the cast, where converting it to int is
    // undefined, as it is for a value outside the range of int.
    if (std::isnan(percent))
        return 0;
    if (percent >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (percent <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(percent);
}

bool HasName(const XmlElement& element, const char* name)
{
    // A node of another kind does not match, whatever its name.
    return element.kind == XmlElement::Element && WideToSystem(element.name) == name;
}

// A missing attribute leaves out as it was, so the defaults of the record survive an incomplete
// element.
void ReadText(const XmlElement& element, const char* name, std::string& out)
{
    QString value;
    if (element.GetAttribute(name, value))
        out = WideToUTF8(value);
}

// Any non-zero integer counts as true; without a usable integer out keeps its value.
void ReadBool(const XmlElement& element, const char* name, bool& out)
{
    int value = 0;
    if (element.GetIntAttribute(name, value))
        out = value != 0;
}

// Finds the very record among list and the sub-bookmarks of its entries.
bool FindBookmark(std::list<Bookmark>& list, const Bookmark* bookmark, std::list<Bookmark>*& owner,
                  std::list<Bookmark>::iterator& position)
{
    // Depth-first search by address. The bookmark pointer is only compared, never dereferenced, so
    // a pointer to a record outside the tree just gives false. The list is returned along with the
    // iterator because splicing the record out needs both; they are set only when the result is
    // true.
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (&*it == bookmark) {
            owner = &list;
            position = it;
            return true;
        }
        if (FindBookmark(it->children, bookmark, owner, position))
            return true;
    }
    return false;
}

} // namespace

void Annotation::UpdateBounds()
{
    if (rects.empty())
        return;
    // Starting from the first rectangle keeps earlier bounds out of the union. With (10, 10, 20,
    // 20) and (5, 15, 30, 18) as left, top, right, bottom, the result is (5, 10, 30, 20).
    bounds = rects.front();
    for (const Rect& rect : rects) {
        bounds.left = std::min(bounds.left, rect.left);
        bounds.top = std::min(bounds.top, rect.top);
        bounds.right = std::max(bounds.right, rect.right);
        bounds.bottom = std::max(bounds.bottom, rect.bottom);
    }
}

void Annotation::Load(const XmlElement& element)
{
    if (!HasName(element, kAnnotation))
        return;
    int value = 0;
    // A number outside the known types is ignored and the current type stays; fill below follows
    // the same rule.
    if (element.GetIntAttribute("border", value) && value >= 0 && value <= 2)
        borderType = value;
    element.GetColorAttribute("border-color", borderColor);
    ReadBool(element, "border-hide-inactive", hideInactive);
    if (element.GetIntAttribute("fill", value) && value >= 0 && value <= 2)
        fillType = value;
    element.GetColorAttribute("fill-color", fillColor);
    // Stored as whole percent, held as a fraction: 75 becomes 0.75, and TransparencyPercent turns
    // it back into 75. Values outside 0 to 100 are ignored.
    if (element.GetIntAttribute("fill-transparency", value) && value >= 0 && value <= 100)
        transparency = value * 0.01;
    ReadText(element, "comment", comment);
    ReadText(element, "url", url);

    // Rectangles are replaced, not added to, unlike the attributes above, which keep their value
    // when absent.
    rects.clear();
    for (const XmlElement& child : element.children) {
        if (!HasName(child, kRect))
            continue;
        Rect rect;
        // A rectangle counts only with all four sides present; a partial one is dropped rather
        // than completed with defaults.
        if (child.GetIntAttribute("left", rect.left) && child.GetIntAttribute("top", rect.top) &&
            child.GetIntAttribute("right", rect.right) &&
            child.GetIntAttribute("bottom", rect.bottom))
            rects.push_back(rect);
    }
    UpdateBounds();
}

// Writes what Load reads back. The bounds are left out because Load rebuilds them from the
// rectangles, and area is not stored at all. Comment and link are free text and must be escaped;
// the other values are numbers and colours.
std::string Annotation::GetXML() const
{
    std::string xml = std::string("<") + kAnnotation + " ";
    xml += IntAttribute("border", borderType) + " border-color=\"" + ColorText(borderColor) +
           "\" " + IntAttribute("border-hide-inactive", hideInactive ? 1 : 0) + "\n";
    xml += IntAttribute("fill", fillType) + " fill-color=\"" + ColorText(fillColor) +
           "\" fill-transparency=\"" + Decimal(TransparencyPercent(transparency)) + "%\"\n";
    xml += "comment=\"" + EscapeXmlText(comment) + "\" url=\"" + EscapeXmlText(url) + "\" >\n";
    for (const Rect& rect : rects) {
        xml += std::string("<") + kRect + " " + IntAttribute("left", rect.left) + " " +
               IntAttribute("top", rect.top) + " " + IntAttribute("right", rect.right) + " " +
               IntAttribute("bottom", rect.bottom) + " />\n";
    }
    xml += std::string("</") + kAnnotation + ">\n";
    return xml;
}

// The parent is left out of the initializers and so stays null. Copying the list runs this
// constructor for each sub-bookmark, which links the deeper levels; the loop links the direct
// children, whose copies have no parent yet.
Bookmark::Bookmark(const Bookmark& other)
    : children(other.children), title(other.title), type(other.type), url(other.url),
      page(other.page), offset(other.offset), margin(other.margin)
{
    for (Bookmark& child : children)
        child.parent = this;
}

// The target keeps its own place (parent); contents and sub-bookmarks are copied.
Bookmark& Bookmark::operator=(const Bookmark& other)
{
    if (this == &other)
        return *this;
    children = other.children;
    // List assignment may reuse existing nodes or construct new ones, and new ones arrive without
    // a parent, so all direct children are linked again.
    for (Bookmark& child : children)
        child.parent = this;
    title = other.title;
    type = other.type;
    url = other.url;
    page = other.page;
    offset = other.offset;
    margin = other.margin;
    return *this;
}

void Bookmark::swap(Bookmark& other)
{
    using std::swap;
    // Swapping lists moves no elements: pointers to sub-bookmarks stay valid, but their parent
    // links still name the previous owner until the loops below run.
    children.swap(other.children);
    swap(title, other.title);
    swap(parent, other.parent);
    swap(type, other.type);
    swap(url, other.url);
    swap(page, other.page);
    swap(offset, other.offset);
    swap(margin, other.margin);
    // The sub-bookmarks follow their contents.
    for (Bookmark& child : children)
        child.parent = this;
    for (Bookmark& child : other.children)
        child.parent = &other;
}

// Nested bookmarks get their parent links, so that everything that walks up the tree (and
// deleting by the parent's list) works for them as for the program's own top-level ones.
void Bookmark::Load(const XmlElement& element)
{
    if (!HasName(element, kBookmark))
        return;
    ReadText(element, "title", title);
    // The type has to be read first, since it decides which of the following attributes are looked
    // at. GetXML writes them under the same conditions.
    element.GetIntAttribute("type", type);
    if (type == URL)
        ReadText(element, "url", url);
    if (type == Page || type == View)
        element.GetIntAttribute("page", page);
    if (type == View) {
        element.GetIntAttribute("offset-x", offset.x);
        element.GetIntAttribute("offset-y", offset.y);
        ReadBool(element, "margin", margin);
    }
    for (const XmlElement& child : element.children) {
        if (!HasName(child, kBookmark))
            continue;
        // The child is created in its final list node before it loads, because its own
        // sub-bookmarks store its address as their parent. Children are appended to those already
        // present, so a record should be loaded when fresh.
        Bookmark& bookmark = children.emplace_back();
        bookmark.parent = this;
        bookmark.Load(child);
    }
}

std::string Bookmark::GetXML() const
{
    std::string xml = std::string("<") + kBookmark + " title=\"" + EscapeXmlText(title) + "\" " +
                      IntAttribute("type", type) + " ";
    if (type == URL)
        xml += "url=\"" + EscapeXmlText(url) + "\" ";
    // The page index is written as held, without the 1 that DocumentSettings::GetXML adds to the
    // number of page-settings.
    if (type == Page || type == View)
        xml += IntAttribute("page", page) + " ";
    if (type == View) {
        xml += IntAttribute("offset-x", offset.x) + " " + IntAttribute("offset-y", offset.y) + " " +
               IntAttribute("margin", margin ? 1 : 0) + " ";
    }
    // A bookmark without sub-bookmarks closes its own tag; otherwise the children are nested
    // recursively before the closing tag.
    if (children.empty())
        return xml + "/>\n";
    xml += ">\n";
    for (const Bookmark& child : children)
        xml += child.GetXML();
    xml += std::string("</") + kBookmark + ">\n";
    return xml;
}

void PageSettings::Load(const XmlElement& element)
{
    if (!HasName(element, kPageSettings))
        return;
    for (const XmlElement& child : element.children) {
        if (!HasName(child, kAnnotation))
            continue;
        // Loaded in place to avoid a copy, then taken out again when no complete rectangle was
        // found, as such a highlight covers nothing on the page.
        Annotation& annotation = annotations.emplace_back();
        annotation.Load(child);
        if (annotation.rects.empty())
            annotations.pop_back();
    }
}

// Gives the annotations without an enclosing element; the caller adds it with the page number and
// takes an empty result to mean that the page has nothing to store.
std::string PageSettings::GetXML() const
{
    std::string xml;
    for (const Annotation& annotation : annotations)
        xml += annotation.GetXML();
    return xml;
}

Annotation* DocumentSettings::AddAnnotation(const Annotation& annotation, int page)
{
    // Creates the page's entry on first use. List nodes do not move, so the returned pointer stays
    // valid while other highlights come and go, until this one is deleted or Load replaces the
    // settings.
    Annotation& stored = pageSettings[page].annotations.emplace_back(annotation);
    Notify(AnnotationMsg(NOTE_HIGHLIGHT_ADDED, &stored, page));
    return &stored;
}

bool DocumentSettings::DeleteAnnotation(const Annotation* annotation, int page)
{
    std::list<Annotation>& annotations = pageSettings[page].annotations;
    for (auto it = annotations.begin(); it != annotations.end(); ++it) {
        if (&*it != annotation)
            continue;
        std::list<Annotation> removed;
        // Splicing moves the node without copying it, so observers get the same address the caller
        // passed. At that moment the record is already out of the page's list but still alive; it
        // is destroyed on return, and no observer may keep the pointer.
        removed.splice(removed.begin(), annotations, it);
        Notify(AnnotationMsg(NOTE_HIGHLIGHT_REMOVED, &removed.front(), page));
        return true;
    }
    return false;
}

// The record is looked for by identity in the whole tree, so this works whether or not the
// parent links of nested bookmarks are set, and never touches a record that is not ours.
bool DocumentSettings::DeleteBookmark(const Bookmark* bookmark)
{
    std::list<Bookmark>* owner = nullptr;
    std::list<Bookmark>::iterator position;
    if (!FindBookmark(bookmarks, bookmark, owner, position))
        return false;
    std::list<Bookmark> removed;
    // The whole branch moves with its record, and its parent link still names the former parent
    // during the notification. Record and sub-bookmarks are destroyed on return.
    removed.splice(removed.begin(), *owner, position);
    Notify(BookmarkMsg(NOTE_BOOKMARK_REMOVED, &removed.front()));
    return true;
}

// Absent attributes keep their current values, while highlights and bookmarks are replaced as a
// whole, which ends the life of all records handed out before. Observers are not notified. A root
// with another name changes nothing.
void DocumentSettings::Load(const XmlElement& root)
{
    if (!HasName(root, kSettings))
        return;
    root.GetIntAttribute("start-page", startPage);
    root.GetIntAttribute("offset-x", offset.x);
    root.GetIntAttribute("offset-y", offset.y);
    root.GetIntAttribute("zoom-type", zoomType);
    root.GetDoubleAttribute("zoom", zoom);
    root.GetIntAttribute("layout", layout);
    ReadBool(root, "first-page", firstPageAlone);
    root.GetIntAttribute("display-mode", displayMode);
    root.GetIntAttribute("rotate", rotate);

    pageSettings.clear();
    bookmarks.clear();
    for (const XmlElement& child : root.children) {
        int number = 0;
        // Page numbers are 1-based; lower ones name no page.
        if (HasName(child, kPageSettings) && child.GetIntAttribute("number", number) &&
            number >= 1) {
            // Number 1 becomes index 0. Repeated elements for one page add up, because
            // PageSettings::Load appends.
            pageSettings[number - 1].Load(child);
        } else if (HasName(child, kBookmarks)) {
            for (const XmlElement& element : child.children) {
                // These entries keep a null parent, which marks them as top-level.
                if (HasName(element, kBookmark))
                    bookmarks.emplace_back().Load(element);
            }
        }
    }
}

std::string DocumentSettings::GetXML() const
{
    std::string xml =
        std::string("<") + kSettings + " " + IntAttribute("start-page", startPage) + " " +
        IntAttribute("offset-x", offset.x) + " " + IntAttribute("offset-y", offset.y) + " " +
        IntAttribute("zoom-type", zoomType) + " zoom=\"" + ZoomText(zoom) + "\" " +
        IntAttribute("layout", layout) + " " + IntAttribute("first-page", firstPageAlone ? 1 : 0) +
        " " + IntAttribute("display-mode", displayMode) + " " + IntAttribute("rotate", rotate) +
        " >\n";
    if (!bookmarks.empty()) {
        xml += std::string("<") + kBookmarks + ">\n";
        for (const Bookmark& bookmark : bookmarks)
            xml += bookmark.GetXML();
        xml += std::string("</") + kBookmarks + ">\n";
    }
    for (const auto& [page, settings] : pageSettings) {
        const std::string pageXml = settings.GetXML();
        // Pages can have an entry without highlights, for instance after the last one was deleted;
        // they are not written.
        if (pageXml.empty())
            continue;
        xml += std::string("<") + kPageSettings + " " + IntAttribute("number", page + 1) + " >\n" +
               pageXml + "</" + kPageSettings + ">\n";
    }
    xml += std::string("</") + kSettings + ">\n";
    return xml;
}
