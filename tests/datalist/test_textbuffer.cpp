// The data list widget's storage: line starts and UTF-16 positions after
// any replacement agree with the text cut afresh.
#include "datalist/TextBuffer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// Starts with one empty line and opens another at each break, so "" gives one line and "1\n" gives
// two, the last of them empty. The buffer must count its lines the same way for the comparisons
// below to hold.
std::vector<std::string> LinesOf(const std::string& text)
{
    std::vector<std::string> lines{""};
    for (char c : text) {
        if (c == '\n')
            lines.emplace_back();
        else
            lines.back() += c;
    }
    return lines;
}

void ExpectConsistent(const TextBuffer& buffer, const std::string& text)
{
    ASSERT_EQ(buffer.Text(), text);
    const std::vector<std::string> lines = LinesOf(text);
    ASSERT_EQ(buffer.Lines(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(buffer.Line(i), lines[i]) << i;
        EXPECT_EQ(buffer.LineOf(buffer.LineStart(i)), i);
        EXPECT_EQ(buffer.LineOf(buffer.LineEnd(i)), i);
        if (i % (lines.size() / 8 + 1) == 0) {
            EXPECT_EQ(buffer.PositionOf(buffer.LineStart(i)), Utf16Length(text.substr(0, buffer.LineStart(i))));
        }
    }
    EXPECT_EQ(buffer.Positions(), Utf16Length(text));
}

// One replacement of the bytes from `from` up to but not including `to`, and the change it must
// report: the first line touched, how many old lines went and how many new ones stand in their
// place.
struct Replacement {
    const char* before;
    std::size_t from, to;
    const char* bytes;
    std::size_t first, removed, added;
};

class TextBufferReplace : public testing::TestWithParam<Replacement> {};

TEST_P(TextBufferReplace, ReportsTheLinesItChanged)
{
    const Replacement& r = GetParam();
    TextBuffer buffer;
    buffer.Replace(0, 0, r.before);
    const TextBuffer::Change change = buffer.Replace(r.from, r.to, r.bytes);
    std::string text = r.before;
    // std::string takes a length where the buffer takes an end offset, hence the subtraction.
    text.replace(r.from, r.to - r.from, r.bytes);
    ExpectConsistent(buffer, text);
    EXPECT_EQ(change.first, r.first);
    EXPECT_EQ(change.removed, r.removed);
    EXPECT_EQ(change.added, r.added);
}

INSTANTIATE_TEST_SUITE_P(Cases, TextBufferReplace,
                         testing::Values(Replacement{"", 0, 0, "1\n2\n", 0, 1, 3},  // paste into the empty list
                                         Replacement{"1\n2\n3", 2, 3, "22", 1, 1, 1},  // a line edited
                                         Replacement{"1\n2\n3", 1, 2, "", 0, 2, 1},  // two lines joined
                                         Replacement{"1\n2\n3", 3, 3, "\n", 1, 1, 2},  // a line split
                                         Replacement{"1\n2\n3", 0, 5, "9", 0, 3, 1},  // all replaced
                                         Replacement{"1\n2\n", 4, 4, "7", 2, 1, 1}));  // after the final break

TEST(TextBuffer, RandomReplacementsKeepTheLineStarts)
{
    // A fixed seed gives the same sequence of edits on each run, so a failure can be repeated.
    std::mt19937 rng(3);
    TextBuffer buffer;
    std::string text;
    for (int i = 0; i < 400; ++i)
        text += std::to_string(i) + "\n";
    buffer.Replace(0, 0, text);
    // Among them lines of 255 bytes and more, which are kept aside, and
    // enough lines for several blocks.
    const std::string pieces[] = {"",
                                  "\n",
                                  "5",
                                  "12\n",
                                  "\n\n",
                                  "x\ny\nz",
                                  "\xC3\xA4",
                                  std::string(254, '7'),
                                  "\n" + std::string(300, '8') + "\n",
                                  std::string(150, '\n')};
    for (int step = 0; step < 800; ++step) {
        // One step in eight or so may replace up to 399 bytes, enough to take many lines at once;
        // the others stay below 40.
        const std::size_t span = rng() % 8 == 0 ? 400 : 40;
        // Adding 1 lets `a` stand at the very end and keeps both divisors above zero: with 10
        // bytes and a = 10 the smaller value is 1, so b = 10 and the step is a pure insertion.
        // Offsets are drawn by byte and may cut the two-byte piece in half.
        const std::size_t a = rng() % (text.size() + 1), b = a + rng() % std::min(text.size() - a + 1, span);
        const std::string piece = pieces[rng() % 10];
        buffer.Replace(a, b, piece);
        text.replace(a, b - a, piece);
        ExpectConsistent(buffer, text);
    }
}

// Lines of other lengths, as many as before, across the start of a block
// of line starts.
TEST(TextBuffer, SameLineCountAcrossABlock)
{
    TextBuffer buffer;
    std::string text;
    for (int i = 0; i < 100; ++i)
        text += "1\n";
    buffer.Replace(0, 0, text);
    const std::size_t from = buffer.LineStart(60), to = buffer.LineStart(70) + 1;
    std::string lines;
    for (int i = 0; i < 10; ++i)
        lines += "22\n";
    lines += "2";
    const TextBuffer::Change change = buffer.Replace(from, to, lines);
    text.replace(from, to - from, lines);
    ExpectConsistent(buffer, text);
    EXPECT_EQ(change.removed, change.added);
}

// Spans replaced at once read as the same spans replaced one by one, from
// the last.
TEST(TextBuffer, SpansReplacedAtOnce)
{
    std::mt19937 rng(5);
    const std::string pieces[] = {"", "\n", "* ", "12\n", "x\ny", "\xC3\xA4", std::string(260, '1') + "\n"};
    for (int round = 0; round < 200; ++round) {
        std::string text;
        for (int i = 0; i < 200; ++i)
            text += pieces[rng() % 7];
        TextBuffer buffer, reference;
        buffer.Replace(0, 0, text);
        reference.Replace(0, 0, text);
        std::vector<TextBuffer::Piece> spans;
        std::vector<std::string> keep;
        // Room for ten strings, the most the loop adds, so that none is moved by a reallocation
        // while a span may still refer to it.
        keep.reserve(10);
        // After `at = to` the step adds at least 1, so the spans come in ascending order with a
        // byte or more between them. A span of length 0 is an insertion.
        for (std::size_t at = rng() % 4; at < text.size() && spans.size() < 10; at += 1 + rng() % 6) {
            const std::size_t to = std::min(text.size(), at + rng() % 3);
            keep.emplace_back(pieces[rng() % 7]);
            spans.push_back({at, to, keep.back()});
            at = to;
        }
        if (spans.empty())
            continue;
        const TextBuffer::Change change = buffer.ReplaceSpans(spans);
        // Starts above every line index, so that the first replacement's result already lowers it.
        std::size_t first = reference.Lines();
        // Going from the last span to the first keeps the offsets of the spans still to come
        // valid, as each edit moves only what lies behind it.
        for (auto span = spans.rbegin(); span != spans.rend(); ++span)
            first = std::min(first, reference.Replace(span->from, span->to, span->bytes).first);
        ExpectConsistent(buffer, std::string(reference.Text()));
        EXPECT_EQ(change.first, first);
        // The lines after the change are the same lines.
        EXPECT_EQ(LinesOf(text).size() - change.first - change.removed, buffer.Lines() - change.first - change.added);
        EXPECT_EQ(buffer.Positions(), reference.Positions());
    }
}

// The text has 14 bytes but 7 UTF-16 units. The tables hold the start of each of the six
// characters and the end of the text; position 5 is missing from them because it falls between the
// two units of the emoji. The final "b" is a literal of its own since it would otherwise be read
// as another hex digit of the escape before it.
TEST(TextBuffer, PositionsCountUtf16Units)
{
    TextBuffer buffer;
    // a, ä (2 bytes), € (3), a lone surrogate kept as 3 bytes, 😀 (4 bytes, 2 units), b
    buffer.Replace(0, 0,
                   "a\xC3\xA4\xE2\x82\xAC\xED\xA0\x80\xF0\x9F\x98\x80"
                   "b");
    EXPECT_EQ(Utf16Length(buffer.Text()), 7u);
    EXPECT_EQ(buffer.Positions(), 7u);
    const std::size_t offsets[] = {0, 1, 3, 6, 9, 13, 14};
    const std::size_t positions[] = {0, 1, 2, 3, 4, 6, 7};
    for (std::size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(buffer.PositionOf(offsets[i]), positions[i]);
        EXPECT_EQ(buffer.OffsetOf(positions[i]), offsets[i]);
        // The last offset has no next character and, below, the first has no previous one, so
        // neither is asked for.
        if (i + 1 < 7) {
            EXPECT_EQ(buffer.NextChar(offsets[i]), offsets[i + 1]);
        }
        if (i > 0) {
            EXPECT_EQ(buffer.PreviousChar(offsets[i]), offsets[i - 1]);
        }
    }
    // Inside the surrogate pair: its start.
    EXPECT_EQ(buffer.OffsetOf(5), 9u);
}

}  // namespace
