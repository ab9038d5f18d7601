/*
 * Works out how an edit of the box's text carries over to the validated list. The untouched lines
 * at both ends are first cut down to a changed range; the plan then validates that range line by
 * line, gathering neighbouring changed lines into runs and counting the lines the index receives.
 * The whole-text path validates everything in one go and shares the rules for the final line break
 * and the held blank line. The functions keep no state between calls.
 */
#include "stats/ListSync.h"

#include "numeric/Numeric.h"
#include "stats/DataList.h"

#include <algorithm>

namespace stats {

SyncRange ChangedRange(std::size_t boxLines, bool lastLineEmpty, std::size_t indexed, std::size_t head,
                       std::size_t tail, bool finalLineBreak)
{
    SyncRange r;
    r.boxLines = boxLines;
    r.trailingEmpty = boxLines > 1 && lastLineEmpty;
    // "a", "b" and a final break make 3 box lines but 2 list lines; an empty box has 1 box line
    // and 0 list lines.
    r.lines = boxLines - (r.trailingEmpty ? 1 : 0) - (boxLines == 1 && lastLineEmpty ? 1 : 0);
    r.indexed = indexed;
    // Untouched lines at the end (the empty last line is no line).
    const std::size_t tailLines = tail - std::min(tail, std::size_t{finalLineBreak ? 1u : 0u});
    const std::size_t keep = std::min(tailLines, std::min(indexed, r.lines));
    // Capping the start at indexed - keep stops the two untouched ends from overlapping in the
    // index. With 5 indexed lines, 6 now, head 2 and 3 kept at the end, first is 2, last 3 and
    // oldLast 2: one line comes, none goes.
    r.first = std::min(head, indexed - keep);
    r.last = std::max(r.first, r.lines - keep);
    r.oldLast = indexed - keep;
    return r;
}

bool HoldsBlankLine(const CaretLine& caret, std::size_t line)
{
    return line == caret.line || (caret.atStart && line + 1 == caret.line);
}

ListSyncPlan PlanListSync(const SyncRange& range, const BoxLines& line, std::string_view marker,
                          std::optional<CaretLine> caret)
{
    ListSyncPlan plan;
    plan.first = range.first;
    plan.removed = range.oldLast - range.first;
    // The blank line the caret holds, if it is one: its own line first.
    std::optional<std::size_t> hold;
    if (caret) {
        const auto blank = [&](std::size_t k) {
            // The range is tested before the line is read, and k + 1 < boxLines rules out the
            // box's last line.
            return k >= range.first && k < range.last && k + 1 < range.boxLines && numeric::Trim(line(k)).empty();
        };
        if (blank(caret->line))
            hold = caret->line;
        else if (caret->atStart && caret->line > 0 && blank(caret->line - 1))
            hold = caret->line - 1;
    }
    std::optional<std::string_view> lastLine;
    // The list's last line is looked at when the changed range reaches it; otherwise it was
    // validated earlier and its text has no say here.
    if (range.last == range.lines && range.last > range.first)
        lastLine = line(range.last - 1);
    const bool finalBreak = KeepsFinalLineBreak(range.trailingEmpty, lastLine ? &*lastLine : nullptr);

    std::optional<ListSyncPlan::Run> run;
    const auto close = [&](std::size_t end) {
        if (!run)
            return;
        run->endLine = end;
        if (end == range.boxLines) {
            // The run reaches the end of the text.
            run->toEnd = true;
            // Lines were gathered with a break after each, but the box's last line has none in the
            // text, so the surplus one comes off both sides.
            run->before.pop_back();
            if (!run->after.empty())
                run->after.pop_back();
            if (finalBreak && !run->after.empty())
                run->after += '\n';
            if (run->after.empty() && !finalBreak && run->firstLine > 0) {
                run->fromBreakBefore = true;
                run->before.insert(run->before.begin(), '\n');
            }
        }
        plan.runs.push_back(std::move(*run));
        run.reset();
    };
    std::vector<std::string> out;
    for (std::size_t k = range.first; k < range.last; ++k) {
        const std::string_view text = line(k);
        if (IsValidatedLine(text, marker) || hold == k) {
            close(k);
            // Lines already counted give the new number: if the range starts at 4 and the lines
            // before the blank became 2, it is held at 6.
            if (hold == k)
                plan.heldBlank = range.first + plan.added;
            ++plan.added;
            continue;
        }
        out.assign(1, std::string(text));
        // The call stands left of the || so that it still runs, and rewrites the line, once an
        // earlier line was marked. One line may come back as none or several.
        plan.marked = ValidateDataList(out, marker) || plan.marked;
        if (!run) {
            run.emplace();
            run->firstLine = k;
        }
        run->before += text;
        run->before += '\n';
        for (const std::string& o : out) {
            run->after += o;
            run->after += '\n';
        }
        plan.added += out.size();
    }
    close(range.last);
    // Neither step can wrap, as the removed lines are part of the indexed ones: 3 indexed, 3
    // removed and 0 added leaves nothing.
    plan.emptiesList = range.indexed - plan.removed + plan.added == 0;
    return plan;
}

bool KeepsFinalLineBreak(bool endsWithBreak, const std::string_view* lastLine)
{
    return endsWithBreak || (lastLine && numeric::Trim(*lastLine).empty());
}

std::string JoinLines(const std::vector<std::string>& lines, bool finalLineBreak)
{
    std::size_t size = 0;
    for (const std::string& line : lines)
        size += line.size() + 1;
    std::string text;
    text.reserve(size);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += '\n';
        text += lines[i];
    }
    if (finalLineBreak && !lines.empty())
        text += '\n';
    return text;
}

bool ValidateListText(std::string& text, std::string_view marker, std::optional<CaretLine> caret,
                      std::optional<std::size_t>* held)
{
    std::vector<std::string> lines = SplitLines(text);
    const std::string_view last = lines.empty() ? std::string_view() : std::string_view(lines.back());
    const bool finalBreak = KeepsFinalLineBreak(!text.empty() && text.back() == '\n', lines.empty() ? nullptr : &last);
    // The held line, when the caret holds a blank one (never the last line
    // of the text, the empty one after a final line break included).
    const std::size_t textLines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    std::optional<std::size_t> hold;
    if (caret) {
        const auto blank
            = [&](std::size_t k) { return k < lines.size() && k + 1 < textLines && numeric::Trim(lines[k]).empty(); };
        if (blank(caret->line))
            hold = caret->line;
        else if (caret->atStart && caret->line > 0 && blank(caret->line - 1))
            hold = caret->line - 1;
    }
    bool marked = false;
    if (!hold) {
        marked = ValidateDataList(lines, marker);
    } else {
        // Validation would drop the held blank, so the lines on either side of it are validated
        // apart and joined around it again.
        const auto at = lines.begin() + static_cast<std::ptrdiff_t>(*hold);
        std::vector<std::string> before(lines.begin(), at), after(at + 1, lines.end());
        const std::string blank = *at;
        marked = ValidateDataList(before, marker);
        marked = ValidateDataList(after, marker) || marked;
        // The part before the blank may have gained or lost lines, so its size after validation is
        // the blank's new number. It must be read before the move below.
        hold = before.size();
        lines = std::move(before);
        lines.push_back(blank);
        lines.insert(lines.end(), std::make_move_iterator(after.begin()), std::make_move_iterator(after.end()));
    }
    if (held)
        *held = hold;
    text = JoinLines(lines, finalBreak);
    return marked;
}

std::pair<std::size_t, std::size_t> CommonEnds(std::string_view before, std::string_view after)
{
    const auto continues = [](std::string_view text, std::size_t at) {
        return at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80;
    };
    const std::size_t shorter = std::min(before.size(), after.size());
    std::size_t prefix = 0;
    while (prefix < shorter && before[prefix] == after[prefix])
        ++prefix;
    // Two characters may share their first bytes: "é" (C3 A9) and "è" (C3 A8) agree on one byte,
    // which is given back so that the prefix ends between characters.
    while (prefix > 0 && (continues(before, prefix) || continues(after, prefix)))
        --prefix;
    std::size_t suffix = 0;
    // The bound keeps the ends apart: for "11" and "111" the prefix takes 2 and leaves the suffix
    // 0.
    while (suffix < shorter - prefix && before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    // Testing one text is enough, since the suffix's bytes are the same in both.
    while (suffix > 0 && continues(before, before.size() - suffix))
        --suffix;
    return {prefix, suffix};
}

}  // namespace stats
