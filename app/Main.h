// The main window: all controls of the program live in its window
// description (Main.ui); its handlers read the controls, call the Qt-free
// computing code and write the controls.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>

namespace Ui {
class TDuzurIzevoForm;
}
class QLabel;
class QLineEdit;

class TDuzurIzevoForm : public QWidget {
    Q_OBJECT

public:
    explicit TDuzurIzevoForm(QWidget* parent = nullptr);
    ~TDuzurIzevoForm() override;

    // Runs once after construction; arguments exclude the program's name.
    void FormCreate(const QStringList& arguments);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void FormClose();

    // Every event handler runs through here: the floating-point flags start
    // clear, and an escaping error ends the handler with the error box.
    void Run(void (TDuzurIzevoForm::*handler)());
    // Binds a line edit's every text change (the program's own included).
    void BindTextChanged(QLineEdit* edit, void (TDuzurIzevoForm::*handler)());
    // Applies the pixel fonts the window description gives as the dynamic
    // properties fontPixelSize / fontFamily / fontBold.
    void ApplyDesignFonts();

    // ---- Banner link hot-spots ----
    void BindBanner();

    // ---- Significance testing ----
    void BindSignificanceTests();

    // ---- Statistics and frequency ----
    void BindStatistics();
    void ClearStatistics();
    void ResetFrequencyGrid();
    void Memo1Change();
    // Ctrl+A (without Shift and Alt) selects the whole list; a consumed key
    // is set to 0.
    void Memo1KeyDown(int& key, Qt::KeyboardModifiers shift);
    bool ValidateDataList();
    int CountValidItems();
    void ComputeStatistics();
    void BuildFrequencyTable();
    void PrecisionComboBoxChange();
    void btnCopyResultsToClipboardClick();
    void BtnCopyFreqToClipClick();
    void btnSortClick();
    void SortDataList(bool ascending);
    // Replaces the list's text `before` by `after`, touching only what differs.
    void RewriteDataList(const QString& before, const QString& after);
    class FrequencyGridModel* FrequencyGrid = nullptr;

    // ---- Sample size ----
    void BindSampleSize();

    // ---- Calculator ----
    void BindCalculator();
    void InitCalculator();

    std::unique_ptr<Ui::TDuzurIzevoForm> ui;

    // ---- Private state ----
    bool DataListUpdating = false;
    bool SortAscending = true;
    int HotSpotIndex = 0;
    int Precision = 3;
    QString InvalidMarker = QStringLiteral("* ");
    QString FrequencyReport;
    QLabel* LinkHintWindow = nullptr;
    bool HintShowing = false;
};

// The one window of the process.
extern TDuzurIzevoForm* DuzurIzevoForm;
