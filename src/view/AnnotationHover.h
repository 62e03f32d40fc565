// SPDX-License-Identifier: GPL-3.0-or-later
// What a page view keeps of the link or user highlight under the pointer.
#pragma once

#include "Geometry.h"

#include <optional>

struct Annotation;

/// A link or user highlight under a point of the page view: the record (none: nothing), its
/// page and whether it is one of the user's highlights.
struct AnnotationHit
{
    const Annotation* annotation = nullptr;
    int page = -1;
    bool userHighlight = false;

    bool operator==(const AnnotationHit&) const = default;
};

/// The hover of a page view (window thread): the record under the pointer, where the pointer
/// was last seen in the client area, the link a left press started on, and whether the pointer
/// leaving the window ends the hover (not while the page context menu is open). The records
/// belong to the view's page records and the document's settings, which outlive the hover of
/// them.
class AnnotationHover
{
public:
    const AnnotationHit& Hovered() const { return m_hovered; }
    bool IsHovered(const Annotation* annotation) const
    {
        return annotation && annotation == m_hovered.annotation;
    }

    /// Makes hit the hovered record and gives back the one hovered before; none when hit is
    /// the record hovered already.
    std::optional<AnnotationHit> Replace(const AnnotationHit& hit)
    {
        if (hit.annotation == m_hovered.annotation)
            return std::nullopt;
        const AnnotationHit before = m_hovered;
        m_hovered = hit;
        return before;
    }

    /// The link press: it starts on the hovered record and follows it only if the release finds
    /// the same record under the pointer.
    void StartPress() { m_pressed = m_hovered.annotation; }
    const Annotation* Pressed() const { return m_pressed; }
    void EndPress() { m_pressed = nullptr; }

    /// The pointer moved to point of the client area, or left it.
    void PointerAt(Point point) { m_pointer = point; }
    void PointerLeft() { m_pointer.reset(); }
    /// Where the pointer is in the client area, none while it is outside.
    const std::optional<Point>& Pointer() const { return m_pointer; }

    void SuspendLeave(bool suspended) { m_leaveSuspended = suspended; }
    bool IsLeaveSuspended() const { return m_leaveSuspended; }

private:
    AnnotationHit m_hovered;
    std::optional<Point> m_pointer;
    const Annotation* m_pressed = nullptr;
    bool m_leaveSuspended = false;
};
