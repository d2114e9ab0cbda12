// The variant codec of the wire protocol on a 100,000 x 4 array of texts and
// numbers (the size of a large provider answer), encoded into a frame and
// decoded back, next to a deep copy of the same array in memory, which
// allocates the same texts. Goal: the codec takes at most 3 times the copy.

#include <benchmark/benchmark.h>

#include <span>
#include <string>

#include "platform/Variant.h"
#include "remote/WireMessages.h"

namespace qvn {
namespace {

Variant RowsOfTextsAndNumbers(int rows)
{
    Variant table = VarArrayCreate(VarBound{0, rows - 1}, VarBound{0, 3});
    for (int i = 0; i < rows; ++i) {
        table(i, 0) = Variant(AnsiString("supplier ") + std::to_string(100000 + i));
        table(i, 1) = Variant(i);
        table(i, 2) = Variant(i * 1.25);
        table(i, 3) = Variant(AnsiString("payable document ") + std::to_string(i));
    }
    return table;
}

Variant DeepCopy(const Variant& value)
{
    if (!value.IsArray()) return value;
    const VarArray& from = value.ArrayRef();
    VarArray to = from.DimCount() == 2
                      ? VarArray(VarBound{from.LowBound(1), from.HighBound(1)}, VarBound{from.LowBound(2), from.HighBound(2)})
                      : VarArray(from.LowBound(1), from.HighBound(1));
    std::vector<Variant>& elements = to.MutableElements();
    const std::vector<Variant>& source = from.Elements();
    for (size_t i = 0; i < source.size(); ++i) elements[i] = DeepCopy(source[i]);
    return Variant(std::move(to));
}

void BM_VariantDeepCopy(benchmark::State& state)
{
    const Variant table = RowsOfTextsAndNumbers(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Variant copy = DeepCopy(table);
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_VariantDeepCopy)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_VariantCodec(benchmark::State& state)
{
    const Variant table = RowsOfTextsAndNumbers(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const std::string frame = EncodeFrame(WireResult{table, {}});
        WireMessage back = DecodeFramePayload(std::as_bytes(std::span(frame)).subspan(kFrameHeaderBytes));
        benchmark::DoNotOptimize(back);
    }
}
BENCHMARK(BM_VariantCodec)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qvn
