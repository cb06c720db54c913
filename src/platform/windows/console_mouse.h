// The console's mouse records as a terminal's mouse reports
// (console/mouse.h), so that the shared rules make of a click or a turn of
// the wheel the same PC keys as on Linux. A plain table, tested as one.
#pragma once

#include <windows.h>

#include <optional>

#include "console/mouse.h"

// The report for `record`, at its place in the window whose top left corner
// is buffer cell `window_origin` (1-based on the window, as a terminal
// counts); nothing for a record that reports no press, release or wheel (a
// move). `held` is the buttons held before the record, as the last record
// left them; it is updated, since a record gives the buttons' state, not
// which one changed.
std::optional<MouseReport> MouseReportFromRecord(const MOUSE_EVENT_RECORD& record,
                                                 COORD window_origin, DWORD& held);
