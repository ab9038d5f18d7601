// Replacements of a DataListIndex's lines that can be taken back: each
// ReplaceLines made through it records the lines as the computations saw
// them before (DataListIndex::IndexedLines). Rollback takes them back,
// newest first, leaving every figure as it was before the first; Reapply
// makes them again.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace stats {

class DataListIndex;

// How the frequency table's value rows moved in one update.
struct RowChanges {
    // Too many to list: take the table as new.
    bool reset = false;
    // Rows that went, numbered as before the update, ascending.
    std::vector<std::size_t> removed;
    // Rows that came, numbered as after the update, ascending.
    std::vector<std::size_t> inserted;
};

// Line k of the lines replacing others, read where they are kept.
using LineSource = std::function<std::string_view(std::size_t)>;

class IndexTransaction {
public:
    explicit IndexTransaction(DataListIndex& index) : index_(&index) {}
    IndexTransaction(IndexTransaction&&) = default;
    IndexTransaction& operator=(IndexTransaction&&) = default;
    // The lines it kept go back to the index (their buffers are used again).
    ~IndexTransaction();

    RowChanges ReplaceLines(std::size_t first, std::size_t removed, const std::vector<std::string>& added);
    RowChanges ReplaceLines(std::size_t first, std::size_t removed, std::size_t count, const LineSource& line);
    void Rollback();
    void Reapply();

private:
    // Replaces lines [first, first + count) by `lines`, keeping the ones
    // it replaced: the same step then undoes itself.
    struct Step {
        std::size_t first = 0, count = 0;
        std::vector<std::string> lines;
    };
    void Swap(Step& step);

    DataListIndex* index_;
    std::vector<Step> steps_;
    bool rolledBack_ = false;
};

}  // namespace stats
