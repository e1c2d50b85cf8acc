/*
 * Hands out the GStreamer versions of graphs and filters. The constructor initialises GStreamer
 * before either can be made, graphs share one transcode counter, and a filter is made only after
 * its elements are found to be available.
 */
#include "media/gst/GstRuntime.h"

#include "media/gst/GstElements.h"
#include "media/gst/GstGraph.h"

namespace media::gst {

GstRuntime::GstRuntime(DebugLog& log) : m_log(log) { EnsureGstInit(); }

HRESULT GstRuntime::CreateGraph(std::shared_ptr<IGraphBuilder>& graph)
{
    graph = std::make_shared<GstGraph>(m_log, m_transcodesRunning);
    return S_OK;
}

HRESULT GstRuntime::CreateFilter(const ClassId& id, std::shared_ptr<IBaseFilter>& filter)
{
    // Cleared first, so a refused request leaves null here and not a filter from an earlier call.
    filter.reset();
    std::shared_ptr<ModelFilter> made;
    if (id == CLSID_DSoundRender) {
        if (AudioRendererAvailable(m_log))
            made = ModelFilter::Make(FilterKind::Renderer);
    } else if (id == CLSID_VorbisEncoder) {
        if (FactoriesAvailable(m_log, {"capsfilter", "queue", "audiorate", "vorbisenc"}))
            made = ModelFilter::Make(FilterKind::Encoder);
    } else if (id == CLSID_OggMux) {
        if (FactoriesAvailable(m_log, {"oggmux", "fdsink"}))
            made = ModelFilter::Make(FilterKind::Mux);
    }
    if (!made)
        return REGDB_E_CLASSNOTREG;
    filter = made;
    return S_OK;
}

}  // namespace media::gst
