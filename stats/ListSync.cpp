#include "stats/ListSync.h"

#include "numeric/Numeric.h"
#include "stats/DataList.h"

#include <algorithm>

namespace stats {
namespace {

constexpr std::string_view kNbsp = "\xC2\xA0";
// U+2028, U+2029 and the frame marks U+FDD0, U+FDD1: the text box's plain
// text reads them as line breaks.
constexpr std::string_view kInnerBreaks[] = {"\xE2\x80\xA8", "\xE2\x80\xA9", "\xEF\xB7\x90", "\xEF\xB7\x91"};

// Replaces every `from` in `text` by `to`; true when there was one.
bool ReplaceAll(std::string& text, std::string_view from, std::string_view to)
{
    std::size_t at = text.find(from);
    if (at == std::string::npos)
        return false;
    std::string out;
    out.reserve(text.size());
    std::size_t done = 0;
    for (; at != std::string::npos; at = text.find(from, done)) {
        out.append(text, done, at - done);
        out += to;
        done = at + from.size();
    }
    out.append(text, done);
    text = std::move(out);
    return true;
}

}  // namespace

void ListBlocks::AddLine(std::string line)
{
    lines_.push_back(std::move(line));
    if (!starts_.empty())
        starts_.push_back(lines_.size());
}

void ListBlocks::AddBlock(std::string_view text)
{
    // Only these lead bytes begin a character that reads otherwise.
    if (text.find_first_of("\xC2\xE2\xEF") == std::string_view::npos) {
        AddLine(std::string(text));
        return;
    }
    std::string compare(text);
    ReplaceAll(compare, kNbsp, " ");
    std::string plain = compare;
    bool inner = false;
    for (std::string_view mark : kInnerBreaks)
        inner = ReplaceAll(plain, mark, "\n") || inner;
    if (!inner) {
        AddLine(std::move(plain));
        return;
    }
    // From here on every block's start is kept, and the end of the last.
    if (starts_.empty())
        for (std::size_t i = 0; i <= lines_.size(); ++i)
            starts_.push_back(i);
    innerBreaks_.emplace_back(Blocks(), std::move(compare));
    std::size_t from = 0;
    for (std::size_t to = plain.find('\n'); to != std::string::npos; from = to + 1, to = plain.find('\n', from))
        lines_.emplace_back(plain, from, to - from);
    lines_.emplace_back(plain, from);
    starts_.push_back(lines_.size());
}

void ListBlocks::AddPlainLines(std::string_view text)
{
    std::size_t from = 0;
    for (std::size_t to = text.find('\n');; from = to + 1, to = text.find('\n', from)) {
        AddLine(std::string(text.substr(from, to == std::string_view::npos ? std::string_view::npos : to - from)));
        if (to == std::string_view::npos)
            break;
    }
}

std::string_view ListBlocks::Text(std::size_t block) const
{
    for (const auto& [b, text] : innerBreaks_)
        if (b == block)
            return text;
    return lines_[Start(block)];
}

SyncRange ChangedRange(std::size_t blocks, bool lastBlockEmpty, std::size_t indexed, std::size_t head, std::size_t tail,
                       bool finalLineBreak)
{
    SyncRange r;
    r.blocks = blocks;
    r.trailingEmpty = blocks > 1 && lastBlockEmpty;
    r.lines = blocks - (r.trailingEmpty ? 1 : 0) - (blocks == 1 && lastBlockEmpty ? 1 : 0);
    r.indexed = indexed;
    // Untouched lines at the end (the empty last block is no line).
    const std::size_t tailLines = tail - std::min(tail, std::size_t{finalLineBreak ? 1u : 0u});
    const std::size_t keep = std::min(tailLines, std::min(indexed, r.lines));
    r.first = std::min(head, indexed - keep);
    r.last = std::max(r.first, r.lines - keep);
    r.oldLast = indexed - keep;
    return r;
}

namespace {

// What the validation makes of each block it changes (`outs`, empty for a
// block it leaves alone); the lines the blocks then hold.
std::size_t ValidateBlocks(ListBlocks& blocks, std::string_view marker, std::vector<std::vector<std::string>>& outs,
                           std::vector<char>& changed, bool& marked)
{
    const std::vector<std::string>& lines = blocks.Lines();
    outs.assign(blocks.Blocks(), {});
    changed.assign(blocks.Blocks(), 0);
    std::size_t outLines = 0;
    for (std::size_t k = 0; k < blocks.Blocks(); ++k) {
        const std::size_t b = blocks.Start(k), e = blocks.End(k);
        if (e == b + 1 && IsValidatedLine(lines[b], marker)) {
            ++outLines;
            continue;
        }
        outs[k].assign(lines.begin() + static_cast<std::ptrdiff_t>(b), lines.begin() + static_cast<std::ptrdiff_t>(e));
        marked = ValidateDataList(outs[k], marker) || marked;
        changed[k] = 1;
        outLines += outs[k].size();
    }
    return outLines;
}

// The run of changed blocks starting at block k (of the read ones).
ListSyncPlan::Run MakeRun(const SyncRange& range, const ListBlocks& blocks,
                          const std::vector<std::vector<std::string>>& outs, const std::vector<char>& changed,
                          std::size_t& k, bool finalBreak)
{
    ListSyncPlan::Run run;
    run.firstBlock = range.first + k;
    for (; k < changed.size() && changed[k]; ++k) {
        run.before += blocks.Text(k);
        run.before += '\n';
        for (const std::string& line : outs[k]) {
            run.after += line;
            run.after += '\n';
        }
    }
    run.endBlock = range.first + k;
    if (run.endBlock == range.blocks) {
        // The run reaches the end of the text.
        run.toEnd = true;
        run.before.pop_back();
        if (!run.after.empty())
            run.after.pop_back();
        if (finalBreak && !run.after.empty())
            run.after += '\n';
        if (run.after.empty() && !finalBreak && run.firstBlock > 0) {
            run.fromBreakBefore = true;
            run.before.insert(run.before.begin(), '\n');
        }
    }
    return run;
}

}  // namespace

ListSyncPlan PlanListSync(const SyncRange& range, ListBlocks& blocks, std::string_view marker)
{
    ListSyncPlan plan;
    std::vector<std::string>& lines = blocks.Lines();
    std::vector<std::vector<std::string>> outs;
    std::vector<char> changed;
    const std::size_t outLines = ValidateBlocks(blocks, marker, outs, changed, plan.marked);
    const bool finalBreak = KeepsFinalLineBreak(range.trailingEmpty,
                                                !lines.empty() && range.last == range.lines ? &lines.back() : nullptr);
    plan.emptiesList = range.indexed - (range.oldLast - range.first) + outLines == 0;
    for (std::size_t k = 0; k < changed.size();) {
        if (changed[k])
            plan.runs.push_back(MakeRun(range, blocks, outs, changed, k, finalBreak));
        else
            ++k;
    }

    plan.first = range.first;
    plan.removed = range.oldLast - range.first;
    plan.added.reserve(outLines);
    for (std::size_t k = 0; k < changed.size(); ++k) {
        if (!changed[k]) {
            plan.added.push_back(std::move(lines[blocks.Start(k)]));
            continue;
        }
        for (std::string& line : outs[k])
            plan.added.push_back(std::move(line));
    }
    return plan;
}

bool KeepsFinalLineBreak(bool endsWithBreak, const std::string* lastLine)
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

bool ValidateListText(std::string& text, std::string_view marker)
{
    std::vector<std::string> lines = SplitLines(text);
    const bool finalBreak
        = KeepsFinalLineBreak(!text.empty() && text.back() == '\n', lines.empty() ? nullptr : &lines.back());
    const bool marked = ValidateDataList(lines, marker);
    text = JoinLines(lines, finalBreak);
    return marked;
}

std::pair<std::size_t, std::size_t> CommonEnds(std::u16string_view before, std::u16string_view after)
{
    const std::size_t shorter = std::min(before.size(), after.size());
    std::size_t prefix = 0;
    while (prefix < shorter && before[prefix] == after[prefix])
        ++prefix;
    std::size_t suffix = 0;
    while (suffix < shorter - prefix && before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    return {prefix, suffix};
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
    while (prefix > 0 && (continues(before, prefix) || continues(after, prefix)))
        --prefix;
    std::size_t suffix = 0;
    while (suffix < shorter - prefix && before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    while (suffix > 0 && continues(before, before.size() - suffix))
        --suffix;
    return {prefix, suffix};
}

}  // namespace stats
