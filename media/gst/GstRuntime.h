#pragma once
// The GStreamer runtime: makes graphs and the renderer, encoder and multiplexer filters.
#include "media/GraphContract.h"

#include <memory>

class DebugLog;

namespace media::gst {

// The transfer's job factory owns one (tests and benchmarks make their own); GStreamer
// itself is initialised once per process when the first is made. Its graphs write their
// lines to 'log', as a missing element does.
class GstRuntime : public IMediaRuntime {
public:
    explicit GstRuntime(DebugLog& log);
    HRESULT CreateGraph(std::shared_ptr<IGraphBuilder>& graph) override;
    // REGDB_E_CLASSNOTREG for an unknown class or when its GStreamer elements are
    // missing (the log names the plugin).
    HRESULT CreateFilter(const ClassId& id, std::shared_ptr<IBaseFilter>& filter) override;

private:
    DebugLog& m_log;
    // Transcodes under way in the graphs made here: a graph leaves out its decode/encode
    // queue while others keep the cores busy.
    std::shared_ptr<int> m_transcodesRunning = std::make_shared<int>(0);
};

}  // namespace media::gst
