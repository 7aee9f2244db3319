// The statistics page, shown on the second display page on request.
#pragma once

// The totals, then every bug's record a page at a time; returns with page 0
// active and shown and the world untouched.
void ShowStatistics();
