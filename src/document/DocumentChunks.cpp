// SPDX-License-Identifier: GPL-3.0-or-later
// Finding a page's file in the document's data and walking its chunks and those it includes.
#include "DocumentChunks.h"

#include "BzzDecoder.h"
#include "DocumentFile.h"
#include "IffReader.h"
#include "PageDescription.h"

#include <algorithm>
#include <deque>
#include <map>
#include <set>

namespace {

// An include chunk holds one component id; anything longer is no id of ours.
constexpr quint32 kMaxIncludeSize = 4096;
// The bytes of an INFO chunk that hold what it says.
constexpr int kInfoBytes = 10;
// Annotation chunks are counted in pieces of this size.
constexpr qint64 kScanPiece = 64 * 1024;

// A compressed annotation chunk that inflates to more than this is not given to the library
// either: no page's annotations come near it, and a few bytes can inflate to gigabytes.
constexpr qint64 kMaxInflated = qint64(64) << 20;

// Whether the contents of an annotation chunk (ANTa, or ANTz inflated) hold at most
// maxOpenings "(": the count stops past it.
bool OpeningsWithin(const DocumentFile& file, const IffChunk& chunk, int maxOpenings)
{
    const qint64 start = chunk.offset;
    const qint64 end = std::min<qint64>(start + chunk.size, file.DataLength());
    qint64 openings = 0;
    if (chunk.id == "ANTz") {
        BzzDecoder decoder(file.ReadAt(start, end - start));
        qint64 inflated = 0;
        while (const std::optional<QByteArray> block = decoder.NextBlock()) {
            openings += block->count('(');
            inflated += block->size();
            if (openings > maxOpenings || inflated > kMaxInflated)
                return false;
        }
        return true;
    }
    for (qint64 offset = start; offset < end; offset += kScanPiece) {
        const QByteArray piece = file.ReadAt(offset, std::min(kScanPiece, end - offset));
        if (piece.isEmpty())
            break;
        openings += piece.count('(');
        if (openings > maxOpenings)
            return false;
    }
    return true;
}

bool IsAnnotation(const IffChunk& chunk)
{
    return chunk.id == "ANTa" || chunk.id == "ANTz";
}

} // namespace

/// Where a page or included file starts: in which file, at which offset.
struct DocumentChunks::Location
{
    std::shared_ptr<const DocumentFile> file;
    qint64 offset = 0;
};

DocumentChunks::DocumentChunks(const QString& path, std::shared_ptr<const DocumentFile> file,
                               Layout layout, std::vector<DocumentComponent> components)
    : m_path(path), m_file(std::move(file)), m_layout(layout), m_components(std::move(components))
{
    if (m_layout == Layout::Bundled && m_file) {
        DocumentFileDevice device(*m_file);
        m_bundleOffsets = ReadBundleOffsets(device).value_or(std::vector<qint64>());
    }
    m_componentById.reserve(m_components.size());
    for (std::size_t i = 0; i < m_components.size(); ++i) {
        const DocumentComponent& c = m_components[i];
        // The first of several entries with one id is the one the library finds.
        m_componentById.emplace(c.id, static_cast<int>(i));
        if (c.page < 0)
            continue;
        if (static_cast<std::size_t>(c.page) >= m_pageComponents.size())
            m_pageComponents.resize(static_cast<std::size_t>(c.page) + 1, -1);
        int& slot = m_pageComponents[static_cast<std::size_t>(c.page)];
        if (slot < 0)
            slot = static_cast<int>(i);
    }
}

const DocumentComponent* DocumentChunks::PageComponent(int page) const
{
    if (page < 0 || static_cast<std::size_t>(page) >= m_pageComponents.size())
        return nullptr;
    const int index = m_pageComponents[static_cast<std::size_t>(page)];
    return index < 0 ? nullptr : &m_components[static_cast<std::size_t>(index)];
}

const DocumentComponent* DocumentChunks::ComponentById(const std::string& id) const
{
    const auto it = m_componentById.find(id);
    return it == m_componentById.end() ? nullptr
                                       : &m_components[static_cast<std::size_t>(it->second)];
}

std::optional<DocumentChunks::Location>
DocumentChunks::ComponentLocation(const DocumentComponent& component) const
{
    if (m_layout == Layout::Bundled) {
        if (component.file < 0 || component.file >= static_cast<int>(m_bundleOffsets.size()))
            return std::nullopt;
        return Location{m_file, m_bundleOffsets[static_cast<std::size_t>(component.file)]};
    }
    if (m_layout == Layout::Indirect) {
        // Components lie in the folder of the index file, and are read as the pump feeds them.
        const QString path = ComponentPath(m_path, QString::fromUtf8(component.id));
        if (path.isEmpty())
            return std::nullopt;
        std::optional<DocumentFile> file = DocumentFile::Open(path);
        if (!file)
            return std::nullopt;
        return Location{std::make_shared<const DocumentFile>(std::move(*file)), 0};
    }
    return std::nullopt;
}

std::optional<DocumentChunks::Location> DocumentChunks::PageLocation(int page) const
{
    if (m_layout == Layout::SinglePage)
        return page == 0 && m_file ? std::optional<Location>(Location{m_file, 0}) : std::nullopt;
    const DocumentComponent* component = PageComponent(page);
    if (!component)
        return std::nullopt;
    return ComponentLocation(*component);
}

std::optional<bool> DocumentChunks::HasTextChunk(int page) const
{
    const std::optional<Location> location = PageLocation(page);
    if (!location)
        return std::nullopt;
    DocumentFileDevice device(*location->file);
    const std::optional<IffForm> form = ReadIffForm(device, location->offset);
    if (!form || (form->type != "DJVU" && form->type != "DJVI"))
        return std::nullopt;
    return form->Has({"TXTa", "TXTz"});
}

std::optional<DocumentChunks::PageHeader> DocumentChunks::ReadPageHeader(int page) const
{
    const std::optional<Location> location = PageLocation(page);
    if (!location)
        return std::nullopt;
    DocumentFileDevice device(*location->file);
    const std::optional<IffForm> form = ReadIffForm(device, location->offset, kInfoBytes);
    if (!form || form->type != "DJVU")
        return std::nullopt;
    // The library takes the first INFO chunk.
    const auto info = std::find_if(form->chunks.begin(), form->chunks.end(),
                                   [](const IffChunk& chunk) { return chunk.id == "INFO"; });
    if (info == form->chunks.end())
        return std::nullopt;
    const std::optional<InfoChunk> chunk = ReadInfoChunk(info->head);
    if (!chunk)
        return std::nullopt;
    return PageHeader{*chunk, form->Has({"TXTa", "TXTz"})};
}

std::string DocumentChunks::DescribePage(int page) const
{
    const std::optional<Location> location = PageLocation(page);
    if (!location)
        return {};
    DocumentFileDevice device(*location->file);
    return DescribePageFile(device, location->offset);
}

std::vector<std::string> DocumentChunks::Includes(const Location& location, const IffForm& form)
{
    std::vector<std::string> ids;
    for (const IffChunk& chunk : form.chunks) {
        if (chunk.id != "INCL" || chunk.size > kMaxIncludeSize)
            continue;
        std::string id = location.file->ReadAt(chunk.offset, chunk.size).toStdString();
        id.erase(0, id.find_first_not_of('\n'));
        id.erase(id.find_last_not_of('\n') + 1);
        if (!id.empty())
            ids.push_back(std::move(id));
    }
    return ids;
}

// The library merges the annotations of a page with those of every file it includes, at any
// depth, and reads annotation chunks also from inside a FORM:ANNO. The walk follows the same
// chunks, with a list of files to visit instead of recursion, each file once.
bool DocumentChunks::AnnotationsWithin(int page, int maxOpenings) const
{
    std::deque<Location> pending;
    if (std::optional<Location> location = PageLocation(page))
        pending.push_back(std::move(*location));
    std::set<std::string> visited;
    while (!pending.empty()) {
        const Location location = std::move(pending.front());
        pending.pop_front();
        DocumentFileDevice device(*location.file);
        const std::optional<IffForm> form = ReadIffForm(device, location.offset);
        if (!form)
            continue;
        for (const IffChunk& chunk : form->chunks) {
            if (IsAnnotation(chunk) && !OpeningsWithin(*location.file, chunk, maxOpenings))
                return false;
            if (chunk.id == "FORM:ANNO") {
                // A nested form is read from its header, 8 bytes before its data.
                const std::optional<IffForm> inner = ReadIffForm(device, chunk.offset - 8);
                for (const IffChunk& annotation : inner ? inner->chunks : std::vector<IffChunk>()) {
                    if (IsAnnotation(annotation) &&
                        !OpeningsWithin(*location.file, annotation, maxOpenings))
                        return false;
                }
            }
        }
        for (const std::string& id : Includes(location, *form)) {
            if (!visited.insert(id).second)
                continue;
            const DocumentComponent* component = ComponentById(id);
            if (!component)
                continue;
            if (std::optional<Location> included = ComponentLocation(*component))
                pending.push_back(std::move(*included));
        }
    }
    return true;
}

void DocumentChunks::AddToGraph(const DocumentComponent& component, IncludeGraph& graph) const
{
    const std::optional<Location> location = ComponentLocation(component);
    if (!location)
        return;
    DocumentFileDevice device(*location->file);
    const std::optional<IffForm> form = ReadIffForm(device, location->offset);
    if (!form || !form->intact)
        graph.damaged.insert(component.id);
    if (form)
        graph.includes[component.id] = Includes(*location, *form);
}

void DocumentChunks::FindCycles(IncludeGraph& graph)
{
    for (const auto& entry : graph.includes) {
        // A file is on a cycle when a file it includes leads back to it.
        for (const std::string& target : entry.second) {
            if (Closure(graph, target).count(entry.first) != 0) {
                graph.onCycle.insert(entry.first);
                break;
            }
        }
    }
}

const DocumentChunks::IncludeGraph& DocumentChunks::Graph() const
{
    std::call_once(m_graphOnce, [this] {
        for (const DocumentComponent& component : m_components)
            AddToGraph(component, m_graph);
        FindCycles(m_graph);
    });
    return m_graph;
}

std::set<std::string> DocumentChunks::Closure(const IncludeGraph& graph, const std::string& start)
{
    std::set<std::string> reached{start};
    std::vector<std::string> pending{start};
    while (!pending.empty()) {
        const std::string id = std::move(pending.back());
        pending.pop_back();
        const auto it = graph.includes.find(id);
        if (it == graph.includes.end())
            continue;
        for (const std::string& target : it->second) {
            if (reached.insert(target).second)
                pending.push_back(target);
        }
    }
    return reached;
}

bool DocumentChunks::HasIncludeCycle() const
{
    return !Graph().onCycle.empty();
}

// Every file on a cycle through a file the page reaches is reached by the page too, so the
// files the page reaches are all that need reading: a decode costs a few chunk headers, not a
// walk of the whole document.
bool DocumentChunks::PageReachesDamagedCycle(int page) const
{
    const DocumentComponent* component = PageComponent(page);
    if (!component)
        return false;
    IncludeGraph graph;
    std::vector<const DocumentComponent*> pending{component};
    std::set<std::string> reached{component->id};
    while (!pending.empty()) {
        const DocumentComponent* next = pending.back();
        pending.pop_back();
        AddToGraph(*next, graph);
        const auto it = graph.includes.find(next->id);
        for (const std::string& id :
             it == graph.includes.end() ? std::vector<std::string>() : it->second) {
            const DocumentComponent* included = ComponentById(id);
            if (included && reached.insert(id).second)
                pending.push_back(included);
        }
    }
    FindCycles(graph);
    if (graph.onCycle.empty())
        return false;
    const auto meets = [&](const std::set<std::string>& ids) {
        return std::any_of(reached.begin(), reached.end(),
                           [&](const std::string& id) { return ids.count(id) != 0; });
    };
    return meets(graph.onCycle) && meets(graph.damaged);
}
