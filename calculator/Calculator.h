// The desk calculator's engine: its registers, its display text and every
// key, free of any user-interface library. The window owns one Engine,
// forwards key clicks, typed characters and clipboard text to it, and shows
// Display() and the memory indicator after each call.
//
// The display text is the authority: whenever a value is shown, the value is
// read back from the text, so the next operation uses exactly the number on
// screen (at most ten decimals, at most twenty characters).
#pragma once

#include <functional>
#include <limits>
#include <string>
#include <string_view>

namespace calculator {

// The registers are x87 extended values; the whole design (19 exact digits,
// the range of results that still count as numbers) rests on that format.
static_assert(std::numeric_limits<long double>::digits == 64,
              "the calculator needs the 80-bit extended format (64-bit significand)");

using Extended = long double;

// The operation waiting for its second operand.
enum class Operator { None, Add, Subtract, Multiply, Divide };

inline constexpr std::string_view kErrorText = "ERROR";
inline constexpr std::size_t kMaxDisplayLength = 20;

// Fixed notation with ten decimals, trailing zeros and a bare point removed,
// surplus decimals cut (not rounded) to fit twenty characters; "ERROR" for
// NaN, infinity and values whose whole part does not fit. A negative zero,
// and a negative value that rounds to zero, show as "0": an entry then
// starts cleanly from "0" and "-0" never appears on the display.
std::string FormatDisplayValue(Extended x);

// What a typed character asks of the window besides the engine's own work.
enum class KeyRequest { None, Copy, Paste };

class Engine {
public:
    // ---- Registers ----
    Extended DisplayValue = 0;
    Extended MemoryValue = 0;
    // The first operand; after equals, the kept second operand.
    Extended PendingOperand = 0;
    Operator PendingOperator = Operator::None;
    bool StartNewEntry = true;
    bool AfterEquals = false;
    // The second operand of the last equals that followed a freshly entered
    // number. One per engine, and the program has one engine for its whole
    // run: no key resets it, not even clear or InitCalculator.
    Extended RepeatOperand = 0;

    // Raised for a rejected key (second point, 21st character) and a rejected
    // paste; the window turns it into the default beep.
    std::function<void()> OnBeep;

    const std::string& Display() const { return display_; }
    bool ShowsError() const { return display_ == kErrorText; }
    // The memory indicator shows "M" while this holds.
    bool MemoryInUse() const { return MemoryValue != 0; }

    void InitCalculator();

    // Shows t, or the formatted DisplayValue when t is empty, then reads the
    // display back into DisplayValue unless it shows "ERROR".
    void SetDisplayText(std::string_view t);
    // c is '0' to '9' or '.'.
    void EnterDisplayCharacter(char c);
    // Backspace; the flags stay as they are.
    void DeleteLastDisplayCharacter();

    // The keys.
    void Add() { ChooseOperator(Operator::Add); }
    void Subtract() { ChooseOperator(Operator::Subtract); }
    void Multiply() { ChooseOperator(Operator::Multiply); }
    void Divide() { ChooseOperator(Operator::Divide); }
    void Equals();
    void SquareRoot();
    void ChangeSign();
    void Clear();
    void MemoryAdd();
    void MemorySubtract();
    void MemoryClear();
    void MemoryRecall();

    // A constant key: the value is shown (and read back); flags and the
    // pending operation stay as they are, as with memory recall.
    void ShowConstant(Extended value);

    // Clipboard text into the display. Only "1234567890.-" may occur and at
    // most twenty characters; false (after a beep) when the text is refused.
    bool Paste(std::string_view text);

    // One typed character (its character code, control characters
    // included: 3 Ctrl+C, 8 Backspace, 13 Enter, 22 Ctrl+V). Copy and paste
    // need the clipboard, so they come back to the caller as a request.
    KeyRequest KeyPress(char16_t key);

private:
    void ChooseOperator(Operator op);
    void Beep();

    std::string display_ = "0";
    // True from an equals until an operator key, clear or a freshly typed
    // number: the next equals is a repeated one.
    bool repeatingEquals_ = false;
};

// The constants of the keyboard: the doubles nearest to the printed values,
// widened. The display shows them at ten decimals and the calculator goes
// on with what it shows.
inline constexpr Extended kPi = static_cast<Extended>(3.14159265358979);
inline constexpr Extended kEuler = static_cast<Extended>(2.71828182845905);

}  // namespace calculator
