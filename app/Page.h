// One way to build an instrument page: a declaration lists its input
// fields, its choices, its outputs in the order its computation gives them,
// its note and that computation, a plain C++ function from input texts and
// choices to output texts, a note and faults. The window binds every
// declaration the same way (TDuzurIzevoForm::BindPages): a change of an
// input or a choice recomputes the page (empties the outputs, computes and
// writes them), through a handler of its own only where a change does more.
// Everything a page shows can be enumerated from its declaration: its tab,
// its fields (each with its caption or accessible name) and its note. This
// idiom knows nothing of the window: the window knows it.
#pragma once

#include "app/Chart.h"
#include "numeric/ConfidenceLevel.h"
#include "numeric/FloatingPoint.h"
#include "stats/HtmlTable.h"

#include <QStringList>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class QAbstractButton;
class QColor;
class QLabel;
class QLineEdit;
class QPalette;
class QRadioButton;
class QString;
class QTableWidget;
class QWidget;

namespace page {

// What a computation is given: the texts of the input fields and the value
// of each choice, in the declaration's order.
struct Inputs {
    std::vector<std::string> texts;
    std::vector<int> choices;
};

// A table cell's background: a figure that stands out (a significant
// difference) or lies above or below what was expected. The text of the
// cell says the same; the shade only helps the eye.
enum class Shade { None, Marked, Above, Below };

// What it gives back. Texts: one per output, in the declaration's order;
// any other count leaves every output empty.
struct Outcome {
    std::vector<std::string> texts;
    std::string note;
    // A box shown before the outputs are written.
    std::string message;
    // Math errors' boxes before the outputs are written, the fault's box
    // after (only the pages that show boxes hand faults on).
    numeric::ComputationFaults faults;
    // The declaration's table, row by row, its first row the header; empty
    // for no table.
    std::vector<std::vector<std::string>> table;
    // How each of its cells is shaded, row by row as the table (the header
    // row's shades are not used); none shaded where it has fewer.
    std::vector<std::vector<Shade>> shades;
    // One text per line label, in the declaration's order.
    std::vector<std::string> lines;
    // What the page's own copy button copies: tab-separated lines, the
    // first a header; empty while there is nothing to copy.
    std::string report;
    // The page's chart at a size, in a style and a form (the chart
    // window's form radios, from 0); none while there is nothing to draw.
    std::function<charts::Layout(const QSizeF& size, const charts::Style& style, int form)> chart;
};

using Compute = std::function<Outcome(const Inputs&)>;
// Recomputes one page: empties its outputs, computes and writes them.
using Recompute = std::function<void()>;
// What a change runs where it does more than recompute its page: it is
// handed the page's recompute and calls it if and when the page is to be
// recomputed.
using Handler = std::function<void(const Recompute& recompute)>;

// An input field: a line edit, or a plain text edit for pasted data. Its
// own handler where a change of it does more than recompute (else the
// page's); asResult: the page fills it itself, so it is read-only on the
// button face. readHtml: for pasted tables (a PastedTableEdit), the text a
// spreadsheet's HTML copy is pasted as, or none to paste its plain text.
struct Input {
    QWidget* field = nullptr;
    Handler handler;
    bool asResult = false;
    std::function<std::optional<std::string>(std::string_view html)> readHtml;
};

// A group of radios, or one check box (its value when checked), and the
// value each stands for; `unchecked` when none is checked. Its own handler
// where a change does more than recompute (else the page's). Its
// caption: the label beside the radios (none where the buttons' own texts
// say what is chosen, as a check box's does).
struct Choice {
    std::vector<std::pair<QAbstractButton*, int>> buttons;
    int unchecked = 0;
    Handler handler;
    QLabel* caption = nullptr;
};

// A label the computation writes besides the note: in the note's colour
// (asNote) or as plain text.
struct Line {
    QLabel* label = nullptr;
    bool asNote = false;
    // A field's caption the computation words (not a note: the table's
    // window leaves it out of its notes).
    bool caption = false;
};

// The table in a window of its own, for tables larger than their place on
// the page: a top-level window (hidden until opened, hidden again when
// closed or on Escape, and when the page's window closes) holding a table
// that shows what the page's table shows and a label with the note and the
// lines, each that is not empty, one a line. The open button and a double
// click on the page's table open it (or raise it when open); while open it
// follows every recompute (opening recomputes the page), and it opens
// first at the size that shows it all (within the screen).
struct TableWindow {
    QWidget* window = nullptr;
    QTableWidget* table = nullptr;
    QLabel* notes = nullptr;
    QAbstractButton* openButton = nullptr;
};

// The page's chart in a window of its own: a top-level window (hidden until
// opened, hidden again when closed or on Escape, and when the page's window
// closes; the page's window keeps its size) holding the chart over a row of
// its form radios, Copy Chart and Save Chart.... The open button opens it
// (or raises it when open); while open it follows every recompute (opening
// recomputes the page) and every change of form.
struct ChartWindow {
    QWidget* window = nullptr;
    charts::ChartView* view = nullptr;
    std::vector<QRadioButton*> forms;  // the first checked at start
    QAbstractButton* copyButton = nullptr;
    QAbstractButton* saveButton = nullptr;
    QAbstractButton* openButton = nullptr;
};

struct Declaration {
    // What the page is found by: the handler the window description names
    // for it (AnyF1InputChange), else a name in the same style.
    std::string name;
    QWidget* sheet = nullptr;  // the tab page holding it; its tab names the page
    // Runs on a change of any of its inputs and choices that has no handler
    // of its own; none where a change only recomputes the page.
    Handler handler;
    std::vector<Input> inputs;
    std::vector<Choice> choices;
    std::vector<QLineEdit*> outputs;
    QLabel* note = nullptr;
    Compute compute;
    // A read-only table the computation fills: its first row the header,
    // row headings left-aligned, figures right-aligned.
    QTableWidget* table = nullptr;
    // The same table in a window of its own (needs the table).
    TableWindow tableWindow;
    // The outcome's chart in a window of its own.
    ChartWindow chartWindow;
    std::vector<Line> lines;
    // Copies the page's own report, as text and as an HTML table; enabled
    // only while there is one. Copy Results copies the same.
    QAbstractButton* copyButton = nullptr;
    // Pages may read the same field or radio (the lines under a test read
    // its inputs): on a shared one, a page marked first recomputes before
    // the others, whatever order the pages were declared in.
    bool firstOnSharedFields = false;
    // Outputs that read as a sentence: on the window's colour, no frame.
    bool outputsAsSentence = false;
    // The keyboard's order through the page, where the window
    // description's own does not serve.
    std::vector<QWidget*> tabOrder;
};

// The four radios of a confidence level, in the order 80, 90, 95, 99,
// beside their caption; 95 % when none is checked.
Choice LevelChoice(QLabel* caption, QRadioButton* r80, QRadioButton* r90, QRadioButton* r95, QRadioButton* r99,
                   Handler handler = {});
numeric::ConfidenceLevel LevelOf(int choice);

Inputs Read(const Declaration& page);
// Empties the outputs, the note and the lines, and disables the copy
// button. The table is left to Write, which changes only the cells whose
// text changes.
void Clear(const Declaration& page);
// The message's box, the math errors' boxes, the texts, the note, the
// lines and the table, then the fault's box.
void Write(const Declaration& page, const Outcome& outcome);

// A declared table as the idiom shows it: read-only, single cells
// selected, row headings left and figures right-aligned, never a text cut
// with "...", cells shaded by the outcome's shades.
void SetUpTable(QTableWidget* table);
// A window for the table, owned by `owner`: a table set up as `like` is
// over a word-wrapped label, 8 pixels from the edges; not yet shown.
TableWindow NewTableWindow(QWidget* owner, const QTableWidget* like);
// A top-level window of a page's own: Escape hides it, and it closes when
// the page's window does.
void BindOwnWindow(QWidget* window);
// A window for a chart, owned by `owner`, at 800 x 560 (at least 480 x
// 320): the chart over a row of radios (`formsCaption` and one per form
// text, the first checked), Copy Chart and Save Chart...; not yet shown.
ChartWindow NewChartWindow(QWidget* owner, const QString& formsCaption, const QStringList& forms);
// The chart the form radios choose (0 for none checked).
int FormOf(const ChartWindow& window);
// Binds the window's own controls (BindOwnWindow), the form radios redraw it, the buttons copy and save it, the open
// button opens it (`opened` runs once it is shown, to fill it).
void BindChartWindow(const ChartWindow& window, const std::function<void()>& opened);
// The size that shows the table window's table and label whole: at least
// its minimum, at most the screen's free area less 40 pixels each way.
void SizeToContents(const TableWindow& window);
// A shade's colour on a palette: the design's pale colours while the
// palette's text reads on them at 4.5:1 (any light palette), else the same
// hue darkened until it does (a dark palette's light text).
QColor ShadeColour(Shade shade, const QPalette& palette);

// A field's caption as screen readers read it (Qt's accessible name): the
// name MainAccessible.cpp gives it, else its buddy label's text.
QString CaptionOf(const QWidget* field);
// What the pages on one sheet show, for copying: per declaration its
// line-edit inputs (pasted data is not a field's value), its choices
// (caption and the checked button's text), its outputs and its note; a
// field two of them declare once, a greyed-out field not at all (its text
// is not used). Empty texts are left to stats::PageReport.
std::vector<stats::LabelledText> Shown(const std::vector<const Declaration*>& pages);
// The sheet's title: its tab's text after those of the tabs holding it.
QString TitleOf(const QWidget* sheet);

}  // namespace page
