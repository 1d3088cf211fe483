// Reading the n items of a list costs one cursor step each: the time per item should stay
// flat as n grows. Prints the per-item ratio of the largest to the smallest list.
#include <benchmark/benchmark.h>

#include <cstdio>

#include <list>
#include <map>
#include <string>

#include "stdlib/Reflection.h"
#include "stdlib/Xml/Stream.h"

using namespace Harbor::StdLib;

namespace
{
struct Entry
{
    unsigned id = 0;
    std::wstring text;
    struct DefaultLayout : Layout<Entry>
    {
        DefaultLayout()
        {
            AddField(L"id", Attribute, &Entry::id);
            AddFieldEx(L"Text", Element, &Entry::text, L"");
        }
    };
};

struct Table
{
    std::list<Entry> entries;
    struct DefaultLayout : Layout<Table>
    {
        // Items directly in the root: each pass ends past the last item, which restarts the cursor.
        DefaultLayout() { AddList(L"", &Table::entries, L"Entry"); }
    };
};

const SerializationOptions kHere(L"", Kind::Element);

Xml::Stream* MakeDocument(int items)
{
    Table table;
    for (int i = 0; i < items; ++i)
        table.entries.push_back({unsigned(i), L"entry " + std::to_wstring(i)});
    auto* root = new Xml::Stream(L"Root");
    MetaClass_Struct<Table>::Instance().Write(root, kHere, &table);
    return root;
}

std::map<long, double> g_nanosPerItem;

void ReadList(benchmark::State& state)
{
    const int items = static_cast<int>(state.range(0));
    Xml::Stream* document = MakeDocument(items);
    for (auto _ : state)
    {
        Table table;
        MetaClass_Struct<Table>::Instance().Read(document, kHere, &table);
        if (table.entries.size() != size_t(items))
            state.SkipWithError("list not read whole");
        benchmark::DoNotOptimize(table.entries.size());
    }
    document->Release();
    state.SetItemsProcessed(state.iterations() * items);
}
BENCHMARK(ReadList)->Arg(100)->Arg(1000)->Arg(10000);

class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.iterations > 0)
            {
                const std::string name = run.benchmark_name();
                const long items = std::stol(name.substr(name.rfind('/') + 1));
                g_nanosPerItem[items] = run.GetAdjustedRealTime() / double(items);
            }
        ConsoleReporter::ReportRuns(runs);
    }
};
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (g_nanosPerItem.size() >= 2)
        std::printf("per-item time, largest list / smallest list: %.2f (flat is 1.0)\n",
                    g_nanosPerItem.rbegin()->second / g_nanosPerItem.begin()->second);
    benchmark::Shutdown();
    return 0;
}
