// Desk calculator: the panel of picture keys, the display, the keyboard
// (through the window's key preview), the clipboard and the pop-up menu.
// All arithmetic and the display rules are the engine's (calculator/).
#include "app/Main.h"

#include "app/ImageControl.h"
#include "app/Platform.h"
#include "ui_Main.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <functional>
#include <utility>

namespace {

// The character a key press types, as a character-key event reports it:
// Ctrl with a letter gives its control code (Ctrl+C 3, Ctrl+V 22),
// Backspace 8, Enter 13, Escape 27, and other keys the first character of
// their text. 0 for keys that type nothing: arrows, function keys,
// modifiers, Alt combinations, and Tab, which stays focus navigation.
char16_t TypedCharacter(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    if (modifiers & (Qt::AltModifier | Qt::MetaModifier))
        return 0;
    const int key = event.key();
    if (modifiers & Qt::ControlModifier) {
        if (key >= Qt::Key_A && key <= Qt::Key_Z)
            return static_cast<char16_t>(key - Qt::Key_A + 1);
        return 0;
    }
    switch (key) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 0;
    }
    const QString text = event.text();
    return text.isEmpty() ? char16_t(0) : text.front().unicode();
}

// The window sees every key press before the focused control. An
// application-wide filter meets a key press once per receiver: the native
// window, then the focused widget, then each parent it propagates to. Only
// widgets of our window count, and a key acted on is swallowed at its first
// widget, so it never comes round a second time; a key let through is not
// acted on, whichever receiver sees it.
class KeyPreview : public QObject {
public:
    using Handler = std::function<void(QObject* sender, char16_t& key)>;
    KeyPreview(QWidget* window, Handler handler) : QObject(window), m_window(window), m_handler(std::move(handler)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || widget->window() != m_window)
            return false;
        const char16_t typed = TypedCharacter(*static_cast<QKeyEvent*>(event));
        if (typed == 0)
            return false;
        char16_t key = typed;
        m_handler(watched, key);
        return key == 0;
    }

private:
    QWidget* m_window;
    Handler m_handler;
};

}  // namespace

void TDuzurIzevoForm::BindCalculator()
{
    using Handler = void (TDuzurIzevoForm::*)();
    const std::pair<ImageControl*, Handler> keys[] = {
        {ui->Image0, &TDuzurIzevoForm::Image0Click},
        {ui->Image8, &TDuzurIzevoForm::Image1Click},
        {ui->Image10, &TDuzurIzevoForm::Image2Click},
        {ui->Image12, &TDuzurIzevoForm::Image3Click},
        {ui->Image13, &TDuzurIzevoForm::Image4Click},
        {ui->Image14, &TDuzurIzevoForm::Image5Click},
        {ui->Image15, &TDuzurIzevoForm::Image6Click},
        {ui->Image16, &TDuzurIzevoForm::Image7Click},
        {ui->Image17, &TDuzurIzevoForm::Image8Click},
        {ui->Image18, &TDuzurIzevoForm::Image9Click},
        {ui->ImageDecimal, &TDuzurIzevoForm::ImageDecimalClick},
        {ui->ImageAdd, &TDuzurIzevoForm::ImageAddClick},
        {ui->ImageSubtract, &TDuzurIzevoForm::ImageSubtractClick},
        {ui->ImageMultiply, &TDuzurIzevoForm::ImageMultiplyClick},
        {ui->ImageDivide, &TDuzurIzevoForm::ImageDivideClick},
        {ui->ImageEquals, &TDuzurIzevoForm::ImageEqualsClick},
        {ui->ImageSqrt, &TDuzurIzevoForm::ImageSqrtClick},
        {ui->ImageChangeSign, &TDuzurIzevoForm::ImageChangeSignClick},
        {ui->ImageClear, &TDuzurIzevoForm::ImageClearClick},
        {ui->ImageMemoryAdd, &TDuzurIzevoForm::ImageMemoryAddClick},
        {ui->ImageMemorySubtract, &TDuzurIzevoForm::ImageMemorySubtractClick},
        {ui->ImageMemoryClear, &TDuzurIzevoForm::ImageMemoryClearClick},
        {ui->ImageMemoryRecall, &TDuzurIzevoForm::ImageMemoryRecallClick},
        {ui->ImageCopy, &TDuzurIzevoForm::ImageCopyClick},
        {ui->ImagePaste, &TDuzurIzevoForm::ImagePasteClick},
    };
    for (const auto& [control, handler] : keys)
        connect(control, &ImageControl::clicked, this, [this, handler = handler] { Run(handler); });

    connect(ui->Copy1, &QAction::triggered, this, [this] { Run(&TDuzurIzevoForm::Copy1Click); });
    connect(ui->Paste1, &QAction::triggered, this, [this] { Run(&TDuzurIzevoForm::Paste1Click); });
    for (QWidget* owner : {static_cast<QWidget*>(ui->Panel1), static_cast<QWidget*>(ui->editDisplay)}) {
        owner->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(owner, &QWidget::customContextMenuRequested, this,
                [this, owner](const QPoint& at) { Run([&] { ui->PopupMenu1->popup(owner->mapToGlobal(at)); }); });
    }

    Calculator.OnBeep = [this] {
        platform::Beep();
        emit CalculatorBeeped();
    };

    qApp->installEventFilter(
        new KeyPreview(this, [this](QObject* sender, char16_t& key) { Run([&] { FormKeyPress(sender, key); }); }));
}

void TDuzurIzevoForm::InitCalculator()
{
    Calculator.InitCalculator();
    UpdateMemoryIndicator();

    // The display takes no focus and no mouse, so every key reaches the key
    // preview and its text can be neither edited nor selected; unlike a
    // disabled edit it keeps its colours. A right click falls through to
    // the panel beneath, whose menu is the same.
    QLineEdit* display = ui->editDisplay;
    display->setReadOnly(true);
    display->setFocusPolicy(Qt::NoFocus);
    display->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette colours = display->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        colours.setColor(group, QPalette::Base, QColor(185, 200, 185));
        colours.setColor(group, QPalette::Text, QColor(39, 78, 35));
    }
    display->setPalette(colours);

    // The window's light grey (under a dark palette, the palette's own).
    setAutoFillBackground(true);
    ApplyThemeColours();

    ImageClearClick();
}

void TDuzurIzevoForm::FormKeyPress(QObject*, char16_t& Key)
{
    if (ui->MainPageControl->currentWidget() != ui->TabSheetCalculator)
        return;
    switch (Calculator.KeyPress(Key)) {
    case calculator::KeyRequest::Copy: Copy1Click(); break;
    case calculator::KeyRequest::Paste: Paste1Click(); break;
    case calculator::KeyRequest::None: break;
    }
    ShowCalculator();
    // While the calculator is shown no character reaches any control.
    Key = 0;
}

void TDuzurIzevoForm::UpdateMemoryIndicator()
{
    ui->lblMemory->setText(Calculator.MemoryInUse() ? QStringLiteral("M") : QString());
}

void TDuzurIzevoForm::ShowCalculator()
{
    ui->editDisplay->setText(QString::fromStdString(Calculator.Display()));
    UpdateMemoryIndicator();
}

void TDuzurIzevoForm::Image0Click()
{
    Calculator.EnterDisplayCharacter('0');
    ShowCalculator();
}
void TDuzurIzevoForm::Image1Click()
{
    Calculator.EnterDisplayCharacter('1');
    ShowCalculator();
}
void TDuzurIzevoForm::Image2Click()
{
    Calculator.EnterDisplayCharacter('2');
    ShowCalculator();
}
void TDuzurIzevoForm::Image3Click()
{
    Calculator.EnterDisplayCharacter('3');
    ShowCalculator();
}
void TDuzurIzevoForm::Image4Click()
{
    Calculator.EnterDisplayCharacter('4');
    ShowCalculator();
}
void TDuzurIzevoForm::Image5Click()
{
    Calculator.EnterDisplayCharacter('5');
    ShowCalculator();
}
void TDuzurIzevoForm::Image6Click()
{
    Calculator.EnterDisplayCharacter('6');
    ShowCalculator();
}
void TDuzurIzevoForm::Image7Click()
{
    Calculator.EnterDisplayCharacter('7');
    ShowCalculator();
}
void TDuzurIzevoForm::Image8Click()
{
    Calculator.EnterDisplayCharacter('8');
    ShowCalculator();
}
void TDuzurIzevoForm::Image9Click()
{
    Calculator.EnterDisplayCharacter('9');
    ShowCalculator();
}
void TDuzurIzevoForm::ImageDecimalClick()
{
    Calculator.EnterDisplayCharacter('.');
    ShowCalculator();
}
void TDuzurIzevoForm::ImageAddClick()
{
    Calculator.Add();
    ShowCalculator();
}
void TDuzurIzevoForm::ImageSubtractClick()
{
    Calculator.Subtract();
    ShowCalculator();
}
void TDuzurIzevoForm::ImageMultiplyClick()
{
    Calculator.Multiply();
    ShowCalculator();
}
void TDuzurIzevoForm::ImageDivideClick()
{
    Calculator.Divide();
    ShowCalculator();
}
void TDuzurIzevoForm::ImageEqualsClick()
{
    Calculator.Equals();
    ShowCalculator();
}
void TDuzurIzevoForm::ImageSqrtClick()
{
    Calculator.SquareRoot();
    ShowCalculator();
}
void TDuzurIzevoForm::ImageChangeSignClick()
{
    Calculator.ChangeSign();
    ShowCalculator();
}
void TDuzurIzevoForm::ImageClearClick()
{
    Calculator.Clear();
    ShowCalculator();
}
void TDuzurIzevoForm::ImageMemoryAddClick()
{
    Calculator.MemoryAdd();
    ShowCalculator();
}
void TDuzurIzevoForm::ImageMemorySubtractClick()
{
    Calculator.MemorySubtract();
    ShowCalculator();
}
void TDuzurIzevoForm::ImageMemoryClearClick()
{
    Calculator.MemoryClear();
    ShowCalculator();
}
void TDuzurIzevoForm::ImageMemoryRecallClick()
{
    Calculator.MemoryRecall();
    ShowCalculator();
}

void TDuzurIzevoForm::ImageCopyClick()
{
    // Exactly what the display shows, "ERROR" included.
    QLineEdit* display = ui->editDisplay;
    display->selectAll();
    platform::SetClipboardText(display->selectedText());
    display->deselect();
}

void TDuzurIzevoForm::ImagePasteClick()
{
    // As 8-bit text: a character outside Latin-1 arrives as "?" and is
    // refused like any other stranger.
    Calculator.Paste(platform::ClipboardText().toLatin1().toStdString());
    ShowCalculator();
}

void TDuzurIzevoForm::Copy1Click()
{
    ImageCopyClick();
}
void TDuzurIzevoForm::Paste1Click()
{
    ImagePasteClick();
}
