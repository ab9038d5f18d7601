/*
 * Makes replacements of index lines that can be undone and redone. Making one stores a step with
 * the lines about to go; undoing and redoing share one exchange, which leaves the step holding the
 * opposite side. A flag tells which direction is open, so repeating a call does nothing.
 */
#include "stats/IndexTransaction.h"

#include "stats/DataListIndex.h"

#include <algorithm>
#include <utility>

namespace stats {

RowChanges IndexTransaction::ReplaceLines(std::size_t first, std::size_t removed, const std::vector<std::string>& added)
{
    return ReplaceLines(first, removed, added.size(), [&added](std::size_t k) { return std::string_view(added[k]); });
}

RowChanges IndexTransaction::ReplaceLines(std::size_t first, std::size_t removed, std::size_t count,
                                          const LineSource& line)
{
    // The start is clamped first so the subtraction cannot wrap: with 10 lines, first 8 and
    // removed 5 become 8 and 2.
    first = std::min(first, index_->LineCount());
    removed = std::min(removed, index_->LineCount() - first);
    steps_.push_back({first, count, index_->IndexedLines(first, removed)});
    rolledBack_ = false;
    return index_->ReplaceLines(first, removed, count, line);
}

void IndexTransaction::Swap(Step& step)
{
    std::vector<std::string> replaced = index_->IndexedLines(step.first, step.count);
    index_->ReplaceLines(step.first, step.count, step.lines);
    step.count = step.lines.size();
    index_->Keep(std::move(step.lines));
    step.lines = std::move(replaced);
}

IndexTransaction::~IndexTransaction()
{
    for (Step& step : steps_)
        index_->Keep(std::move(step.lines));
}

void IndexTransaction::Rollback()
{
    if (rolledBack_)
        return;
    // A step's position counts lines as the older steps left them, so the newest must go first.
    for (auto step = steps_.rbegin(); step != steps_.rend(); ++step)
        Swap(*step);
    rolledBack_ = true;
}

void IndexTransaction::Reapply()
{
    if (!rolledBack_)
        return;
    for (Step& step : steps_)
        Swap(step);
    rolledBack_ = false;
}

}  // namespace stats
