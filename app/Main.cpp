#include "app/Main.h"

#include "app/HintWindow.h"
#include "app/Platform.h"
#include "ui_Main.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

#include <algorithm>

TDuzurIzevoForm* DuzurIzevoForm = nullptr;

TDuzurIzevoForm::TDuzurIzevoForm(QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::TDuzurIzevoForm>())
{
    ui->setupUi(this);
    ApplyDesignFonts();
    setFixedSize(879, 687);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    // Each nested tab control opens on its first tab, whatever was saved.
    for (QTabWidget* tabs : {ui->PageControl1, ui->PageControl2, ui->PageControl3,
                             ui->PageControl5, ui->PageControl6, ui->PageControl7})
        tabs->setCurrentIndex(0);

    DataListUpdating = false;
    InvalidMarker = QStringLiteral("* ");
    SortAscending = true;
    Precision = 3;

    LinkHintWindow = new HintWindow(this);
    QFont hintFont(QStringLiteral("Verdana"));
    hintFont.setPixelSize(12);  // 9 points at 96 dots per inch; the window does not scale
    LinkHintWindow->setFont(hintFont);

    BindBanner();
    // Before the tests: the lines under F2 and F5 are up to date by the
    // time a test's warning box opens.
    BindDifferences();
    BindSignificanceTests();
    BindStatistics();
    BindSurveyPages();
    BindSampleSize();
    BindCalculator();

    ClearStatistics();
}

TDuzurIzevoForm::~TDuzurIzevoForm() = default;

void TDuzurIzevoForm::FormCreate(const QStringList& arguments)
{
    const QString first = arguments.isEmpty() ? QString() : arguments.first();
    if (first == QLatin1String("3"))
        ui->MainPageControl->setCurrentWidget(ui->TabSheetSampleSizeCalculator);
    else if (first == QLatin1String("2"))
        ui->MainPageControl->setCurrentWidget(ui->TabSheetSigTesting);
    else
        ui->MainPageControl->setCurrentWidget(ui->TabSheetStatisticsAndFrequency);
    ResetFrequencyGrid();
    InitCalculator();
}

void TDuzurIzevoForm::closeEvent(QCloseEvent* event)
{
    FormClose();
    QWidget::closeEvent(event);
}

void TDuzurIzevoForm::FormClose()
{
    if (HintShowing) {
        HintShowing = false;
        if (LinkHintWindow)
            LinkHintWindow->hide();
    }
    delete LinkHintWindow;
    LinkHintWindow = nullptr;
}

void TDuzurIzevoForm::Run(void (TDuzurIzevoForm::*handler)())
{
    Run([this, handler] { (this->*handler)(); });
}

void TDuzurIzevoForm::Run(const std::function<void()>& handler)
{
    platform::Guarded(handler);
}

void TDuzurIzevoForm::BindTextChanged(QLineEdit* edit, void (TDuzurIzevoForm::*handler)())
{
    connect(edit, &QLineEdit::textChanged, this, [this, handler] { Run(handler); });
}

void TDuzurIzevoForm::ApplyDesignFonts()
{
    // Parents come before their children in findChildren's order, so each
    // control inherits what its container was given.
    QList<QWidget*> widgets{this};
    widgets += findChildren<QWidget*>();
    for (QWidget* w : widgets) {
        const QVariant size = w->property("fontPixelSize");
        const QVariant family = w->property("fontFamily");
        const QVariant bold = w->property("fontBold");
        if (!size.isValid() && !family.isValid() && !bold.isValid())
            continue;
        QFont f = w->font();
        if (size.isValid())
            f.setPixelSize(size.toInt());
        if (family.isValid())
            f.setFamily(family.toString());
        if (bold.isValid())
            f.setBold(bold.toBool());
        w->setFont(f);
    }

    // The places were laid out for the original face; where the substitute
    // is a little wider, narrow a one-line label's letter spacing rather
    // than clip its first or last letter.
    for (QLabel* label : findChildren<QLabel*>()) {
        if (label->wordWrap() || label->text().isEmpty())
            continue;
        const int needed = label->fontMetrics().horizontalAdvance(label->text());
        const int room = label->contentsRect().width();
        if (needed <= room)
            continue;
        QFont f = label->font();
        f.setLetterSpacing(QFont::PercentageSpacing, std::max(90.0, 100.0 * room / needed));
        label->setFont(f);
    }
}
