/*
 * Turns the runs of a plan, given in lines, into byte spans of the buffer, and trims from each the
 * text its old and new contents share at either end.
 */
#include "datalist/SyncPieces.h"

#include <string_view>

std::vector<TextBuffer::Piece> SyncPieces(const TextBuffer& buffer, const stats::ListSyncPlan& plan)
{
    if (plan.runs.empty())
        return {};
    if (plan.emptiesList)
        return {{0, buffer.Size(), {}}};
    std::vector<TextBuffer::Piece> pieces;
    pieces.reserve(plan.runs.size());
    for (const stats::ListSyncPlan::Run& run : plan.runs) {
        const std::size_t from = buffer.LineStart(run.firstLine) - (run.fromBreakBefore ? 1 : 0);
        const std::size_t to = run.toEnd ? buffer.Size() : buffer.LineStart(run.endLine);
        const auto [prefix, suffix] = stats::CommonEnds(std::string_view(run.before), std::string_view(run.after));
        if (prefix == run.before.size() && prefix == run.after.size())
            continue;
        pieces.push_back({from + prefix, to - suffix,
                          std::string_view(run.after).substr(prefix, run.after.size() - suffix - prefix)});
    }
    return pieces;
}
