#pragma once
// The GStreamer runtime: makes graphs and the renderer, encoder and multiplexer filters.
#include "media/GraphContract.h"

namespace media::gst {

class GstRuntime : public IMediaRuntime {
public:
    HRESULT CreateGraph(std::shared_ptr<IGraphBuilder>& graph) override;
    // REGDB_E_CLASSNOTREG for an unknown class or when its GStreamer elements are
    // missing (the log names the plugin).
    HRESULT CreateFilter(const ClassId& id, std::shared_ptr<IBaseFilter>& filter) override;
};

}  // namespace media::gst
