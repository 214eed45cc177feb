#include "window/calculation.h"

namespace window {

namespace {

// The separators in force put back once the texts are read, or when the
// click ends before that.
class TypedIn {
public:
    explicit TypedIn(const std::optional<numtext::NumberSettingsRecord>& typedIn) : inForce_(numtext::NumberSettings) {
        if (typedIn) {
            numtext::NumberSettings = *typedIn;
            swapped_ = true;
        }
    }
    ~TypedIn() { PutBack(); }
    TypedIn(const TypedIn&) = delete;
    TypedIn& operator=(const TypedIn&) = delete;
    void PutBack() {
        if (swapped_) numtext::NumberSettings = inForce_;
        swapped_ = false;
    }

private:
    numtext::NumberSettingsRecord inForce_;
    bool swapped_ = false;
};

class CurvesSink final : public table::TableSink {
public:
    CurvesSink(Calculation& result, TypedIn& typedIn, std::size_t rowBudget)
        : result_(result), typedIn_(typedIn), rowBudget_(rowBudget) {}
    // All six texts are read: the header and the rows take the separators in force.
    void Read(const table::SlopeValues& values) override {
        typedIn_.PutBack();
        result_.read = values;
    }
    void Expect(long rows) override {
        if (static_cast<unsigned long>(rows) > rowBudget_) throw RowBudgetExceeded();
        result_.curves.Reserve(static_cast<std::size_t>(rows));
    }
    void Header() override {}
    void Row(const table::SlopeRow& row) override { result_.curves.Add(row); }

private:
    Calculation& result_;
    TypedIn& typedIn_;
    std::size_t rowBudget_;
};

}  // namespace

void Calculate(const table::SlopeInputs& texts, RowsStore& rows, Calculation& result, const ClickTerms& terms) {
    // The curves' buffers stay: a caller that hands in last time's spare
    // table does not allocate them again.
    result.curves.Clear();
    result.read.reset();
    TypedIn typedIn(terms.typedIn);
    CurvesSink curves(result, typedIn, terms.rowBudget);
    StoreSink sink(rows, &curves);
    table::FillSlopeTable(texts, sink);
}

}  // namespace window
