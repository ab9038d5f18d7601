#include "app/Main.h"

#include "app/HintWindow.h"
#include "app/ImageControl.h"
#include "app/Platform.h"
#include "app/Theme.h"
#include "app/WindowFit.h"
#include "stats/DataList.h"
#include "ui_Main.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <utility>

namespace {

class PaletteWatcher : public QObject {
public:
    PaletteWatcher(QObject* parent, std::function<void()> onChange) : QObject(parent), m_onChange(std::move(onChange))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::ApplicationPaletteChange:
            if (watched != qApp)
                break;
            // At once, so the new palette never shows without the colours;
            m_onChange();
            [[fallthrough]];
        case QEvent::ThemeChange:
        case QEvent::StyleChange:
            // and again once Qt, the style and the desktop's theme are done
            // with every widget, whatever they changed after the application
            // heard of it.
            if (!m_pending) {
                m_pending = true;
                QTimer::singleShot(0, this, [this] {
                    m_pending = false;
                    m_onChange();
                });
            }
            break;
        default: break;
        }
        return false;
    }

private:
    std::function<void()> m_onChange;
    bool m_pending = false;
};

}  // namespace

TDuzurIzevoForm::TDuzurIzevoForm(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::TDuzurIzevoForm>())
{
    ui->setupUi(this);
    ApplyDesignFonts();
    // Places are in logical pixels: at any scale of the desktop the window
    // keeps its proportions, and Qt draws it at the screen's pixel ratio.
    Fitting = new WindowFit(this, QSize(879, 687));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    // Each nested tab control opens on its first tab, whatever was saved.
    for (QTabWidget* tabs : findChildren<QTabWidget*>())
        if (tabs != ui->MainPageControl)
            tabs->setCurrentIndex(0);

    InvalidMarker = QString::fromLatin1(stats::kInvalidMarker.data(), stats::kInvalidMarker.size());

    LinkHintWindow = new HintWindow(this);
    QFont hintFont(QStringLiteral("Verdana"));
    hintFont.setPixelSize(12);  // 9 points at 96 dots per inch, in logical pixels
    LinkHintWindow->setFont(hintFont);

    // The formulas are black line art: drawn in the text colour instead.
    for (ImageControl* picture : findChildren<ImageControl*>())
        if (picture->picture().startsWith(QLatin1String(":/images/formula-")))
            picture->setTinted(true);

    BindBanner();
    BindPages();
    BindStatistics();
    // The data list says what it refused; the window's box shows it.
    connect(ui->Memo1, &DataListEdit::messageForUser, this,
            [](const QString& message) { platform::ShowMessage(message); });
    BindCalculator();
    BindAccessibility();

    // The desktop's theme switched while running, or the program's palette
    // was set anew: the application hears of it even where the window's
    // own colours keep its palette from changing.
    qApp->installEventFilter(new PaletteWatcher(this, [this] {
        if (!ApplyingThemeColours)
            ApplyThemeColours();
    }));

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

void TDuzurIzevoForm::ShowAsResult(QLineEdit* edit)
{
    edit->setReadOnly(true);
    ResultFields.push_back(edit);
    ApplyThemeColours();
}

void TDuzurIzevoForm::ShowAsSentence(QLineEdit* edit)
{
    edit->setReadOnly(true);
    edit->setFrame(false);
    SentenceFields.push_back(edit);
    ApplyThemeColours();
}

void TDuzurIzevoForm::ShowAsNote(QLabel* label)
{
    NoteLabels.push_back(label);
    ApplyThemeColours();
}

void TDuzurIzevoForm::ApplyThemeColours()
{
    ApplyingThemeColours = true;
    const QPalette application = QApplication::palette();
    const bool dark = theme::IsDark(application);

    // The light grey of the design under a light palette; a dark desktop's
    // own window colour under a dark one.
    if (autoFillBackground()) {
        QPalette p = palette();
        p.setColor(QPalette::Window, dark ? application.color(QPalette::Window) : QColor(236, 236, 236));
        setPalette(p);
    }

    for (QLineEdit* edit : ResultFields) {
        QPalette p = edit->palette();
        for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            const QColor base = application.color(group, QPalette::Button);
            QColor text = application.color(group, QPalette::ButtonText);
            // The sample size needed is shown in green.
            if (edit == ui->EditSampleSizeNeeded)
                text = dark ? theme::Readable(QColor(0, 128, 0), base) : QColor(0, 128, 0);
            else if (group != QPalette::Disabled)
                text = theme::Readable(text, base);
            p.setColor(group, QPalette::Base, base);
            p.setColor(group, QPalette::Text, text);
        }
        edit->setPalette(p);
    }
    for (QLineEdit* edit : SentenceFields) {
        QPalette p = edit->palette();
        for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            p.setColor(group, QPalette::Base, application.color(group, QPalette::Window));
            p.setColor(group, QPalette::Text, application.color(group, QPalette::WindowText));
        }
        edit->setPalette(p);
    }
    for (QLabel* label : NoteLabels) {
        QPalette p = label->palette();
        const QColor red(160, 0, 0);
        p.setColor(QPalette::WindowText, dark ? theme::Readable(red, application.color(QPalette::Window)) : red);
        label->setPalette(p);
    }
    ApplyingThemeColours = false;
}

void TDuzurIzevoForm::Run(void (TDuzurIzevoForm::*handler)())
{
    Run([this, handler] { (this->*handler)(); });
}

void TDuzurIzevoForm::Run(const std::function<void()>& handler)
{
    platform::Guarded(handler);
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
