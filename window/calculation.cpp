#include "window/calculation.h"

namespace window {

namespace {

class CurvesSink final : public table::TableSink {
public:
    explicit CurvesSink(Calculation& result) : result_(result) {}
    void Read(const table::SlopeValues& values) override { result_.read = values; }
    void Expect(long rows) override { result_.curves.Reserve(static_cast<std::size_t>(rows)); }
    void Header() override {}
    void Row(const table::SlopeRow& row) override { result_.curves.Add(row); }

private:
    Calculation& result_;
};

}  // namespace

void Calculate(const table::SlopeInputs& texts, RowsStore& rows, Calculation& result) {
    // The curves' buffers stay: a caller that hands in last time's spare
    // table does not allocate them again.
    result.curves.Clear();
    result.read.reset();
    CurvesSink curves(result);
    StoreSink sink(rows, &curves);
    table::FillSlopeTable(texts, sink);
}

}  // namespace window
