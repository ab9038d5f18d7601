// Key sequences on the calculator: typed characters (control characters
// included), the memory keys, Backspace and pastes of texts from the input.
//  - the display holds at most twenty characters, or "ERROR";
//  - while it reads "ERROR", digits, the point and Backspace change
//    nothing at all; the memory keys, and an operator that evaluates
//    nothing first, leave "ERROR" on show;
//  - a shown value is the value the registers go on with;
//  - no floating-point fault flag is left raised by a key.
#include "Check.h"

#include "calculator/Calculator.h"
#include "numeric/Numeric.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

struct State {
    std::string display;
    calculator::Extended displayValue, memoryValue, pendingOperand, repeatOperand;
    calculator::Operator pendingOperator;
    bool startNewEntry, afterEquals;

    explicit State(const calculator::Engine& e)
        : display(e.Display()), displayValue(e.DisplayValue), memoryValue(e.MemoryValue),
          pendingOperand(e.PendingOperand), repeatOperand(e.RepeatOperand), pendingOperator(e.PendingOperator),
          startNewEntry(e.StartNewEntry), afterEquals(e.AfterEquals)
    {
    }
    bool operator==(const State& o) const
    {
        // Bitwise for the registers, so that a NaN equals itself.
        const auto same = [](calculator::Extended x, calculator::Extended y) { return std::memcmp(&x, &y, 10) == 0; };
        return display == o.display && same(displayValue, o.displayValue) && same(memoryValue, o.memoryValue)
               && same(pendingOperand, o.pendingOperand) && same(repeatOperand, o.repeatOperand)
               && pendingOperator == o.pendingOperator && startNewEntry == o.startNewEntry
               && afterEquals == o.afterEquals;
    }
};

constexpr int kFaults = FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    calculator::Engine engine;
    engine.InitCalculator();
    std::string clipboard;
    while (in.remaining_bytes() > 0) {
        std::feclearexcept(FE_ALL_EXCEPT);
        const State before(engine);
        const bool error = engine.ShowsError();
        const std::uint8_t action = in.ConsumeIntegral<std::uint8_t>();
        char16_t key = 0;
        switch (action % 16) {
        case 0: engine.MemoryAdd(); break;
        case 1: engine.MemorySubtract(); break;
        case 2: engine.MemoryClear(); break;
        case 3: engine.MemoryRecall(); break;
        case 4: {
            // A paste: the input's text, or what was copied before.
            const std::string text = in.ConsumeBool() ? in.ConsumeRandomLengthString(24) : clipboard;
            engine.Paste(text);
            break;
        }
        default: {
            key = static_cast<char16_t>(action < 0x80 ? action : in.ConsumeIntegral<std::uint8_t>());
            if (engine.KeyPress(key) == calculator::KeyRequest::Copy)
                clipboard = engine.Display();
            break;
        }
        }
        FUZZ_CHECK(std::fetestexcept(kFaults) == 0);
        const std::string& display = engine.Display();
        FUZZ_CHECK(display.size() <= calculator::kMaxDisplayLength);
        if (error) {
            const bool entry = (key >= u'0' && key <= u'9') || key == u'.' || key == 8;
            if (entry)
                FUZZ_CHECK(State(engine) == before);
            const bool memory = action % 16 <= 2;
            const bool plainOperator
                = (key == u'+' || key == u'-' || key == u'*' || key == u'/' || key == u'x' || key == u'X')
                  && (before.pendingOperator == calculator::Operator::None || before.startNewEntry);
            if (memory || plainOperator)
                FUZZ_CHECK(engine.ShowsError());
        }
        if (!engine.ShowsError()) {
            // The display is a plain decimal text the registers read from.
            for (char c : display)
                FUZZ_CHECK((c >= '0' && c <= '9') || c == '.' || c == '-');
            FUZZ_CHECK(std::isfinite(engine.DisplayValue));
            FUZZ_CHECK(engine.DisplayValue == numeric::PrefixToLongDouble(display));
        }
    }
    return 0;
}
