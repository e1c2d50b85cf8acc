/*
 * Runs the DirectShow graph helpers against a scripted graph that records calls such as
 * RemoveFilter and ConnectDirect, so a test can check both a helper's result and the calls behind
 * it. Filters are made from a list of pins, placed in the graph or linked by hand, and then handed
 * to one helper at a time. The order of placing matters, because the filter placed first is the
 * one the helpers take for the last in the graph. Results come back in shared pointers, and weak
 * pointers or use counts show that what a helper removed, refused or overwrote is let go.
 */
#include "media/DSUtils.h"
#include "support/LogCapture.h"
#include "support/ScriptedGraph.h"

#include <gtest/gtest.h>

using namespace media;
using scripted::Filter;
using scripted::PinSpec;

namespace {

// The names count: pin("in") and pin("out") look the pins up by them, and they appear in the
// recorded ConnectDirect lines.
const PinSpec In{QStringLiteral("in"), PINDIR_INPUT};
const PinSpec Out{QStringLiteral("out"), PINDIR_OUTPUT};

class DSUtilsTest : public testing::Test {
protected:
    // Stands before log, which is built on it: members are destroyed in reverse order, so the
    // capture ends while its log still exists.
    DebugLog debugLog;
    scripted::ScriptedRuntime runtime;
    // A second owner of the runtime's own graph, so calls made through either one end up in the
    // same record.
    std::shared_ptr<scripted::Graph> graph = runtime.graph;
    LogCapture log{debugLog};
};

TEST_F(DSUtilsTest, FilterNameForEveryKindOfAnswer)
{
    EXPECT_EQ(GetFilterName(nullptr), "No filter");

    auto refusing = std::make_shared<Filter>(QStringLiteral("x"));
    // A failed query turns into a text made from the HRESULT in hexadecimal; E_FAIL is 0x80004005.
    refusing->infoResult = E_FAIL;
    EXPECT_EQ(GetFilterName(refusing), "Error 0x80004005");

    auto throwing = std::make_shared<Filter>(QStringLiteral("x"));
    // An exception from the filter does not leave GetFilterName; a text comes back in place of the
    // name.
    throwing->infoThrows = true;
    EXPECT_EQ(GetFilterName(throwing), "info refused");

    // The name ends at the first NUL: of these eight characters the three before it come back.
    auto nul = std::make_shared<Filter>(QStringLiteral("Abc") + QChar(0) + QStringLiteral("junk"));
    EXPECT_EQ(GetFilterName(nul), "Abc");

    // With no NUL to end it, the name is cut at the length limit: 200 characters go in, 128 come
    // out.
    auto longName = std::make_shared<Filter>(QString(200, QLatin1Char('n')));
    EXPECT_EQ(GetFilterName(longName).size(), 128);

    // The graph reference inside the filter information is given back.
    auto inGraph = std::make_shared<Filter>(QStringLiteral("Grüße"));
    graph->place({inGraph});
    // Counted after place(), so that only a reference left behind by GetFilterName itself could
    // change the number.
    const long before = graph.use_count();
    EXPECT_EQ(GetFilterName(inGraph), QStringLiteral("Grüße"));
    EXPECT_EQ(graph.use_count(), before);
    EXPECT_TRUE(log.lines().isEmpty());
}

TEST_F(DSUtilsTest, EmptyGraphLeavesOutArgumentsNullAndLogsNothing)
{
    // Both out-arguments start with an object in them, so null afterwards means that the helpers
    // cleared them rather than left them alone.
    auto oldPin = std::make_shared<scripted::Pin>(nullptr, QStringLiteral("old"), PINDIR_OUTPUT);
    auto oldFilter = std::make_shared<Filter>(QStringLiteral("old"));
    std::weak_ptr<scripted::Pin> oldPinRef = oldPin;
    std::weak_ptr<Filter> oldFilterRef = oldFilter;
    // Moving leaves pin and filter as the sole owners, which lets the weak pointers tell when the
    // objects are released.
    std::shared_ptr<IPin> pin = std::move(oldPin);
    std::shared_ptr<IBaseFilter> filter = std::move(oldFilter);

    ClearGraph(*graph);
    RemoveLastFilter(debugLog, *graph, pin);
    GetLastFilter(*graph, filter);

    EXPECT_FALSE(pin);
    EXPECT_FALSE(filter);
    EXPECT_TRUE(oldPinRef.expired());  // what the out-arguments held was released
    EXPECT_TRUE(oldFilterRef.expired());
    EXPECT_TRUE(graph->calls.isEmpty());
    EXPECT_TRUE(log.lines().isEmpty());
}

// The out-argument receives the upstream output pin that fed the removed filter, the place where a
// replacement can be connected. The log tells the two null results apart: aPin when the last
// filter has no input pin, bPin when it has one with nothing connected to it.
TEST_F(DSUtilsTest, RemoveLastFilterLogsAndRemovesInEveryCase)
{
    struct Case {
        const char* what;
        std::vector<PinSpec> pins;
        bool connected;
        QStringList lines;
    };
    const Case cases[] = {
        {"no input pin", {Out}, false, {"Remove Filter: last", "aPin is NIL"}},
        {"unconnected input", {Out, In}, false, {"Remove Filter: last", "bPin is NIL"}},
        {"connected input", {In}, true, {"Remove Filter: last"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto g = std::make_shared<scripted::Graph>();
        auto last = std::make_shared<Filter>(QStringLiteral("last"), c.pins);
        auto upstream = std::make_shared<Filter>(QStringLiteral("up"), std::vector<PinSpec>{Out});
        g->place({last, upstream});
        if (c.connected)
            scripted::Graph::link(upstream->pin("out"), last->pin("in"));
        LogCapture lines(debugLog);
        std::shared_ptr<IPin> pin;

        RemoveLastFilter(debugLog, *g, pin);

        EXPECT_EQ(lines.lines(), c.lines);
        EXPECT_EQ(g->filterNames(), QStringList{"up"});
        if (c.connected) {
            EXPECT_EQ(pin, std::static_pointer_cast<IPin>(upstream->pin("out")));
            // Removal also breaks the connection, so the pin handed back is free for the next
            // filter.
            EXPECT_FALSE(upstream->pin("out")->connected());
        } else {
            EXPECT_FALSE(pin);
        }
    }
}

TEST_F(DSUtilsTest, ClearGraphRemovesEveryFilterAndReleasesThem)
{
    std::weak_ptr<Filter> a, b, c;
    {
        auto fa = std::make_shared<Filter>(QStringLiteral("a"), std::vector<PinSpec>{In});
        auto fb = std::make_shared<Filter>(QStringLiteral("b"), std::vector<PinSpec>{In, Out});
        auto fc = std::make_shared<Filter>(QStringLiteral("c"), std::vector<PinSpec>{Out});
        scripted::Graph::link(fc->pin("out"), fb->pin("in"));
        scripted::Graph::link(fb->pin("out"), fa->pin("in"));
        graph->place({fa, fb, fc});
        // Once this block ends the graph holds the filters, so an expired weak pointer proves that
        // removal released them and that the links between them keep none alive.
        a = fa, b = fb, c = fc;
    }
    ClearGraph(*graph);
    EXPECT_TRUE(graph->filters.empty());
    // Three calls for three filters: a walk that lost its place after a removal would skip one.
    EXPECT_EQ(graph->calls, (QStringList{"RemoveFilter a", "RemoveFilter b", "RemoveFilter c"}));
    EXPECT_TRUE(a.expired() && b.expired() && c.expired());
}

// Last means the end of the stream: the renderer is placed before the source and is the one
// returned.
TEST_F(DSUtilsTest, GetLastFilterIsTheFirstEnumerated)
{
    auto first = std::make_shared<Filter>(QStringLiteral("renderer"));
    graph->place({first, std::make_shared<Filter>(QStringLiteral("source"))});
    std::shared_ptr<IBaseFilter> filter;
    GetLastFilter(*graph, filter);
    EXPECT_EQ(filter, std::static_pointer_cast<IBaseFilter>(first));
}

TEST_F(DSUtilsTest, FirstPinOfADirection)
{
    auto f = std::make_shared<Filter>(QStringLiteral("f"), std::vector<PinSpec>{
        {QStringLiteral("in1"), PINDIR_INPUT}, {QStringLiteral("out1"), PINDIR_OUTPUT}, {QStringLiteral("out2"), PINDIR_OUTPUT}});
    auto other = std::make_shared<Filter>(QStringLiteral("o"), std::vector<PinSpec>{In});
    scripted::Graph::link(f->pin("out1"), other->pin("in"));  // connected pins still count
    std::shared_ptr<IPin> pin;

    GetFirstPin(f, PINDIR_OUTPUT, pin);
    EXPECT_EQ(pin, std::static_pointer_cast<IPin>(f->pin("out1")));
    // pin still holds out1 from the call before, so null here shows that a filter without a
    // matching pin clears it.
    GetFirstPin(other, PINDIR_OUTPUT, pin);
    EXPECT_FALSE(pin);
    // Fills pin again, so that the call with no filter has something to clear.
    GetFirstPin(f, PINDIR_INPUT, pin);
    GetFirstPin(nullptr, PINDIR_INPUT, pin);
    EXPECT_FALSE(pin);
}

TEST_F(DSUtilsTest, AddFilterByClsid)
{
    std::shared_ptr<IBaseFilter> filter;

    AddFilterByClsid(runtime, *graph, ClassId{"{00000000-0000-0000-0000-000000000000}"}, QStringLiteral("x"), filter);
    EXPECT_FALSE(filter);
    EXPECT_TRUE(graph->calls.isEmpty());

    // The object is created but the graph refuses it: the caller must get null, not a filter that
    // belongs to no graph.
    graph->addFilterResult = E_FAIL;
    AddFilterByClsid(runtime, *graph, CLSID_OggMux, QStringLiteral("Ogg Mux Filter"), filter);
    EXPECT_FALSE(filter);
    ASSERT_EQ(runtime.created.size(), 1u);
    EXPECT_TRUE(runtime.created[0].expired());  // the refused object was released
    EXPECT_TRUE(graph->filters.empty());

    graph->addFilterResult = S_OK;
    AddFilterByClsid(runtime, *graph, CLSID_OggMux, QStringLiteral("Ogg Mux Filter"), filter);
    ASSERT_TRUE(filter);
    EXPECT_EQ(GetFilterName(filter), "Ogg Mux Filter");
    EXPECT_EQ(graph->filterNames(), QStringList{"Ogg Mux Filter"});
    EXPECT_TRUE(log.lines().isEmpty());
}

TEST_F(DSUtilsTest, ConnectFiltersJoinsFirstPinsOrReturnsTheRefusal)
{
    // The two list their pins in opposite order, so joining them shows that pins are chosen by
    // direction, not by position.
    auto up = std::make_shared<Filter>(QStringLiteral("up"), std::vector<PinSpec>{In, Out});
    auto down = std::make_shared<Filter>(QStringLiteral("down"), std::vector<PinSpec>{Out, In});
    auto sourceOnly = std::make_shared<Filter>(QStringLiteral("src"), std::vector<PinSpec>{Out});
    graph->place({down, up, sourceOnly});

    EXPECT_EQ(ConnectFilters(*graph, up, down), S_OK);
    EXPECT_EQ(up->pin("out")->peer.lock(), down->pin("in"));

    // The connection is still tried, with null for the absent pin, and the graph's failure is what
    // comes back.
    EXPECT_TRUE(Failed(ConnectFilters(*graph, down, sourceOnly)));  // no input pin
    EXPECT_EQ(graph->calls.last(), "ConnectDirect down.out -> null");

    // The key has the form of the recorded calls, filter.pin -> filter.pin, and sets the result
    // for that one pair.
    graph->connectResults["src.out -> up.in"] = VFW_E_CANNOT_CONNECT;
    EXPECT_EQ(ConnectFilters(*graph, sourceOnly, up), VFW_E_CANNOT_CONNECT);
}

}  // namespace
