#pragma once
// A scripted in-memory media graph for tests: filters with named pins, every call
// recorded in order, results set by the test. A test hands its ScriptedRuntime to the
// jobs, the job factory or the check it tests.
#include "media/GraphContract.h"

#include <QStringList>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

namespace scripted {

using media::HRESULT;
using media::PIN_DIRECTION;

class Graph;
class Filter;

class Pin : public media::IPin {
public:
    Pin(Filter* owner, QString name, PIN_DIRECTION direction);
    HRESULT QueryDirection(PIN_DIRECTION& direction) override;
    HRESULT ConnectedTo(std::shared_ptr<media::IPin>& other) override;
    HRESULT Disconnect() override;

    QString label() const;  // "filter name.pin name"
    bool connected() const { return !peer.expired(); }

    Filter* owner;
    QString name;
    PIN_DIRECTION direction;
    std::weak_ptr<Pin> peer;
};

struct PinSpec {
    QString name;
    PIN_DIRECTION direction;
};

class Filter : public virtual media::IBaseFilter {
public:
    explicit Filter(QString name, std::vector<PinSpec> pins = {});
    HRESULT EnumPins(std::shared_ptr<media::IEnumPins>& pins) override;
    HRESULT QueryFilterInfo(media::FILTER_INFO& info) override;

    std::shared_ptr<Pin> pin(const QString& name) const;

    QString name;
    std::vector<std::shared_ptr<Pin>> pins;
    HRESULT infoResult = media::S_OK;  // a failure is returned by QueryFilterInfo
    bool infoThrows = false;           // QueryFilterInfo throws std::runtime_error("info refused")
    std::weak_ptr<Graph> graph;
};

// The Vorbis encoder: pins "in" and "out", and the settings interface.
class EncoderFilter : public Filter, public media::IEncodeSettings {
public:
    EncoderFilter();
    HRESULT SetQuality(std::int32_t quality) override;
    HRESULT SetSourceRecord(const QString& record) override;
    std::vector<std::int32_t> qualities;
    QStringList records;
};

// The Ogg multiplexer: pin "in", and the file sink interface.
class MuxFilter : public Filter, public media::IFileSinkFilter {
public:
    MuxFilter();
    HRESULT SetFileName(const QString& path) override;
    QString fileName;
};

class Graph : public media::IGraphBuilder,
              public media::IMediaControl,
              public media::IMediaEventEx,
              public media::IMediaPosition,
              public std::enable_shared_from_this<Graph> {
public:
    HRESULT AddFilter(const std::shared_ptr<media::IBaseFilter>& filter, const QString& name) override;
    HRESULT RemoveFilter(const std::shared_ptr<media::IBaseFilter>& filter) override;
    HRESULT EnumFilters(std::shared_ptr<media::IEnumFilters>& filters) override;
    HRESULT ConnectDirect(const std::shared_ptr<media::IPin>& out, const std::shared_ptr<media::IPin>& in) override;
    void RenderFileAsync(const QString& path, Rendered rendered) override;
    HRESULT Run() override;
    HRESULT Stop() override;
    bool PlaysSilently() const override { return silent; }
    HRESULT WaitForCompletion(long& eventCode) override;
    HRESULT AbortResult() override { return abortResult; }
    // The notice comes after Run and after each wait while the script has a step to give.
    HRESULT SetNotify(std::function<void()> notice) override;
    // The scripted times below; negative ones are not known.
    HRESULT get_Duration(double& seconds) override;
    HRESULT get_CurrentPosition(double& seconds) override;

    // Puts filters in as they are, downstream first, without recording a call.
    void place(std::vector<std::shared_ptr<Filter>> chain);
    // Connects two pins directly, without recording a call.
    static void link(const std::shared_ptr<Pin>& out, const std::shared_ptr<Pin>& in);
    std::shared_ptr<Filter> find(const QString& name) const;
    QStringList filterNames() const;
    // What a render of 'path' does to the filters once its check is over.
    HRESULT render(const QString& path);

    // Every call, in order: "AddFilter name", "RemoveFilter name", "RenderFile path",
    // "ConnectDirect a.out -> b.in", "Run", "Stop", "Wait".
    QStringList calls;
    // Enumeration order, downstream first.
    std::vector<std::shared_ptr<Filter>> filters;

    // Script.
    HRESULT addFilterResult = media::S_OK;
    HRESULT renderResult = media::S_OK;
    bool renderThrows = false;
    bool silent = false;  // a playback reaches no audio device
    QString decoderName = QStringLiteral("MPEG Audio Decoder");
    HRESULT runResult = media::S_OK;
    std::map<QString, HRESULT> connectResults;  // by "a.out -> b.in"
    struct WaitStep {
        qint64 appendBytes;  // written to the multiplexer's file before the wait returns
        long code;
    };
    std::deque<WaitStep> waits;
    long codeAfterScript = 0;  // once waits is empty
    int waitSleepMs = 0;
    HRESULT abortResult = media::E_FAIL;    // what AbortResult says
    HRESULT stopAfterRunResult = media::S_OK;  // what Stop returns once Run was called
    std::function<void()> onWait;
    std::function<void()> notice;
    void postNotice();
    bool ended = false;        // a wait has given the stream's end
    bool userAborted = false;  // Stop came while the stream still ran: later waits say so
    // Called at the start of RenderFileAsync with the path: a test scripts each file there.
    // The verdict follows renderDelayMs later, from the event loop (a Stop meanwhile makes
    // it E_ABORT); checksRunning counts the checks under way.
    std::function<void(Graph&, const QString& path)> onRender;
    int renderDelayMs = 0;
    int checksRunning = 0;
    bool renderStopped = false;
    double durationSeconds = -1;  // what get_Duration answers
    double positionSeconds = -1;  // what get_CurrentPosition answers

private:
    static void giveVerdict(const std::weak_ptr<std::function<void()>>& check);
    std::vector<std::shared_ptr<std::function<void()>>> m_checks;  // verdicts not yet given
};

class ScriptedRuntime : public media::IMediaRuntime {
public:
    ScriptedRuntime();  // renderer, Vorbis encoder and Ogg multiplexer registered
    ~ScriptedRuntime() override;
    HRESULT CreateGraph(std::shared_ptr<media::IGraphBuilder>& graph) override;
    HRESULT CreateFilter(const media::ClassId& id, std::shared_ptr<media::IBaseFilter>& filter) override;

    void unregister(const media::ClassId& id);
    void setFactory(const media::ClassId& id, std::function<std::shared_ptr<Filter>()> factory);

    std::shared_ptr<Graph> graph = std::make_shared<Graph>();
    // When set, each CreateGraph makes a new graph with it (several runs at once).
    std::function<std::shared_ptr<Graph>()> newGraph;
    HRESULT graphResult = media::S_OK;
    std::vector<std::weak_ptr<Filter>> created;  // every filter made, to check releases

private:
    std::map<std::string, std::function<std::shared_ptr<Filter>()>> m_factories;
};

}  // namespace scripted
