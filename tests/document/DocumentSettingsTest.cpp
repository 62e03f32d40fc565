// SPDX-License-Identifier: GPL-3.0-or-later
#include "DocumentSettings.h"

#include "XMLParser.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// Parses text and loads it into settings; fails the test when the text is not well formed.
void LoadFrom(DocumentSettings& settings, const std::string& text)
{
    // A failed assertion here leaves only this helper, not the calling test, which goes on with
    // its settings not loaded.
    XMLParser parser;
    ASSERT_TRUE(parser.Parse(QByteArray::fromStdString(text))) << text;
    settings.Load(*parser.GetRoot());
}

// The bounds are derived from the rectangles, so they are updated after the rectangles are set.
Annotation Highlight(std::string comment, Rect rect)
{
    Annotation a;
    a.comment = std::move(comment);
    a.rects = {rect};
    a.UpdateBounds();
    return a;
}

// Leaves the parent link unset. Tests that need one set it themselves once the bookmark is at its
// final place, because the link is a plain address.
Bookmark MakeBookmark(std::string title, int type, int page = 0)
{
    Bookmark b;
    b.title = std::move(title);
    b.type = type;
    b.page = page;
    return b;
}

TEST(DocumentSettings, WritesTheExactStoredForm)
{
    // Every field gets a value other than its default, so a field that is dropped or swapped with
    // another shows in the text.
    DocumentSettings s;
    s.startPage = 3;
    s.offset = {10, -20};
    s.zoomType = 0;
    s.zoom = 150.0;
    s.layout = 2;
    s.firstPageAlone = true;
    s.displayMode = 1;
    s.rotate = 1;

    Bookmark link = MakeBookmark("Link & \"more\"", Bookmark::URL);
    link.url = "#page2";
    link.page = 9; // not written for a link
    Bookmark page = MakeBookmark("Page", Bookmark::Page, 5);
    page.offset = {7, 8}; // not written for a page bookmark
    page.margin = true;
    Bookmark view = MakeBookmark("View", Bookmark::View, 6);
    view.offset = {-1, 2};
    view.margin = true;
    view.children.push_back(MakeBookmark("Child", Bookmark::Page, 1));
    s.bookmarks = {link, page, view};

    Annotation a;
    a.hideInactive = true;
    a.borderType = 1;
    // Colours are written as the hexadecimal digits of the stored number. Red is the lowest byte,
    // so 0x11, 0x22, 0x33 becomes "#332211", and the fill colour 0x0000FFFF below becomes
    // "#00ffff".
    a.borderColor = MakeColor(0x11, 0x22, 0x33);
    a.fillType = 2;
    a.fillColor = 0x0000FFFF;
    a.transparency = 0.756;
    a.comment = "line\nfeed";
    a.url = "http://example.org/?a=1&b=2";
    a.rects = {{1, 2, 3, 4}, {-5, 6, 70, 80}};
    // Pages count from 0 in memory and from 1 in the text, so this annotation appears under
    // number="1".
    s.pageSettings[0].annotations.push_back(a);
    s.pageSettings[4]; // an empty page writes nothing

    // Spaces and line breaks are part of the comparison, including the space before each ">" and
    // the breaks inside the annotation element.
    const std::string expected =
        "<settings start-page=\"3\" offset-x=\"10\" offset-y=\"-20\" zoom-type=\"0\" "
        "zoom=\"150.00%\" "
        "layout=\"2\" first-page=\"1\" display-mode=\"1\" rotate=\"1\" >\n"
        "<bookmarks>\n"
        "<bookmark title=\"Link &amp; &quot;more&quot;\" type=\"0\" url=\"#page2\" />\n"
        "<bookmark title=\"Page\" type=\"1\" page=\"5\" />\n"
        "<bookmark title=\"View\" type=\"2\" page=\"6\" offset-x=\"-1\" offset-y=\"2\" "
        "margin=\"1\" >\n"
        "<bookmark title=\"Child\" type=\"1\" page=\"1\" />\n"
        "</bookmark>\n"
        "</bookmarks>\n"
        "<page-settings number=\"1\" >\n"
        "<annotation border=\"1\" border-color=\"#332211\" border-hide-inactive=\"1\"\n"
        "fill=\"2\" fill-color=\"#00ffff\" fill-transparency=\"76%\"\n"
        "comment=\"line&#10;feed\" url=\"http://example.org/?a=1&amp;b=2\" >\n"
        "<rect left=\"1\" top=\"2\" right=\"3\" bottom=\"4\" />\n"
        "<rect left=\"-5\" top=\"6\" right=\"70\" bottom=\"80\" />\n"
        "</annotation>\n"
        "</page-settings>\n"
        "</settings>\n";
    EXPECT_EQ(s.GetXML(), expected);

    // Without bookmarks and page settings, neither element is written, not even an empty one.
    const DocumentSettings defaults;
    EXPECT_EQ(defaults.GetXML(),
              "<settings start-page=\"-1\" offset-x=\"0\" offset-y=\"0\" zoom-type=\"-10\" "
              "zoom=\"100.00%\" "
              "layout=\"-1\" first-page=\"0\" display-mode=\"-1\" rotate=\"0\" >\n"
              "</settings>\n");
}

TEST(DocumentSettings, RoundTripKeepsEveryText)
{
    // Texts that an XML writer or parser could alter. "&#65;", for instance, must come back as
    // those five characters and not as "A", which works only if its ampersand is escaped.
    const std::string texts[] = {
        "line\nfeed",
        "tab\there",
        "tilde ~ and del \x7F",
        "quotes \" and ' and <tags>",
        "ampersand & &amp; &#65;",
        "\xE4\xB8\xAD\xE6\x96\x87 \xD0\xA0\xD1\x83\xD1\x81 \xC3\xA9",
        "emoji \xF0\x9F\x98\x80",
        "cr\r\nlf",
        "",
    };
    for (const std::string& text : texts) {
        DocumentSettings s;
        // Zoom is written with two decimals, so 33.3333 is stored as 33.33 and that is what is
        // read back.
        s.zoom = 33.3333;
        Bookmark b = MakeBookmark(text, Bookmark::URL);
        b.url = text;
        s.bookmarks.push_back(b);
        Annotation a = Highlight(text, {1, 2, 3, 4});
        a.url = text;
        s.pageSettings[2].annotations.push_back(a);

        DocumentSettings back;
        LoadFrom(back, s.GetXML());
        // Control characters travel as references, so even a carriage return comes back.
        const std::string& expected = text;
        ASSERT_EQ(back.bookmarks.size(), 1u) << text;
        EXPECT_EQ(back.bookmarks.front().title, expected);
        EXPECT_EQ(back.bookmarks.front().url, expected);
        // Counted before the indexing below, which would itself create a missing page and hide the
        // loss.
        ASSERT_EQ(back.pageSettings.count(2), 1u);
        ASSERT_EQ(back.pageSettings[2].annotations.size(), 1u);
        EXPECT_EQ(back.pageSettings[2].annotations.front().comment, expected);
        EXPECT_EQ(back.pageSettings[2].annotations.front().url, expected);
        EXPECT_DOUBLE_EQ(back.zoom, 33.33);
    }
}

TEST(DocumentSettings, NumbersThatAreNotFiniteKeepTheField)
{
    DocumentSettings s;
    s.zoom = 150.0;
    // The percent sign alone does not make a value readable: "nan" is rejected and the earlier 150
    // stays, both in memory and in what is written next.
    LoadFrom(s, "<settings zoom=\"nan%\" zoom-type=\"0\"/>");
    EXPECT_EQ(s.zoom, 150.0);
    EXPECT_NE(s.GetXML().find("zoom=\"150.00%\""), std::string::npos);

    XmlElement element;
    element.attributes[QStringLiteral("v")] = QStringLiteral("-inf");
    double value = 2.5;
    // The same rule one level lower: the call returns false and leaves the caller's variable as it
    // was.
    EXPECT_FALSE(element.GetDoubleAttribute("v", value));
    EXPECT_EQ(value, 2.5);
}

TEST(DocumentSettings, ReadsFieldsAndKeepsUnreadableOnes)
{
    DocumentSettings s;
    // Mixes good values with unreadable, out-of-range and misplaced ones, so that one load shows
    // that a bad attribute costs only itself and not its element or the rest of the file.
    LoadFrom(s,
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
             "<settings start-page=\"4\" offset-x=\"x\" offset-y=\"-3\" zoom-type=\"-2\" "
             "zoom=\"75.5%\" layout=\"3\" "
             "first-page=\"7\" display-mode=\"2\" unknown=\"1\">\n"
             "<page-settings number=\"1\">\n"
             "<annotation border=\"7\" border-color=\"#0000ff\" fill=\"5\" fill-color=\"112233\" "
             "fill-transparency=\"150%\" comment=\"kept\"><rect left=\"1\" top=\"2\" right=\"3\" "
             "bottom=\"4\"/>"
             "<rect left=\"1\" top=\"2\" right=\"3\"/><rect left=\"0\" top=\"0\" right=\"9\" "
             "bottom=\"9\"/></annotation>\n"
             "<annotation comment=\"no rects, dropped\"><rect left=\"1\"/></annotation>\n"
             "<other/>\n"
             "</page-settings>\n"
             "<page-settings number=\"1\"><annotation fill-transparency=\"20\"><rect left=\"5\" "
             "top=\"5\" right=\"6\" "
             "bottom=\"6\"/></annotation></page-settings>\n"
             "<page-settings number=\"0\"><annotation><rect left=\"5\" top=\"5\" right=\"6\" "
             "bottom=\"6\"/>"
             "</annotation></page-settings>\n"
             "<page-settings><annotation><rect left=\"5\" top=\"5\" right=\"6\" "
             "bottom=\"6\"/></annotation>"
             "</page-settings>\n"
             "<bookmarks><bookmark title=\"p\" type=\"1\" page=\"3\" offset-x=\"5\" offset-y=\"6\" "
             "margin=\"1\" "
             "url=\"u\"/><Bookmark title=\"wrong case\"/><bookmark title=\"l\" url=\"go\" "
             "page=\"8\"/></bookmarks>\n"
             "</settings>\n");
    EXPECT_EQ(s.startPage, 4);
    // "x" is not a number, so the horizontal offset keeps its 0 while the vertical one is read.
    EXPECT_EQ(s.offset, (Point{0, -3}));
    EXPECT_EQ(s.zoomType, -2);
    EXPECT_EQ(s.zoom, 75.5);
    EXPECT_EQ(s.layout, 3);
    // Any number other than 0 would be a poor test if only 1 counted; here 7 turns the flag on.
    EXPECT_TRUE(s.firstPageAlone);
    EXPECT_EQ(s.displayMode, 2);
    EXPECT_EQ(s.rotate, 0);

    // Only "page-settings" with a page number of 1 or more name a page; number 1 is page 0,
    // and a second element of the same number adds to the first.
    ASSERT_EQ(s.pageSettings.size(), 1u);
    const auto& annotations = s.pageSettings.at(0).annotations;
    // The first element gives one annotation, as the one whose only rectangle is incomplete is
    // dropped, and the second element of number 1 gives the other.
    ASSERT_EQ(annotations.size(), 2u);
    const Annotation& first = annotations.front();
    const Annotation defaults;
    // Border 7, fill 5, a fill colour without "#" and a transparency of 150% are each refused, and
    // the field keeps its default.
    EXPECT_EQ(first.borderType, defaults.borderType);
    EXPECT_EQ(first.borderColor, 0x0000FFu);
    EXPECT_EQ(first.fillType, defaults.fillType);
    EXPECT_EQ(first.fillColor, defaults.fillColor);
    EXPECT_EQ(first.transparency, defaults.transparency);
    EXPECT_EQ(first.comment, "kept");
    // The middle rectangle has no bottom and is skipped. The bounds then cover the other two: (1,
    // 2, 3, 4) lies inside (0, 0, 9, 9).
    ASSERT_EQ(first.rects.size(), 2u);
    EXPECT_EQ(first.bounds, (Rect{0, 0, 9, 9}));
    // The percent sign is optional: "20" is read as 20 percent, thus 0.2.
    EXPECT_DOUBLE_EQ(annotations.back().transparency, 0.2);

    // Element names are matched by case, so "Bookmark" is passed over and two of the three remain.
    ASSERT_EQ(s.bookmarks.size(), 2u);
    const Bookmark& page = s.bookmarks.front();
    EXPECT_EQ(page.type, Bookmark::Page);
    EXPECT_EQ(page.page, 3);
    // Offset, margin and url were given but do not belong to a page bookmark, so reading ignores
    // them just as writing leaves them out.
    EXPECT_EQ(page.offset, (Point{0, 0}));
    EXPECT_FALSE(page.margin);
    EXPECT_TRUE(page.url.empty());
    const Bookmark& link = s.bookmarks.back();
    // A bookmark without a type is taken as a link, and a link ignores the page attribute, here 8.
    EXPECT_EQ(link.type, Bookmark::URL);
    EXPECT_EQ(link.url, "go");
    EXPECT_EQ(link.page, 0);
}

TEST(DocumentSettings, LoadReplacesListsAndIgnoresOtherRoots)
{
    DocumentSettings s;
    s.bookmarks.push_back(MakeBookmark("old", Bookmark::Page));
    s.pageSettings[1].annotations.push_back(Highlight("old", {0, 0, 1, 1}));
    LoadFrom(
        s, "<Settings start-page=\"5\"><bookmarks><bookmark title=\"x\"/></bookmarks></Settings>");
    // The root's name is matched by case too, so "Settings" is not loaded and the start page keeps
    // its default.
    EXPECT_EQ(s.startPage, -1);
    EXPECT_EQ(s.bookmarks.size(), 1u);

    // A proper root without lists empties both: a load replaces the lists and does not merge into
    // them.
    LoadFrom(s, "<settings start-page=\"5\"/>");
    EXPECT_EQ(s.startPage, 5);
    EXPECT_TRUE(s.bookmarks.empty());
    EXPECT_TRUE(s.pageSettings.empty());
}

TEST(DocumentSettings, TransparencyIsStoredInWholePercent)
{
    // Storing rounds to the nearest whole percent, and reading divides by 100: 0.756 is 75.6
    // percent, written as "76%" and read as 0.76, while 0.004 is 0.4 percent and becomes 0.
    const struct
    {
        double value;
        const char* written;
        double read;
    } cases[] = {{0.756, "76%", 0.76},
                 {0.75, "75%", 0.75},
                 {0.0, "0%", 0.0},
                 {1.0, "100%", 1.0},
                 {0.004, "0%", 0.0}};
    for (const auto& c : cases) {
        DocumentSettings s;
        Annotation a = Highlight("", {0, 0, 1, 1});
        a.transparency = c.value;
        s.pageSettings[0].annotations.push_back(a);
        const std::string xml = s.GetXML();
        // The attribute name and both quotes are part of the search, so "0%" cannot be found
        // inside "100%".
        EXPECT_NE(xml.find(std::string("fill-transparency=\"") + c.written + "\""),
                  std::string::npos)
            << xml;
        DocumentSettings back;
        LoadFrom(back, xml);
        EXPECT_DOUBLE_EQ(back.pageSettings[0].annotations.front().transparency, c.read);
    }
}

/// Records every notification, with a check made while the record still exists.
class Recorder : public Observer
{
public:
    std::vector<std::uint32_t> codes;
    // Filled for highlight notifications only, so its positions match those of codes only when no
    // other kind was sent.
    std::vector<int> pages;
    std::vector<std::string> texts;
    std::function<void(const Message*)> check;

    void OnNotification(Observable*, const Message* message) override
    {
        codes.push_back(message->code);
        // The code tells which message type was sent. The casts are unchecked, so the code has to
        // be tested first.
        if (message->code == NOTE_HIGHLIGHT_ADDED || message->code == NOTE_HIGHLIGHT_REMOVED) {
            const auto* m = static_cast<const AnnotationMsg*>(message);
            pages.push_back(m->page);
            texts.push_back(m->anno->comment);
        } else if (message->code == NOTE_BOOKMARK_REMOVED) {
            texts.push_back(static_cast<const BookmarkMsg*>(message)->bookmark->title);
        }
        if (check)
            check(message);
    }
};

TEST(DocumentSettings, AddsAndDeletesHighlightsWithNotifications)
{
    DocumentSettings s;
    Recorder recorder;
    s.AddObserver(&recorder);

    const Annotation original = Highlight("first", {1, 1, 5, 5});
    // The settings keep a copy and return its address, and that address is what identifies the
    // annotation from then on.
    Annotation* stored = s.AddAnnotation(original, 3);
    ASSERT_NE(stored, &original);
    EXPECT_EQ(stored, &s.pageSettings.at(3).annotations.back());
    // The first pointer is used again after this addition, so adding an annotation must not move
    // those already stored.
    Annotation* second = s.AddAnnotation(Highlight("second", {2, 2, 6, 6}), 3);

    // A record that only looks the same, or is on another page, is not deleted.
    EXPECT_FALSE(s.DeleteAnnotation(&original, 3));
    EXPECT_FALSE(s.DeleteAnnotation(stored, 7));
    // A refused deletion still creates an empty entry for the page it names. Such an entry writes
    // nothing to the XML.
    EXPECT_EQ(s.pageSettings.count(7), 1u);

    recorder.check = [&](const Message* m) {
        if (m->code == NOTE_HIGHLIGHT_REMOVED) {
            EXPECT_EQ(s.pageSettings.at(3).annotations.size(), 1u); // already unlinked
        }
    };
    EXPECT_TRUE(s.DeleteAnnotation(stored, 3));
    EXPECT_FALSE(s.DeleteAnnotation(stored, 3));
    ASSERT_EQ(s.pageSettings.at(3).annotations.size(), 1u);
    EXPECT_EQ(&s.pageSettings.at(3).annotations.front(), second);

    // Exactly three notifications: the refused deletions sent none.
    EXPECT_EQ(recorder.codes,
              (std::vector<std::uint32_t>{NOTE_HIGHLIGHT_ADDED, NOTE_HIGHLIGHT_ADDED,
                                          NOTE_HIGHLIGHT_REMOVED}));
    EXPECT_EQ(recorder.pages, (std::vector<int>{3, 3, 3}));
    EXPECT_EQ(recorder.texts, (std::vector<std::string>{"first", "second", "first"}));
}

TEST(DocumentSettings, DeletesNestedBookmarksWithOrWithoutParentLinks)
{
    DocumentSettings s;
    // Loading sets the parent links at every depth, which the checks below confirm before anything
    // is deleted.
    LoadFrom(s, "<settings><bookmarks>"
                "<bookmark title=\"top\" type=\"1\"><bookmark title=\"mid\" type=\"1\">"
                "<bookmark title=\"leaf\" type=\"1\"/></bookmark></bookmark>"
                "<bookmark title=\"other\" type=\"1\"/>"
                "</bookmarks></settings>");
    ASSERT_EQ(s.bookmarks.size(), 2u);
    Bookmark& top = s.bookmarks.front();
    Bookmark& mid = top.children.front();
    Bookmark& leaf = mid.children.front();
    EXPECT_EQ(top.parent, nullptr);
    EXPECT_EQ(mid.parent, &top);
    EXPECT_EQ(leaf.parent, &mid);

    // A nested bookmark put in place without its parent link.
    Bookmark& unlinked =
        s.bookmarks.back().children.emplace_back(MakeBookmark("unlinked", Bookmark::Page));
    EXPECT_EQ(unlinked.parent, nullptr);

    Recorder recorder;
    s.AddObserver(&recorder);
    // Observers are told after the bookmark has left its parent's list, so they already see the
    // new tree.
    recorder.check = [&](const Message*) { EXPECT_TRUE(top.children.empty()); };
    // The leaf goes together with its parent, and only one notification is sent, for the bookmark
    // that was named.
    EXPECT_TRUE(s.DeleteBookmark(&mid));
    // The check refers to top, which is deleted further down, so it must not stay installed.
    recorder.check = nullptr;
    // Found although it has no parent link and is not at the top level, so deletion cannot depend
    // on the link alone.
    EXPECT_TRUE(s.DeleteBookmark(&unlinked));
    EXPECT_TRUE(s.bookmarks.back().children.empty());

    // Has the title and type of a stored bookmark but another address, so it is not found and
    // nothing is sent.
    const Bookmark stranger = MakeBookmark("top", Bookmark::Page);
    EXPECT_FALSE(s.DeleteBookmark(&stranger));
    EXPECT_EQ(recorder.codes,
              (std::vector<std::uint32_t>{NOTE_BOOKMARK_REMOVED, NOTE_BOOKMARK_REMOVED}));
    EXPECT_EQ(recorder.texts, (std::vector<std::string>{"mid", "unlinked"}));
    EXPECT_TRUE(s.DeleteBookmark(&top));
    EXPECT_EQ(s.bookmarks.size(), 1u);
}

TEST(Bookmark, CopyAndExchangeKeepParentLinks)
{
    Bookmark parent = MakeBookmark("parent", Bookmark::Page);
    Bookmark& a = parent.children.emplace_back(MakeBookmark("a", Bookmark::Page, 1));
    Bookmark& b = parent.children.emplace_back(MakeBookmark("b", Bookmark::View, 2));
    // Adding to the children does not set the link, so it is set by hand. Both references are
    // taken before this and used to the end, so the list must keep its elements in place.
    a.parent = b.parent = &parent;
    Bookmark& aChild = a.children.emplace_back(MakeBookmark("a1", Bookmark::Page));
    aChild.parent = &a;

    // A copy stands outside any tree and has no parent. Its children must point to the copy at
    // every level, or they would lead back into the original.
    const Bookmark copy = parent;
    EXPECT_EQ(copy.parent, nullptr);
    ASSERT_EQ(copy.children.size(), 2u);
    EXPECT_EQ(copy.children.front().parent, &copy);
    EXPECT_EQ(copy.children.front().children.front().parent, &copy.children.front());
    EXPECT_EQ(copy.children.front().children.front().title, "a1");

    // Moving a up past b: the records exchange contents, the sub-bookmarks follow.
    a.swap(b);
    EXPECT_EQ(a.title, "b");
    EXPECT_EQ(a.type, Bookmark::View);
    EXPECT_EQ(b.title, "a");
    EXPECT_EQ(b.page, 1);
    EXPECT_TRUE(a.children.empty());
    ASSERT_EQ(b.children.size(), 1u);
    EXPECT_EQ(b.children.front().parent, &b);
    // The parent link belongs to the place in the tree and not to the contents, so it is not
    // exchanged, while the children that moved are linked to their new owner.
    EXPECT_EQ(a.parent, &parent);
    EXPECT_EQ(b.parent, &parent);

    Bookmark assigned = MakeBookmark("x", Bookmark::URL);
    Bookmark holder;
    assigned.parent = &holder;
    // Assignment takes over the contents and children but keeps the target's own parent, because
    // the target stays where it is in its tree.
    assigned = parent;
    EXPECT_EQ(assigned.parent, &holder);
    EXPECT_EQ(assigned.children.back().parent, &assigned);
}

} // namespace
