/*
 * Looks up, adds, wires and strips the filters of a graph through its abstract interfaces, keeping
 * nothing between calls. The graph lists its sink end first, so the functions that deal with the
 * last filter take the first one enumerated. Wiring and stripping both go through GetFirstPin to
 * get from a filter to its pin. Most lookups report failure only as a null out-argument, while
 * ConnectFilters passes on the graph's own result.
 */
#include "media/DSUtils.h"

#include "core/DebugLog.h"

#include <exception>

namespace media {

namespace {

// achName is a fixed 128-unit buffer that may be NUL-terminated early; trim it to the text.
QString nameOf(const FILTER_INFO& info)
{
    QString name = info.achName.left(128);
    // A NUL at index 5 leaves five units; without one, up to 128 stay.
    const qsizetype nul = name.indexOf(QChar(0));
    if (nul >= 0)
        name.truncate(nul);
    return name;
}

}  // namespace

QString GetFilterName(const std::shared_ptr<IBaseFilter>& filter)
{
    if (!filter)
        return QStringLiteral("No filter");
    try {
        FILTER_INFO info;
        const HRESULT hr = filter->QueryFilterInfo(info);
        if (Failed(hr))
            return QStringLiteral("Error 0x") + HResultHex(hr);
        return nameOf(info);
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("Unknown exception");
    }
}

void ClearGraph(IFilterGraph& graph)
{
    std::shared_ptr<IEnumFilters> filters;
    if (Failed(graph.EnumFilters(filters)) || !filters)
        return;
    std::shared_ptr<IBaseFilter> filter;
    while (filters->Next(filter) == S_OK && filter) {
        graph.RemoveFilter(filter);
        filter.reset();
        // The removal has changed the list being walked, so start over: each round takes whichever
        // filter is first now.
        filters->Reset();
    }
}

// Peels one filter off the sink end per call. With source, decoder and sink wired in a row, the
// first call removes the sink and hands out the decoder's output pin, ready for another sink.
void RemoveLastFilter(DebugLog& log, IFilterGraph& graph, std::shared_ptr<IPin>& pin)
{
    pin.reset();
    std::shared_ptr<IEnumFilters> filters;
    if (Failed(graph.EnumFilters(filters)) || !filters)
        return;
    std::shared_ptr<IBaseFilter> filter;
    if (filters->Next(filter) != S_OK || !filter)
        return;
    {
        // The block drops info before the removal, and with it the graph reference that pGraph may
        // hold.
        FILTER_INFO info;
        filter->QueryFilterInfo(info);
        log.write(QStringLiteral("Remove Filter: ") + nameOf(info));
    }
    std::shared_ptr<IPin> inputPin;
    GetFirstPin(filter, PINDIR_INPUT, inputPin);
    if (!inputPin) {
        log.write(QStringLiteral("aPin is NIL"));
    } else {
        std::shared_ptr<IPin> upstream;
        // The peer must be fetched while the link still stands. The result is not looked at: a
        // null upstream covers failure too.
        inputPin->ConnectedTo(upstream);
        if (!upstream) {
            log.write(QStringLiteral("bPin is NIL"));
        } else {
            upstream->Disconnect();
            pin = std::move(upstream);
        }
    }
    graph.RemoveFilter(filter);
}

void GetLastFilter(IFilterGraph& graph, std::shared_ptr<IBaseFilter>& filter)
{
    filter.reset();
    std::shared_ptr<IEnumFilters> filters;
    if (Failed(graph.EnumFilters(filters)) || !filters)
        return;
    std::shared_ptr<IBaseFilter> first;
    if (filters->Next(first) == S_OK)
        filter = std::move(first);
}

void AddFilterByClsid(IMediaRuntime& runtime, IFilterGraph& graph, const ClassId& id, const QString& name,
                      std::shared_ptr<IBaseFilter>& filter)
{
    filter.reset();
    std::shared_ptr<IBaseFilter> created;
    if (Failed(runtime.CreateFilter(id, created)) || !created)
        return;
    if (Failed(graph.AddFilter(created, name)))
        return;
    // Handed out only once the graph has taken it; on the early returns the local pointer releases
    // the new filter.
    filter = std::move(created);
}

void GetFirstPin(const std::shared_ptr<IBaseFilter>& filter, PIN_DIRECTION direction,
                 std::shared_ptr<IPin>& pin)
{
    pin.reset();
    if (!filter)
        return;
    std::shared_ptr<IEnumPins> pins;
    if (Failed(filter->EnumPins(pins)) || !pins)
        return;
    std::shared_ptr<IPin> candidate;
    while (pins->Next(candidate) == S_OK && candidate) {
        PIN_DIRECTION found = PINDIR_INPUT;
        // The direction counts only with S_OK, so the starting value PINDIR_INPUT cannot pass for
        // an answer when the query fails.
        if (candidate->QueryDirection(found) == S_OK && found == direction) {
            pin = std::move(candidate);
            return;
        }
        candidate.reset();
    }
}

HRESULT ConnectFilters(IFilterGraph& graph, const std::shared_ptr<IBaseFilter>& upstream,
                       const std::shared_ptr<IBaseFilter>& downstream)
{
    std::shared_ptr<IPin> out;
    std::shared_ptr<IPin> in;
    GetFirstPin(upstream, PINDIR_OUTPUT, out);
    GetFirstPin(downstream, PINDIR_INPUT, in);
    return graph.ConnectDirect(out, in);
}

}  // namespace media
