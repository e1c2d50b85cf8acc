#include "media/GraphContract.h"

namespace media {

namespace {
IMediaRuntime* g_override = nullptr;

// Placeholder until the GStreamer graph lands: creates nothing.
class NoRuntime : public IMediaRuntime {
public:
    HRESULT CreateGraph(std::shared_ptr<IGraphBuilder>& graph) override
    {
        graph.reset();
        return REGDB_E_CLASSNOTREG;
    }
    HRESULT CreateFilter(const ClassId&, std::shared_ptr<IBaseFilter>& filter) override
    {
        filter.reset();
        return REGDB_E_CLASSNOTREG;
    }
};
}  // namespace

IMediaRuntime& MediaRuntime()
{
    if (g_override)
        return *g_override;
    static NoRuntime none;
    return none;
}

void setMediaRuntime(IMediaRuntime* runtime) { g_override = runtime; }

}  // namespace media
