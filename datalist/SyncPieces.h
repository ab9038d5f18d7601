// The spans of the list's text a validation plan rewrites: what the window
// hands to ReplaceRuns after each edit, and what the model's fuzz target
// does the same way.
#pragma once

#include "datalist/TextBuffer.h"
#include "stats/ListSync.h"

#include <vector>

// The plan's runs as spans of `buffer` (ascending, apart), each only the
// part between the common ends of what the run held and what it becomes,
// so the caret and the rest of the line stay where they are. The pieces'
// bytes point into `plan`. A plan that empties the list gives one span of
// the whole text; runs that change nothing give none.
std::vector<TextBuffer::Piece> SyncPieces(const TextBuffer& buffer, const stats::ListSyncPlan& plan);
