#pragma once
// Small stateless graph utilities used by the transcode run: look up filters and pins,
// wire two filters together, strip filters off the graph.
// Each out-argument is cleared on entry and set only when the call worked. Temporaries
// (enumerators, pins, filter infos) are scoped, so nothing leaks if something throws.
#include "media/GraphContract.h"

#include <QString>
#include <memory>

class DebugLog;

namespace media {

// Name for log lines. Never fails: a null filter gives "No filter", a failing
// QueryFilterInfo gives "Error 0x" + HResultHex, and a throwing one the exception message.
QString GetFilterName(const std::shared_ptr<IBaseFilter>& filter);

// Empties the graph.
void ClearGraph(IFilterGraph& graph);

// Drops the downstream-most filter (first in enumeration order). 'pin' receives the
// upstream output that was wired to it, already disconnected so it can be reused; null if
// there was none. Writes "Remove Filter: ", "aPin is NIL", "bPin is NIL" to the log.
void RemoveLastFilter(DebugLog& log, IFilterGraph& graph, std::shared_ptr<IPin>& pin);

// The downstream-most filter (first in enumeration order), or null for an empty graph.
void GetLastFilter(IFilterGraph& graph, std::shared_ptr<IBaseFilter>& filter);

// Instantiates the class and inserts it into the graph as 'name'. 'filter' stays null if
// either step fails.
void AddFilterByClsid(IMediaRuntime& runtime, IFilterGraph& graph, const ClassId& id, const QString& name,
                      std::shared_ptr<IBaseFilter>& filter);

// First pin facing 'direction' in the filter's own order, even if already connected;
// null for a null filter or when no pin faces that way.
void GetFirstPin(const std::shared_ptr<IBaseFilter>& filter, PIN_DIRECTION direction,
                 std::shared_ptr<IPin>& pin);

// Wires upstream's first output to downstream's first input with ConnectDirect. A filter
// without the needed pin is not special-cased: the null pin goes to the graph, which
// refuses it, and that error is returned.
HRESULT ConnectFilters(IFilterGraph& graph, const std::shared_ptr<IBaseFilter>& upstream,
                       const std::shared_ptr<IBaseFilter>& downstream);

}  // namespace media
