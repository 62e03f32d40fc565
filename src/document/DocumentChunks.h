// SPDX-License-Identifier: GPL-3.0-or-later
// The chunks of a document's pages, read from its DjVu data on disk without the library.
#pragma once

#include "DocumentDirectory.h"
#include "IffReader.h"

#include <QString>
#include <QtGlobal>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

class DocumentFile;

/// Reads the chunk headers of a document's page files ourselves: the component of a page in a
/// bundle (at its offset in the directory), in the folder of an indirect document, or the one
/// page of a single-page file, and the files they include. Only the DjVu data that the library
/// was given is read. Immutable once made; thread-safe.
class DocumentChunks
{
public:
    enum class Layout
    {
        Other, // an old or unknown document form: nothing is read
        SinglePage,
        Bundled,
        Indirect
    };

    /// No chunks can be read.
    DocumentChunks() = default;
    /// For the document at path (its file already open as file) with the given components.
    DocumentChunks(const QString& path, std::shared_ptr<const DocumentFile> file, Layout layout,
                   std::vector<DocumentComponent> components);

    /// What a page's own chunk headers tell without decoding anything.
    struct PageHeader
    {
        InfoChunk info;
        bool hasText = false; // a hidden-text chunk (TXTa or TXTz) is among them
    };

    /// Whether the page's file has a hidden-text chunk (TXTa or TXTz); none when its chunks
    /// cannot be read.
    std::optional<bool> HasTextChunk(int page) const;
    /// The INFO chunk of a page form (FORM:DJVU) and whether it has hidden text; none when the
    /// page is no such form, has no readable INFO chunk or its chunks cannot be read.
    std::optional<PageHeader> ReadPageHeader(int page) const;
    /// What the page's file is made of (DescribePageFile); empty when it cannot be read.
    std::string DescribePage(int page) const;

    /// Whether the annotation chunks of the page and of every file it includes each hold at
    /// most maxOpenings opening parentheses, which bounds how deep their expressions nest,
    /// whatever their strings and symbols hold (compressed chunks are inflated for the count;
    /// one that inflates beyond 64 MiB counts as beyond). Pages whose chunks cannot be read
    /// count as within.
    bool AnnotationsWithin(int page, int maxOpenings) const;

    /// Whether some file of the document includes itself, directly or through others.
    bool HasIncludeCycle() const;
    /// Whether the page's file, or a file it includes at any depth, lies on an include cycle
    /// while the page or one of those files is damaged (its form does not fit or its chunks
    /// do not fill it): the library cannot be asked to decode such a page.
    bool PageReachesDamagedCycle(int page) const;

    const std::vector<DocumentComponent>& Components() const { return m_components; }
    /// The component of the page; none for a single-page document and a page the directory
    /// does not list.
    const DocumentComponent* PageComponent(int page) const;

private:
    struct Location;
    /// What includes what.
    struct IncludeGraph
    {
        std::map<std::string, std::vector<std::string>> includes; // component id -> included
        std::set<std::string> damaged;                            // ids of damaged files
        std::set<std::string> onCycle; // ids of files that include themselves through others
    };
    /// The whole document's graph, read once on first use.
    const IncludeGraph& Graph() const;
    /// Reads what component includes and whether it is damaged into graph.
    void AddToGraph(const DocumentComponent& component, IncludeGraph& graph) const;
    /// Marks the files of graph that lie on a cycle.
    static void FindCycles(IncludeGraph& graph);
    /// The ids of the files that start (the component id) reaches through the includes of
    /// graph, itself among them.
    static std::set<std::string> Closure(const IncludeGraph& graph, const std::string& start);
    std::optional<Location> PageLocation(int page) const;
    std::optional<Location> ComponentLocation(const DocumentComponent& component) const;
    const DocumentComponent* ComponentById(const std::string& id) const;
    /// The component ids named by the INCL chunks of the form at location.
    static std::vector<std::string> Includes(const Location& location, const IffForm& form);

    QString m_path;
    std::shared_ptr<const DocumentFile> m_file;
    Layout m_layout = Layout::Other;
    std::vector<DocumentComponent> m_components;
    std::vector<int> m_pageComponents;                    // page -> index in m_components, or -1
    std::unordered_map<std::string, int> m_componentById; // id -> index in m_components
    std::vector<qint64> m_bundleOffsets; // of each directory entry, for a bundled document
    mutable std::once_flag m_graphOnce;
    mutable IncludeGraph m_graph;
};
