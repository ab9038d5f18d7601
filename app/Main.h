// The main window: all controls of the program live in its window
// description (Main.ui); its handlers read the controls, call the Qt-free
// computing code and write the controls.
#pragma once

#include "app/Page.h"
#include "calculator/Calculator.h"

#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace Ui {
class TDuzurIzevoForm;
}
class HintWindow;
struct ComputedStatistics;
namespace stats {
class DataListIndex;
struct ListSyncPlan;
}  // namespace stats
class QLabel;
class WindowFit;
class QLineEdit;

class TDuzurIzevoForm : public QWidget {
    Q_OBJECT

public:
    explicit TDuzurIzevoForm(QWidget* parent = nullptr);
    ~TDuzurIzevoForm() override;

    // Runs once after construction; arguments exclude the program's name.
    void FormCreate(const QStringList& arguments);

    // Sizes the window to its screen: the design size, or as much of it as
    // the screen's available area holds, the rest scrolling.
    WindowFit* Fit() const { return Fitting; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void FormClose();

    // Every event handler runs through here: an escaping error ends the
    // handler with the error box. (Computations check their floating-point
    // faults themselves and hand them back as data.) The second form runs a
    // handler that takes arguments.
    void Run(void (TDuzurIzevoForm::*handler)());
    void Run(const std::function<void()>& handler);
    // Applies the pixel fonts the window description gives as the dynamic
    // properties fontPixelSize / fontFamily / fontBold.
    void ApplyDesignFonts();
    // A result field (or one set by the program): the button face behind the button text, so
    // it reads as an output; kept in step with the palette.
    void ShowAsResult(QLineEdit* edit);
    std::vector<QLineEdit*> ResultFields;
    // A read-only sentence on the window's own colour, without a frame.
    void ShowAsSentence(QLineEdit* edit);
    std::vector<QLineEdit*> SentenceFields;
    // A note in the program's dark red (a readable red on a dark palette).
    void ShowAsNote(QLabel* label);
    std::vector<QLabel*> NoteLabels;
    // The window's own colours for the application's present palette: the
    // design's under a light palette, readable variants under a dark one.
    // Runs at start and whenever the palette changes.
    void ApplyThemeColours();
    bool ApplyingThemeColours = false;

    // Names and descriptions for screen readers where no label gives them.
    void BindAccessibility();

    // ---- Instrument pages (app/Page.h, declared in app/MainPages.h) ----
    // Every page's declaration, in the order of the instruments' table;
    // complete once BindPages has run.
    std::vector<page::Declaration> Pages;
    // Declares every page, connects its inputs and choices to its
    // recomputation (or to the handlers it names) and shows its outputs and
    // note as such.
    void BindPages();
    // The page of that name (Declaration::name).
    const page::Declaration& PageNamed(std::string_view name) const;
    static page::Outcome ComputePage(const page::Declaration& page);
    // Empties the page's outputs, computes and writes them.
    void RecomputePage(const page::Declaration& page);
    // "Copy Results" in every page's context menu and Ctrl+Shift+C: the
    // shown page's captions and texts, as text and as an HTML table.
    void BindCopyResults();
    void CopyShownPageResults();
    // A page's own report (Outcome::report), as text and as an HTML table.
    void CopyPageReport(const page::Declaration& page);

    // ---- Banner link hot-spots ----
    void BindBanner();
    void ImgSplashMouseMove(QObject* Sender, Qt::KeyboardModifiers Shift, int X, int Y);
    void ImgSplashClick(QObject* Sender);

    // ---- Statistics and frequency ----
    void BindStatistics();
    void ClearStatistics();
    void ResetFrequencyGrid();
    void Memo1Change();
    // Ctrl+A (without Shift and Alt) selects the whole list; a consumed key
    // is set to 0.
    void Memo1KeyDown(int& key, Qt::KeyboardModifiers modifiers);
    // Validates the lines changed since the last sync and brings the line
    // index up to date; true when a line was marked.
    bool ValidateDataList();
    // Counts the valid data lines and writes the count into editNumberOfItems.
    void CountAndShowValidItems();
    // From the line index, at Precision; shown unless already on show.
    void ComputeStatistics();
    void BuildFrequencyTable();
    void PrecisionComboBoxChange();
    void btnCopyResultsToClipboardClick();
    void BtnCopyFreqToClipClick();
    void btnSortClick();
    void SortDataList(bool ascending);
    class FrequencyGridModel* FrequencyGrid = nullptr;
    // The list's computations kept up to date line by line, and which lines
    // changed since they were last brought up to date.
    std::shared_ptr<struct DataListState> DataList;
    void DataListContentsChange(qsizetype first, qsizetype removed, qsizetype added);
    // The caret left the blank line it held: the line goes.
    void DataListCaretMoved();
    void RewriteChangedRuns(const stats::ListSyncPlan& plan);
    void SyncIndex(const stats::ListSyncPlan& plan);
    ComputedStatistics StatisticsOfDataList() const;
    void ShowFrequencyBeforeChange();
    // The Chart tab and its window: drawn from the index and the statistics
    // on show, again whenever those change.
    void BindListChart();
    void ListChartChanged();
    std::shared_ptr<struct ListChartState> ListChart;
    // The list's line index, which the weights and scale pages read.
    const stats::DataListIndex& ListIndex() const;

    // ---- Weights and scale pages ----
    // Both follow the data list: computed with the statistics, written
    // after them; and on every change of their own inputs.
    struct SurveyPages {
        page::Outcome weights;
        page::Outcome scale;
    };
    SurveyPages ComputeSurveyPages() const;
    void ShowSurveyPages(const SurveyPages& pages);

    // ---- Calculator ----
    void BindCalculator();
    void InitCalculator();
    // The window's key preview: Key is the typed character's code; setting
    // it to 0 swallows the key. Acts only while the calculator tab is shown.
    void FormKeyPress(QObject* Sender, char16_t& Key);
    void UpdateMemoryIndicator();
    // Shows the engine's display text and memory indicator.
    void ShowCalculator();
    void Image0Click();
    void Image1Click();
    void Image2Click();
    void Image3Click();
    void Image4Click();
    void Image5Click();
    void Image6Click();
    void Image7Click();
    void Image8Click();
    void Image9Click();
    void ImageDecimalClick();
    void ImageAddClick();
    void ImageSubtractClick();
    void ImageMultiplyClick();
    void ImageDivideClick();
    void ImageEqualsClick();
    void ImageSqrtClick();
    void ImageChangeSignClick();
    void ImageClearClick();
    void ImageMemoryAddClick();
    void ImageMemorySubtractClick();
    void ImageMemoryClearClick();
    void ImageMemoryRecallClick();
    void ImageCopyClick();
    void ImagePasteClick();
    void Copy1Click();
    void Paste1Click();

    // The calculator's registers and display live in its engine.
    calculator::Engine Calculator;

signals:
    // Each beep of the calculator (a refused key or paste).
    void CalculatorBeeped();

private:
    std::unique_ptr<Ui::TDuzurIzevoForm> ui;

    // ---- Private state ----
    bool DataListUpdating = false;
    bool SortAscending = true;
    int HotSpotIndex = 0;
    int Precision = 3;
    QString InvalidMarker;
    QString FrequencyReport;
    HintWindow* LinkHintWindow = nullptr;
    bool HintShowing = false;
    WindowFit* Fitting = nullptr;
};
