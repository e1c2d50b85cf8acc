/*
 * Implements the filters, pins and enumerators that GstGraph reads to decide what pipeline to
 * build; no GStreamer call is made here. Make gives a filter its pins, the graph sets both sides
 * of a connection, and downstream follows it from output to input. Pins refer to their peer and
 * owner weakly, so a connection keeps no filter alive.
 */
#include "media/gst/GstFilters.h"

#include "media/gst/GstGraph.h"

namespace media::gst {

HRESULT ModelPin::QueryDirection(PIN_DIRECTION& direction)
{
    direction = m_direction;
    return S_OK;
}

HRESULT ModelPin::ConnectedTo(std::shared_ptr<IPin>& other)
{
    other = m_peer.lock();
    return other ? S_OK : VFW_E_NOT_CONNECTED;
}

// Clears this side only: the peer still points here until it is disconnected too, which is why
// downstream checks both sides.
HRESULT ModelPin::Disconnect()
{
    if (m_peer.expired()) {
        // An expired peer already reads as null; the reset lets go of its leftover control block.
        m_peer.reset();
        return S_FALSE;
    }
    m_peer.reset();
    return S_OK;
}

// Pins are added after construction because each needs a shared pointer to its owner, which does
// not exist yet inside the constructor.
std::shared_ptr<ModelFilter> ModelFilter::Make(FilterKind kind)
{
    std::shared_ptr<ModelFilter> filter;
    // These three kinds have settings in classes of their own. The graph casts by kind without a
    // check, so kind and class must stay paired here.
    switch (kind) {
    case FilterKind::Source:
        filter = std::make_shared<SourceFilter>();
        break;
    case FilterKind::Encoder:
        filter = std::make_shared<EncoderFilter>();
        break;
    case FilterKind::Mux:
        filter = std::make_shared<MuxFilter>();
        break;
    default:
        filter = std::make_shared<ModelFilter>(kind);
    }
    auto& pins = filter->m_pins;
    // What the pins carry fixes the possible chains: source, decoder, then either renderer or
    // encoder and mux.
    switch (kind) {
    case FilterKind::Source:
        pins.push_back(std::make_shared<ModelPin>(filter, PINDIR_OUTPUT, Carries::Encoded));
        break;
    case FilterKind::Decoder:
        pins.push_back(std::make_shared<ModelPin>(filter, PINDIR_INPUT, Carries::Encoded));
        pins.push_back(std::make_shared<ModelPin>(filter, PINDIR_OUTPUT, Carries::RawAudio));
        break;
    case FilterKind::Renderer:
        pins.push_back(std::make_shared<ModelPin>(filter, PINDIR_INPUT, Carries::RawAudio));
        break;
    case FilterKind::Encoder:
        pins.push_back(std::make_shared<ModelPin>(filter, PINDIR_INPUT, Carries::RawAudio));
        pins.push_back(std::make_shared<ModelPin>(filter, PINDIR_OUTPUT, Carries::Vorbis));
        break;
    case FilterKind::Mux:
        pins.push_back(std::make_shared<ModelPin>(filter, PINDIR_INPUT, Carries::Vorbis));
        break;
    }
    return filter;
}

HRESULT ModelFilter::EnumPins(std::shared_ptr<IEnumPins>& pins)
{
    pins = std::make_shared<PinEnumerator>(m_pins);
    return S_OK;
}

HRESULT ModelFilter::QueryFilterInfo(FILTER_INFO& info)
{
    info.achName = m_name;
    // Null while the filter is in no graph; otherwise the caller's info keeps the graph alive.
    info.pGraph = m_graph.lock();
    return S_OK;
}

// Make gives at most one pin per direction, so the first match is the only one. A source has no
// input and a mux no output, and both answer null.
std::shared_ptr<ModelPin> ModelFilter::pin(PIN_DIRECTION direction) const
{
    for (const auto& p : m_pins)
        if (p->direction() == direction)
            return p;
    return nullptr;
}

std::shared_ptr<ModelFilter> ModelFilter::downstream() const
{
    const auto out = pin(PINDIR_OUTPUT);
    const auto peer = out ? out->peer() : nullptr;
    // A connection counts only when both sides agree (the far side may have been
    // disconnected on its own).
    if (!peer || peer->peer() != out)
        return nullptr;
    return peer->owner();
}

HRESULT EncoderFilter::SetQuality(std::int32_t value)
{
    // Both ends are allowed: -10 gives -0.1 and 45 gives 0.45. A refused value leaves the earlier
    // quality in place.
    if (value < -10 || value > 100)
        return E_FAIL;
    quality = value / 100.0;
    return S_OK;
}

HRESULT EncoderFilter::SetSourceRecord(const QString& record)
{
    sourceRecord = record;
    return S_OK;
}

HRESULT MuxFilter::SetFileName(const QString& path)
{
    if (path.isEmpty())
        return E_POINTER;
    // The name is only stored; the file is opened when the graph runs.
    fileName = path;
    return S_OK;
}

HRESULT PinEnumerator::Next(std::shared_ptr<IPin>& pin)
{
    if (m_next >= m_pins.size()) {
        pin.reset();
        return S_FALSE;
    }
    pin = m_pins[m_next++];
    return S_OK;
}

FilterEnumerator::FilterEnumerator(const std::shared_ptr<GstGraph>& graph) : m_graph(graph)
{
    Reset();
}

HRESULT FilterEnumerator::Next(std::shared_ptr<IBaseFilter>& filter)
{
    if (m_next >= m_filters.size()) {
        filter.reset();
        return S_FALSE;
    }
    filter = m_filters[m_next++];
    return S_OK;
}

// Takes a new snapshot and starts over. Until then, filters removed from the graph are still
// handed out and kept alive by the old list; once the graph is gone, the list is empty.
HRESULT FilterEnumerator::Reset()
{
    const auto graph = m_graph.lock();
    m_filters = graph ? graph->DownstreamFirst() : std::vector<std::shared_ptr<ModelFilter>>{};
    m_next = 0;
    return S_OK;
}

}  // namespace media::gst
