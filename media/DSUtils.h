#pragma once
// Helpers that name, find, add, connect and remove the filters and pins of a graph.
// Out-arguments are reset first and filled only on success; everything a helper obtains
// for itself is released before it returns, also when an exception passes through.
#include "media/GraphContract.h"

#include <QString>
#include <memory>

namespace media {

// The filter's name; "No filter" for null, "Error 0x" + code when it refuses its
// information, the exception's text when the query throws.
QString GetFilterName(const std::shared_ptr<IBaseFilter>& filter);

// Removes every filter from the graph.
void ClearGraph(IFilterGraph& graph);

// Removes the graph's last filter (the first one it enumerates) and returns, disconnected,
// the output pin that fed it, or null. Logs "Remove Filter: ", "aPin is NIL", "bPin is NIL".
void RemoveLastFilter(IFilterGraph& graph, std::shared_ptr<IPin>& pin);

// The first filter that the graph enumerates, or null.
void GetLastFilter(IFilterGraph& graph, std::shared_ptr<IBaseFilter>& filter);

// Creates a filter of the class and adds it to the graph under name; null on failure.
// Without a runtime, the program's own makes it.
void AddFilterByClsid(IFilterGraph& graph, const ClassId& id, const QString& name,
                      std::shared_ptr<IBaseFilter>& filter);
void AddFilterByClsid(IMediaRuntime& runtime, IFilterGraph& graph, const ClassId& id, const QString& name,
                      std::shared_ptr<IBaseFilter>& filter);

// The filter's first pin of the direction, connected or not; null when there is none.
void GetFirstPin(const std::shared_ptr<IBaseFilter>& filter, PIN_DIRECTION direction,
                 std::shared_ptr<IPin>& pin);

// Connects upstream's first output pin directly to downstream's first input pin; a
// missing pin reaches the graph as null, and its refusal is the result.
HRESULT ConnectFilters(IFilterGraph& graph, const std::shared_ptr<IBaseFilter>& upstream,
                       const std::shared_ptr<IBaseFilter>& downstream);

}  // namespace media
