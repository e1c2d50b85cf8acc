#pragma once
// The model behind the GStreamer graph: filters with typed pins and their connections.
// The graph builds its pipeline from this model when it runs, so the run's surgery
// (remove the renderer, connect encoder and multiplexer) is plain bookkeeping here.
#include "media/GraphContract.h"

#include <QByteArray>
#include <vector>

namespace media::gst {

class GstGraph;
class ModelFilter;

enum class FilterKind { Source, Decoder, Renderer, Encoder, Mux };
// What a pin carries: only pins of the same kind can be connected.
enum class Carries { Encoded, RawAudio, Vorbis };

class ModelPin : public IPin {
public:
    ModelPin(const std::shared_ptr<ModelFilter>& owner, PIN_DIRECTION direction, Carries carries)
        : m_owner(owner), m_direction(direction), m_carries(carries)
    {
    }
    HRESULT QueryDirection(PIN_DIRECTION& direction) override;
    HRESULT ConnectedTo(std::shared_ptr<IPin>& other) override;
    HRESULT Disconnect() override;

    std::shared_ptr<ModelFilter> owner() const { return m_owner.lock(); }
    std::shared_ptr<ModelPin> peer() const { return m_peer.lock(); }
    PIN_DIRECTION direction() const { return m_direction; }
    Carries carries() const { return m_carries; }
    void setPeer(const std::shared_ptr<ModelPin>& peer) { m_peer = peer; }

private:
    std::weak_ptr<ModelFilter> m_owner;
    std::weak_ptr<ModelPin> m_peer;
    PIN_DIRECTION m_direction;
    Carries m_carries;
};

class ModelFilter : public IBaseFilter, public std::enable_shared_from_this<ModelFilter> {
public:
    explicit ModelFilter(FilterKind kind) : m_kind(kind) {}
    // Makes a filter of that kind with its pins.
    static std::shared_ptr<ModelFilter> Make(FilterKind kind);

    HRESULT EnumPins(std::shared_ptr<IEnumPins>& pins) override;
    HRESULT QueryFilterInfo(FILTER_INFO& info) override;

    FilterKind kind() const { return m_kind; }
    const QString& name() const { return m_name; }
    void setName(const QString& name) { m_name = name.left(127); }
    std::shared_ptr<GstGraph> graph() const { return m_graph.lock(); }
    void setGraph(const std::shared_ptr<GstGraph>& graph) { m_graph = graph; }
    const std::vector<std::shared_ptr<ModelPin>>& pins() const { return m_pins; }
    std::shared_ptr<ModelPin> pin(PIN_DIRECTION direction) const;
    // The filter this one's output feeds, or null.
    std::shared_ptr<ModelFilter> downstream() const;

private:
    FilterKind m_kind;
    QString m_name;
    std::weak_ptr<GstGraph> m_graph;
    std::vector<std::shared_ptr<ModelPin>> m_pins;
};

// The file source: where RenderFile found the audio.
class SourceFilter : public ModelFilter {
public:
    SourceFilter() : ModelFilter(FilterKind::Source) {}
    QByteArray location;
};

class EncoderFilter : public ModelFilter, public IEncodeSettings {
public:
    EncoderFilter() : ModelFilter(FilterKind::Encoder) {}
    // -10..100 becomes vorbisenc quality -0.1..1.0; other values are refused.
    HRESULT SetQuality(std::int32_t quality) override;
    HRESULT SetSourceRecord(const QString& record) override;
    double quality = 0.3;  // vorbisenc's own default
    QString sourceRecord;
};

class MuxFilter : public ModelFilter, public IFileSinkFilter {
public:
    MuxFilter() : ModelFilter(FilterKind::Mux) {}
    HRESULT SetFileName(const QString& path) override;
    QString fileName;
};

// Enumerators over a snapshot of pins or filters.
class PinEnumerator : public IEnumPins {
public:
    explicit PinEnumerator(std::vector<std::shared_ptr<ModelPin>> pins) : m_pins(std::move(pins)) {}
    HRESULT Next(std::shared_ptr<IPin>& pin) override;

private:
    std::vector<std::shared_ptr<ModelPin>> m_pins;
    std::size_t m_next = 0;
};

class FilterEnumerator : public IEnumFilters {
public:
    explicit FilterEnumerator(const std::shared_ptr<GstGraph>& graph);
    HRESULT Next(std::shared_ptr<IBaseFilter>& filter) override;
    HRESULT Reset() override;

private:
    std::weak_ptr<GstGraph> m_graph;
    std::vector<std::shared_ptr<ModelFilter>> m_filters;
    std::size_t m_next = 0;
};

}  // namespace media::gst
