#include "window/calculation.h"

namespace window {

namespace {

class CurvesSink final : public table::TableSink {
public:
    explicit CurvesSink(Calculation& result) : result_(result) {}
    void Read(const table::SlopeValues& values) override { result_.read = values; }
    void Header() override {}
    void Row(const table::SlopeRow& row) override { result_.curves.Add(row); }

private:
    Calculation& result_;
};

}  // namespace

void Calculate(const table::SlopeInputs& texts, RowsStore& rows, Calculation& result) {
    result = Calculation();
    CurvesSink curves(result);
    StoreSink sink(rows, &curves);
    table::FillSlopeTable(texts, sink);
}

}  // namespace window
