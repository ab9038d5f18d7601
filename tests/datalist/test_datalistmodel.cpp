// The data list's model without a window: keys and edits in; text, caret
// and selection out. A case writes the list with `|` for the caret and `^`
// for the other end of a selection.
#include "datalist/DataListModel.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using Model = DataListModel;

// e + combining acute accent; the German flag (two regional indicators).
const std::string kE = "e\xCC\x81";
const std::string kFlag = "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA";
const std::string kD = "\xF0\x9F\x87\xA9";  // the flag's first half

void Load(Model& model, const std::string& marked)
{
    std::string text;
    std::size_t caret = std::string::npos, anchor = std::string::npos;
    for (char c : marked) {
        if (c == '|')
            caret = text.size();
        else if (c == '^')
            anchor = text.size();
        else
            text += c;
    }
    model.ReplaceBytes(0, 0, text, Model::Record::NewStep);
    model.UndoStack().clear();
    model.Select(anchor == std::string::npos ? caret : anchor, caret);
}

std::string Show(const Model& model)
{
    std::string out(model.Buffer().Text());
    const std::size_t caret = model.Caret(), anchor = model.Anchor();
    if (anchor != caret && anchor > caret)
        out.insert(anchor, "^");
    out.insert(caret, "|");
    if (anchor != caret && anchor < caret)
        out.insert(anchor, "^");
    return out;
}

// One step of a case: a key, or "type:" / "paste:" some text.
Model::Outcome Do(Model& model, const std::string& step)
{
    using M = Model::Move;
    using D = Model::Deletion;
    struct Key {
        const char* name;
        M move;
        bool select;
    };
    static const Key moves[] = {{"Right", M::NextCharacter, false},     {"Left", M::PreviousCharacter, false},
                                {"ShiftRight", M::NextCharacter, true}, {"ShiftLeft", M::PreviousCharacter, true},
                                {"CtrlRight", M::NextWord, false},      {"CtrlLeft", M::PreviousWord, false},
                                {"Home", M::LineStart, false},          {"End", M::LineEnd, false},
                                {"CtrlHome", M::TextStart, false},      {"CtrlEnd", M::TextEnd, false}};
    for (const Key& k : moves)
        if (step == k.name) {
            model.MoveCaret(k.move, k.select);
            return Model::Outcome::Unchanged;
        }
    if (step == "Del")
        return model.Delete(D::NextCharacter);
    if (step == "Backspace")
        return model.Delete(D::PreviousCodePoint);
    if (step == "CtrlBackspace")
        return model.Delete(D::WordStart);
    if (step == "CtrlDel")
        return model.Delete(D::WordEnd);
    if (step == "Undo") {
        model.Undo();
        return Model::Outcome::Unchanged;
    }
    if (step == "Redo") {
        model.Redo();
        return Model::Outcome::Unchanged;
    }
    if (step.rfind("type:", 0) == 0) {
        Model::Outcome last = Model::Outcome::Unchanged;
        // One character at a time, as keys come.
        const QString text = QString::fromStdString(step.substr(5));
        for (qsizetype i = 0; i < text.size(); ++i) {
            const qsizetype n = text[i].isHighSurrogate() ? 2 : 1;
            last = model.ReplaceSelection(Model::Plain(text.mid(i, n)),
                                          text[i] == u'\n' ? Model::Record::NewStep : Model::Record::Typing);
            i += n - 1;
        }
        return last;
    }
    if (step.rfind("paste:", 0) == 0)
        return model.Paste(QString::fromStdString(step.substr(6)));
    ADD_FAILURE() << "no such step: " << step;
    return Model::Outcome::Unchanged;
}

struct Case {
    const char* name;
    std::string before;
    std::vector<std::string> steps;
    std::string after;
};

class ModelKeys : public testing::TestWithParam<Case> {};

TEST_P(ModelKeys, LeaveTheTextCaretAndSelection)
{
    const Case& c = GetParam();
    Model model;
    Load(model, c.before);
    for (const std::string& step : c.steps)
        Do(model, step);
    EXPECT_EQ(Show(model), c.after);
}

const std::string kNul("\0", 1);

INSTANTIATE_TEST_SUITE_P(
    Cases, ModelKeys,
    testing::Values(
        // Whole characters: an accent stays with its letter, a flag whole.
        Case{"left_over_an_accented_letter", "12" + kE + "|", {"Left", "type:x"}, "12x|" + kE},
        Case{"right_over_an_accented_letter", "|" + kE + "1", {"Right"}, kE + "|1"},
        Case{"delete_takes_the_accented_letter", "12|" + kE + "3", {"Del"}, "12|3"},
        Case{"backspace_takes_the_accent_only", "12" + kE + "|", {"Backspace"}, "12e|"},
        Case{"right_over_a_flag", "1|" + kFlag + "2", {"Right"}, "1" + kFlag + "|2"},
        Case{"left_over_a_flag", "1" + kFlag + "|2", {"Left"}, "1|" + kFlag + "2"},
        Case{"delete_takes_the_flag", "1|" + kFlag + "2", {"Del"}, "1|2"},
        Case{"backspace_takes_half_a_flag", "1" + kFlag + "|", {"Backspace"}, "1" + kD + "|"},
        Case{"selection_over_a_flag", "1|" + kFlag + "2", {"ShiftRight"}, "1^" + kFlag + "|2"},
        Case{"selection_back_over_an_accent", "1" + kE + "|", {"ShiftLeft", "ShiftLeft"}, "|1" + kE + "^"},
        Case{"left_ends_a_selection_at_its_start", "1^23|4", {"Left"}, "1|234"},
        Case{"right_ends_a_selection_at_its_end", "1|23^4", {"Right"}, "123|4"},
        Case{"right_over_a_line_break", "12|\n3", {"Right"}, "12\n|3"},
        Case{"accent_after_a_long_run_of_digits",
             std::string(3000, '1') + kE + "|",
             {"Left"},
             std::string(3000, '1') + "|" + kE},
        // Words, lines, the text.
        Case{"ctrl_right_to_the_next_word", "|12.5 abc", {"CtrlRight"}, "12.5 |abc"},
        Case{"ctrl_left_to_the_word_start", "12.5 ab|c", {"CtrlLeft"}, "12.5 |abc"},
        Case{"home_and_end", "1\n23|4\n5", {"Home", "type:x", "End"}, "1\nx234|\n5"},
        Case{"ctrl_backspace", "12\n345|", {"CtrlBackspace"}, "12\n|"},
        Case{"ctrl_delete", "12\n|345\n6", {"CtrlDel"}, "12\n|\n6"},
        // Pasted text is kept whole: after a NUL too; breaks of any kind
        // become line breaks; an empty paste leaves the selection.
        Case{"nul_keeps_what_follows", "|", {"paste:1\n2" + kNul + "\n3\n4"}, "1\n2" + kNul + "\n3\n4|"},
        Case{"line_breaks_made_plain",
             "|",
             {"paste:1\r\n2\r3\xE2\x80\xA8"
              "4"},
             "1\n2\n3\n4|"},
        Case{"no_break_space_a_space",
             "|",
             {"paste:\xC2\xA0"
              "5"},
             " 5|"},
        Case{"empty_paste_keeps_the_selection", "^12|\n3", {"paste:"}, "^12|\n3"},
        // Undo: typing merges, a line break and a paste are steps of their own.
        Case{"typing_is_one_step", "|", {"type:123", "Undo"}, "|"},
        Case{"line_break_a_step_of_its_own", "|", {"type:12\n34", "Undo"}, "12\n|"},
        Case{"undo_twice_and_redo", "|", {"type:12\n34", "Undo", "Undo", "Redo"}, "12\n|"},
        Case{"typing_elsewhere_a_new_step", "1|2", {"type:a", "Right", "type:b", "Undo"}, "1a2|"},
        Case{"paste_undone_whole", "1|", {"paste:2\n3", "type:4", "Undo", "Undo"}, "1|"},
        Case{"redo_dropped_by_an_edit", "|", {"type:1", "Undo", "type:2", "Redo"}, "2|"}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// The program's rewrite joins the user's step: one undo takes both back.
TEST(Model, RewriteJoinsTheStepItFollows)
{
    Model model;
    Load(model, "1\n|");
    Do(model, "paste:x\n2");
    model.ReplaceRuns({{2, 3, "* x"}});
    EXPECT_EQ(Show(model), "1\n* x\n2|");
    model.Undo();
    EXPECT_EQ(Show(model), "1\n|");
    model.Redo();
    EXPECT_EQ(Show(model), "1\n* x\n2|");
    // The step keeps what the span held before the paste (nothing), not a
    // copy of the rewritten lines.
    EXPECT_LT(model.UndoBytes(), 1000u);
}

// After an undo the rewrite joins the step the text came from (the held
// blank line the caret left goes with the Return that made it); a step it
// turns back into nothing goes, and what could be redone with it.
TEST(Model, RewriteAfterAnUndoJoinsTheStepTheTextCameFrom)
{
    Model model;
    Load(model, "|");
    Do(model, "paste:12\n345");
    model.Select(2, 2);
    Do(model, "type:\n");
    Do(model, "type:9");
    model.Undo();
    EXPECT_EQ(Show(model), "12\n|\n345");
    model.Select(2, 3);
    model.ReplaceRuns({{2, 3, ""}});
    EXPECT_EQ(model.Buffer().Text(), "12\n345");
    EXPECT_EQ(model.UndoStack().count(), 1);
    EXPECT_FALSE(model.CanRedo());
    model.Undo();
    EXPECT_EQ(Show(model), "|");
    model.Redo();
    EXPECT_EQ(model.Buffer().Text(), "12\n345");
    // A rewrite that changes the step's text still joins it.
    model.Select(1, 1);
    Do(model, "type:x");
    model.Undo();
    model.ReplaceRuns({{0, 2, "* 12"}});
    EXPECT_EQ(model.UndoStack().count(), 1);
    model.Undo();
    EXPECT_EQ(Show(model), "|");
}

// An edit past the limit is refused whole: the text, caret and undo stay.
TEST(Model, EditPastTheLimitChangesNothing)
{
    Model model;
    model.SetLimit(10);
    Load(model, "12|");
    EXPECT_EQ(Do(model, "paste:3456789"), Model::Outcome::Changed);
    EXPECT_EQ(Do(model, "paste:01"), Model::Outcome::TooLarge);
    EXPECT_EQ(Show(model), "123456789|");
    model.Select(0, 9);
    EXPECT_EQ(Do(model, "paste:abcdefghijk"), Model::Outcome::TooLarge);
    EXPECT_EQ(Show(model), "^123456789|");
    EXPECT_EQ(Do(model, "paste:abcdefghij"), Model::Outcome::Changed);
    model.Undo();
    EXPECT_EQ(Show(model), "^123456789|");
}

}  // namespace
