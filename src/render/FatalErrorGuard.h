// SPDX-License-Identifier: GPL-3.0-or-later
// The application's fatal-error report, raised at most once by rendering.
#pragma once

/// Raises the application's fatal-error report for a fault of our own while rendering. The
/// flag is set before the report is raised, so a fault on another thread raises none again.
/// Safe on any thread.
void ReportRenderingFault();
