#include "calculator/Calculator.h"

#include "numeric/Numeric.h"

#include <cfenv>
#include <cmath>
#include <optional>

namespace calculator {
namespace {

constexpr std::string_view kPasteCharacters = "1234567890.-";

// Runs one 80-bit operation on its operands and reports whether it
// faulted: division by zero, 0 / 0, overflow beyond the extended range, or
// any other invalid operation. The operands are read through volatile
// copies made after the flags are cleared: otherwise the compiler may do
// the arithmetic before the flags are saved (clang does), and restoring
// them would hand its fault to the caller. The result is checked as well
// as the status flags; the caller's flags are left as they were, so no
// fault ever leaves the engine.
template <typename Operation>
std::optional<Extended> Checked(Operation operation, Extended a, Extended b = 0)
{
    std::fexcept_t saved;
    std::fegetexceptflag(&saved, FE_ALL_EXCEPT);
    std::feclearexcept(FE_ALL_EXCEPT);
    const volatile Extended x = a, y = b;
    const volatile Extended result = operation(x, y);
    const bool raised = std::fetestexcept(FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID) != 0;
    std::fesetexceptflag(&saved, FE_ALL_EXCEPT);
    if (raised || !std::isfinite(result))
        return std::nullopt;
    return result;
}

std::optional<Extended> Compute(Operator op, Extended a, Extended b)
{
    switch (op) {
    case Operator::Add: return Checked([](Extended x, Extended y) { return x + y; }, a, b);
    case Operator::Subtract: return Checked([](Extended x, Extended y) { return x - y; }, a, b);
    case Operator::Multiply: return Checked([](Extended x, Extended y) { return x * y; }, a, b);
    case Operator::Divide: return Checked([](Extended x, Extended y) { return x / y; }, a, b);
    case Operator::None: break;
    }
    return std::nullopt;
}

// The display is always plain decimal text ("." point, optional sign); a
// text with no number at its start ("-", "." or "-." from a paste or from
// Backspace) reads as 0, the value an unfinished entry stands for.
Extended ReadDisplay(std::string_view text)
{
    return numeric::PrefixToLongDouble(text);
}

}  // namespace

std::string FormatDisplayValue(Extended x)
{
    if (!std::isfinite(x))
        return std::string(kErrorText);
    // glibc prints the exact binary value, so digits beyond the nineteen or
    // so that the format holds come out as the true expansion of the stored
    // value, never as padding.
    std::string s = numeric::Format("%.*Lf", 10, x);
    if (s.empty())
        return std::string(kErrorText);
    if (s.find('.') != std::string::npos) {
        while (s.size() >= 2) {
            if (s.back() == '0') {
                s.pop_back();
            } else {
                if (s.back() == '.')
                    s.pop_back();
                break;
            }
        }
    }
    if (s.size() > kMaxDisplayLength && s.find('.') != std::string::npos) {
        while (s.size() > kMaxDisplayLength && s.back() != '.' && s[s.size() - 2] != '.')
            s.pop_back();
    }
    if (s.size() > kMaxDisplayLength)
        return std::string(kErrorText);
    if (s == "-0")
        return "0";
    return s;
}

void Engine::InitCalculator()
{
    DisplayValue = 0;
    MemoryValue = 0;
    PendingOperator = Operator::None;
    StartNewEntry = false;
    AfterEquals = false;
    repeatingEquals_ = false;
    Clear();
}

void Engine::SetDisplayText(std::string_view t)
{
    display_ = t.empty() ? FormatDisplayValue(DisplayValue) : std::string(t);
    if (ShowsError())
        return;
    DisplayValue = ReadDisplay(display_);
}

void Engine::EnterDisplayCharacter(char c)
{
    if (ShowsError())
        return;
    if (StartNewEntry) {
        if (AfterEquals) {
            PendingOperand = 0;
            PendingOperator = Operator::None;
            AfterEquals = false;
        }
        display_.assign(1, '0');
        StartNewEntry = false;
        repeatingEquals_ = false;
    }
    if (c == '.' && display_.find('.') != std::string::npos) {
        Beep();
        return;
    }
    if (display_.size() >= kMaxDisplayLength) {
        Beep();
        return;
    }
    if (display_ == "0" && c != '.')
        display_.assign(1, c);
    else
        display_ += c;
    // Twenty characters of digits, point and sign always convert.
    DisplayValue = ReadDisplay(display_);
    AfterEquals = false;
}

void Engine::DeleteLastDisplayCharacter()
{
    if (ShowsError())
        return;
    if (display_.size() > 1)
        SetDisplayText(std::string_view(display_).substr(0, display_.size() - 1));
    else
        SetDisplayText("0");
}

void Engine::ChooseOperator(Operator op)
{
    // Left to right, no precedence: a typed second operand is settled first.
    if (PendingOperator != Operator::None && !StartNewEntry)
        Equals();
    PendingOperand = DisplayValue;
    PendingOperator = op;
    StartNewEntry = true;
    AfterEquals = false;
    repeatingEquals_ = false;
}

void Engine::Equals()
{
    if (!StartNewEntry)
        RepeatOperand = DisplayValue;
    if (PendingOperator != Operator::None) {
        // A repeated equals applies the kept operand to the value on display,
        // the way desk calculators do: 10 - 2 = = shows 8, then 6, and
        // 100 / 2 = = shows 50, then 25. Otherwise the pending operand is
        // the minuend and the dividend.
        Extended a = PendingOperand;
        Extended b = DisplayValue;
        if (repeatingEquals_ && (PendingOperator == Operator::Subtract || PendingOperator == Operator::Divide))
            std::swap(a, b);
        if (const auto result = Compute(PendingOperator, a, b)) {
            DisplayValue = *result;
            SetDisplayText("");
        } else {
            // DisplayValue keeps the second operand.
            SetDisplayText(kErrorText);
        }
    }
    PendingOperand = RepeatOperand;
    StartNewEntry = true;
    AfterEquals = true;
    repeatingEquals_ = true;
}

void Engine::SquareRoot()
{
    if (DisplayValue >= 0) {
        const Extended x = DisplayValue;
        if (const auto root = Checked([](Extended v, Extended) { return std::sqrt(v); }, x)) {
            DisplayValue = *root;
            SetDisplayText("");
        } else {
            SetDisplayText(kErrorText);
        }
    } else {
        SetDisplayText(kErrorText);
    }
    StartNewEntry = true;
    AfterEquals = false;
}

void Engine::ChangeSign()
{
    DisplayValue = -DisplayValue;
    SetDisplayText("");
}

void Engine::Clear()
{
    PendingOperator = Operator::None;
    PendingOperand = 0;
    SetDisplayText("0");
    AfterEquals = false;
    StartNewEntry = true;
    repeatingEquals_ = false;
}

// The display can only hold values below 10^20, but an over-long result
// stays in DisplayValue, so the memory can be driven out of the extended
// range: the memory then keeps its value and the display shows "ERROR".
void Engine::MemoryAdd()
{
    const Extended display = DisplayValue, memory = MemoryValue;
    if (const auto sum = Checked([](Extended d, Extended m) { return d + m; }, display, memory))
        MemoryValue = *sum;
    else
        SetDisplayText(kErrorText);
    StartNewEntry = true;
    AfterEquals = false;
}

void Engine::MemorySubtract()
{
    const Extended display = DisplayValue, memory = MemoryValue;
    if (const auto difference = Checked([](Extended m, Extended d) { return m - d; }, memory, display))
        MemoryValue = *difference;
    else
        SetDisplayText(kErrorText);
    StartNewEntry = true;
    AfterEquals = false;
}

void Engine::MemoryClear()
{
    MemoryValue = 0;
}

void Engine::MemoryRecall()
{
    DisplayValue = MemoryValue;
    SetDisplayText("");
}

void Engine::ShowConstant(Extended value)
{
    DisplayValue = value;
    SetDisplayText("");
}

bool Engine::Paste(std::string_view text)
{
    for (const char c : text) {
        if (kPasteCharacters.find(c) == std::string_view::npos) {
            Beep();
            return false;
        }
    }
    bool accepted = true;
    if (text.size() > kMaxDisplayLength) {
        Beep();
        accepted = false;
    } else {
        // Shown as pasted, not reformatted; empty text reshows DisplayValue.
        SetDisplayText(text);
    }
    // Even a refused over-long text ends the entry in progress.
    StartNewEntry = true;
    return accepted;
}

KeyRequest Engine::KeyPress(char16_t key)
{
    switch (key) {
    case 3: return KeyRequest::Copy;
    case 22: return KeyRequest::Paste;
    case 8: DeleteLastDisplayCharacter(); break;
    case 13:
    case u'=': Equals(); break;
    case u' ': ChangeSign(); break;
    case u'*':
    case u'X':
    case u'x': Multiply(); break;
    case u'+': Add(); break;
    case u'-': Subtract(); break;
    case u'/': Divide(); break;
    case u'.': EnterDisplayCharacter('.'); break;
    case u'C':
    case u'c': Clear(); break;
    case u'E':
    case u'e': ShowConstant(kEuler); break;
    case u'G':
    case u'g': ShowConstant(1073741824.0L); break;
    case u'K':
    case u'k': ShowConstant(1024.0L); break;
    case u'M':
    case u'm': ShowConstant(1048576.0L); break;
    case u'P':
    case u'p': ShowConstant(kPi); break;
    case u'R':
    case u'r': SquareRoot(); break;
    case u'T':
    case u't': ShowConstant(1099511627776.0L); break;
    default:
        if (key >= u'0' && key <= u'9')
            EnterDisplayCharacter(static_cast<char>(key));
        break;
    }
    return KeyRequest::None;
}

void Engine::Beep()
{
    if (OnBeep)
        OnBeep();
}

}  // namespace calculator
