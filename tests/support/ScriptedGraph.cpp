/*
 * Plays a media filter graph in memory, so that tests can script its results and read back what
 * was asked of it. The runtime hands out graphs and filters; the graph keeps its filters in a
 * list, joins their pins through weak links and notes many of its calls in 'calls'. Render
 * verdicts and notices arrive through Qt timers, so a test needs a running event loop to get them.
 * WaitForCompletion steps through 'waits' and then reports 'codeAfterScript', which Stop may
 * replace with a user abort.
 */
#include "support/ScriptedGraph.h"

#include <QFile>
#include <QThread>
#include <QTimer>

#include <algorithm>

namespace scripted {

using namespace media;

namespace {

// Works on its own copy of the pin list, and at the end gives S_FALSE with a null pin.
class PinEnum : public IEnumPins {
public:
    explicit PinEnum(std::vector<std::shared_ptr<Pin>> pins) : m_pins(std::move(pins)) {}
    HRESULT Next(std::shared_ptr<IPin>& pin) override
    {
        pin.reset();
        if (m_next >= m_pins.size())
            return S_FALSE;
        pin = m_pins[m_next++];
        return S_OK;
    }

private:
    std::vector<std::shared_ptr<Pin>> m_pins;
    size_t m_next = 0;
};

// Walks the graph's live list, so Reset starts again at the first filter still there.
class FilterEnum : public IEnumFilters {
public:
    explicit FilterEnum(std::shared_ptr<Graph> graph) : m_graph(std::move(graph)) {}
    HRESULT Next(std::shared_ptr<IBaseFilter>& filter) override
    {
        filter.reset();
        // The position is an index into the live list. If a caller takes the first of a, b, c and
        // removes it, the next call gives c and passes over b, so a caller that removes filters
        // while walking has to call Reset.
        if (m_next >= m_graph->filters.size())
            return S_FALSE;
        filter = m_graph->filters[m_next++];
        return S_OK;
    }
    HRESULT Reset() override
    {
        m_next = 0;
        return S_OK;
    }

private:
    std::shared_ptr<Graph> m_graph;
    size_t m_next = 0;
};

// A null pin, or one that is not a scripted Pin, reads as "null", so ConnectDirect can log the
// call before it refuses it.
QString labelOf(const std::shared_ptr<IPin>& pin)
{
    const auto p = std::dynamic_pointer_cast<Pin>(pin);
    return p ? p->label() : QStringLiteral("null");
}

}  // namespace

Pin::Pin(Filter* owner_, QString name_, PIN_DIRECTION direction_)
    : owner(owner_), name(std::move(name_)), direction(direction_)
{
}

HRESULT Pin::QueryDirection(PIN_DIRECTION& d)
{
    d = direction;
    return S_OK;
}

HRESULT Pin::ConnectedTo(std::shared_ptr<IPin>& other)
{
    // The link is weak: a pin whose partner has been destroyed reports itself as not connected.
    other = peer.lock();
    return other ? S_OK : VFW_E_NOT_CONNECTED;
}

// Clears this side only. The other pin keeps its link until it is disconnected too, so a caller
// has to do both ends.
HRESULT Pin::Disconnect()
{
    if (peer.expired())
        return S_FALSE;
    peer.reset();
    return S_OK;
}

QString Pin::label() const { return owner->name + QLatin1Char('.') + name; }

Filter::Filter(QString name_, std::vector<PinSpec> specs)
    : name(std::move(name_))
{
    // Each pin gets a pointer back to this filter, which Pin::label() follows for the first half
    // of its text.
    for (const PinSpec& s : specs)
        pins.push_back(std::make_shared<Pin>(this, s.name, s.direction));
}

HRESULT Filter::EnumPins(std::shared_ptr<IEnumPins>& out)
{
    out = std::make_shared<PinEnum>(pins);
    return S_OK;
}

// The scripted throw comes before the scripted failure, and neither touches 'info'. On success
// pGraph is null for a filter that is in no graph.
HRESULT Filter::QueryFilterInfo(FILTER_INFO& info)
{
    if (infoThrows)
        throw std::runtime_error("info refused");
    if (Failed(infoResult))
        return infoResult;
    info.achName = name;
    info.pGraph = graph.lock();
    return S_OK;
}

std::shared_ptr<Pin> Filter::pin(const QString& n) const
{
    for (const auto& p : pins)
        if (p->name == n)
            return p;
    return nullptr;
}

// The name is left empty here; AddFilter fills it in with the name it is given.
EncoderFilter::EncoderFilter()
    : Filter(QString(), {{QStringLiteral("in"), PINDIR_INPUT}, {QStringLiteral("out"), PINDIR_OUTPUT}})
{
}

// Keeps every value in order, so a test can check how often the quality was set and not just the
// last setting.
HRESULT EncoderFilter::SetQuality(std::int32_t quality)
{
    qualities.push_back(quality);
    return S_OK;
}

HRESULT EncoderFilter::SetSourceRecord(const QString& record)
{
    records.append(record);
    return S_OK;
}

MuxFilter::MuxFilter()
    : Filter(QString(), {{QStringLiteral("in"), PINDIR_INPUT}})
{
}

HRESULT MuxFilter::SetFileName(const QString& path)
{
    fileName = path;
    return S_OK;
}

// The name is set and the call logged before the scripted failure is looked at, so a refused add
// still shows in 'calls' and the filter keeps its new name. An empty name leaves the old one in
// place.
HRESULT Graph::AddFilter(const std::shared_ptr<IBaseFilter>& filter, const QString& name)
{
    const auto f = std::dynamic_pointer_cast<Filter>(filter);
    if (!f)
        return E_POINTER;
    if (!name.isEmpty())
        f->name = name;
    calls << QStringLiteral("AddFilter ") + f->name;
    if (Failed(addFilterResult))
        return addFilterResult;
    // Works only when the graph itself is held by a shared_ptr; otherwise weak_from_this() is
    // empty and the filter would seem to have no graph.
    f->graph = weak_from_this();
    filters.insert(filters.begin(), f);  // the newest comes first, as downstream ends do
    return S_OK;
}

HRESULT Graph::RemoveFilter(const std::shared_ptr<IBaseFilter>& filter)
{
    const auto it = std::find(filters.begin(), filters.end(), std::dynamic_pointer_cast<Filter>(filter));
    if (it == filters.end())
        return VFW_E_NOT_FOUND;
    const std::shared_ptr<Filter> f = *it;
    calls << QStringLiteral("RemoveFilter ") + f->name;
    // Both ends of each connection are cleared, so that the neighbours left in the graph can be
    // connected again.
    for (const auto& p : f->pins) {
        if (const auto other = p->peer.lock())
            other->peer.reset();
        p->peer.reset();
    }
    f->graph.reset();
    filters.erase(it);
    return S_OK;
}

HRESULT Graph::EnumFilters(std::shared_ptr<IEnumFilters>& out)
{
    out = std::make_shared<FilterEnum>(shared_from_this());
    return S_OK;
}

// The attempt is logged first, whatever comes of it. A scripted failure is found by the same text,
// such as "A.Out -> B.In", and goes ahead of the checks on direction and existing links; a
// scripted success does not override those checks.
HRESULT Graph::ConnectDirect(const std::shared_ptr<IPin>& out, const std::shared_ptr<IPin>& in)
{
    const QString key = labelOf(out) + QStringLiteral(" -> ") + labelOf(in);
    calls << QStringLiteral("ConnectDirect ") + key;
    const auto o = std::dynamic_pointer_cast<Pin>(out);
    const auto i = std::dynamic_pointer_cast<Pin>(in);
    if (!o || !i)
        return E_POINTER;
    if (const auto scripted = connectResults.find(key); scripted != connectResults.end() && Failed(scripted->second))
        return scripted->second;
    if (o->direction != PINDIR_OUTPUT || i->direction != PINDIR_INPUT)
        return VFW_E_CANNOT_CONNECT;
    if (o->connected() || i->connected())
        return VFW_E_ALREADY_CONNECTED;
    link(o, i);
    return S_OK;
}

void Graph::RenderFileAsync(const QString& path, Rendered rendered)
{
    calls << QStringLiteral("RenderFile ") + path;
    // The hook and the scripted throw happen inside the call, before a check is counted, so after
    // a throw 'rendered' is never called and checksRunning is unchanged.
    if (onRender)
        onRender(*this, path);
    if (renderThrows)
        throw std::runtime_error("render failed");
    // The verdict comes from the event loop, as the real check's does; a Stop meanwhile
    // ends the check.
    renderStopped = false;
    ++checksRunning;
    std::weak_ptr<Graph> self = weak_from_this();
    auto verdict = std::make_shared<std::function<void()>>();
    // The function knows itself by address only. Capturing its own shared_ptr would make it keep
    // itself alive.
    const void* id = verdict.get();
    *verdict = [self, path, rendered = std::move(rendered), id] {
        const auto graph = self.lock();
        if (!graph)
            return;
        // The count and the list entry are settled before 'rendered' runs, so the callback finds
        // this check finished and may start another.
        --graph->checksRunning;
        std::erase_if(graph->m_checks, [id](const auto& check) { return check.get() == id; });
        rendered(graph->renderStopped ? media::E_ABORT : graph->render(path));
    };
    // This list holds the owning reference and the timer a weak one, so once the graph is
    // destroyed the timer finds nothing to call.
    m_checks.push_back(verdict);
    QTimer::singleShot(renderDelayMs, [weak = std::weak_ptr<std::function<void()>>(verdict)] { giveVerdict(weak); });
}

// Gives a check's verdict once, whichever of its time and a Stop comes first.
void Graph::giveVerdict(const std::weak_ptr<std::function<void()>>& check)
{
    const auto held = check.lock();
    if (!held || !*held)
        return;
    // Moving the function out leaves an empty one behind, which turns away the second timer. It
    // also keeps the function alive while it runs, though it removes its own entry from m_checks.
    const std::function<void()> call = std::exchange(*held, nullptr);
    call();
}

HRESULT Graph::render(const QString& path)
{
    if (Failed(renderResult))
        return renderResult;
    // A renderer that was added beforehand under this name is used for the chain; otherwise a
    // default one is made.
    std::shared_ptr<Filter> renderer = find(QStringLiteral("Direct Sound Renderer"));
    if (!renderer)
        renderer = std::make_shared<Filter>(QStringLiteral("Default DirectSound Device"),
                                            std::vector<PinSpec>{{QStringLiteral("Audio Input pin (rendered)"), PINDIR_INPUT}});
    auto source = std::make_shared<Filter>(path, std::vector<PinSpec>{{QStringLiteral("Output"), PINDIR_OUTPUT}});
    auto decoder = std::make_shared<Filter>(decoderName, std::vector<PinSpec>{{QStringLiteral("In"), PINDIR_INPUT},
                                                                              {QStringLiteral("Out"), PINDIR_OUTPUT}});
    // Joined directly, so these links neither appear in 'calls' nor consult connectResults.
    link(source->pins[0], decoder->pins[0]);
    link(decoder->pins[1], renderer->pins[0]);
    // A renderer already in the list is taken out first, or the loop below would enter it twice.
    // Each insertion goes to the front, so the list then begins renderer, decoder, source.
    filters.erase(std::remove(filters.begin(), filters.end(), renderer), filters.end());
    for (const auto& f : {source, decoder, renderer}) {
        f->graph = weak_from_this();
        filters.insert(filters.begin(), f);
    }
    // Not simply S_OK: a test may script a success code that carries a warning.
    return renderResult;
}

HRESULT Graph::Run()
{
    calls << QStringLiteral("Run");
    if (!Failed(runResult))
        postNotice();
    return runResult;
}

HRESULT Graph::SetNotify(std::function<void()> n)
{
    notice = std::move(n);
    return S_OK;
}

void Graph::postNotice()
{
    if (waits.empty() && codeAfterScript == 0)
        return;  // nothing new to say: the caller's own timer polls
    std::weak_ptr<Graph> self = weak_from_this();
    // Queued and not called directly, so the notice never arrives inside the call that caused it.
    // The weak reference lets the graph be destroyed meanwhile.
    QTimer::singleShot(0, [self] {
        if (const auto graph = self.lock(); graph && graph->notice) {
            const auto notice = graph->notice;  // a copy: the notice may take itself back
            notice();
        }
    });
}

// First ends any running render checks, then deals with a stream that was run. The loop only
// queues the verdicts, because giving one removes it from m_checks.
HRESULT Graph::Stop()
{
    calls << QStringLiteral("Stop");
    if (checksRunning > 0) {
        // A check stopped ends at once.
        renderStopped = true;
        for (const auto& check : m_checks)
            QTimer::singleShot(0, [weak = std::weak_ptr<std::function<void()>>(check)] { giveVerdict(weak); });
    }
    // The call log doubles as state: a test that clears 'calls' after Run makes the graph look as
    // if it had never run.
    if (!calls.contains(QStringLiteral("Run")))
        return S_OK;
    // A stream stopped before its script ended: the user aborted it.
    if (!userAborted && !(waits.empty() && codeAfterScript != 0) && !ended) {
        // Reached once at most, and not when the script has played out with an end code waiting.
        // The remaining steps are dropped, so the next WaitForCompletion reports EC_USERABORT.
        userAborted = true;
        waits.clear();
        codeAfterScript = EC_USERABORT;
        postNotice();
    }
    return stopAfterRunResult;
}

HRESULT Graph::get_Duration(double& seconds)
{
    // A negative scripted value stands for a failed query, with 0 handed back as the seconds.
    seconds = durationSeconds < 0 ? 0 : durationSeconds;
    return durationSeconds < 0 ? E_FAIL : S_OK;
}

HRESULT Graph::get_CurrentPosition(double& seconds)
{
    seconds = positionSeconds < 0 ? 0 : positionSeconds;
    return positionSeconds < 0 ? E_FAIL : S_OK;
}

// The pause and the hook come before the step is chosen, so a Stop made from onWait already
// decides what this same wait returns. With one step of 100 bytes and code 0, the first wait
// appends them and times out; the second reports codeAfterScript.
HRESULT Graph::WaitForCompletion(long& eventCode)
{
    calls << QStringLiteral("Wait");
    if (waitSleepMs > 0)
        QThread::msleep(waitSleepMs);
    if (onWait)
        onWait();
    WaitStep step{0, codeAfterScript};
    if (!waits.empty()) {
        step = waits.front();
        waits.pop_front();
    }
    if (step.appendBytes > 0) {
        for (const auto& f : filters) {
            const auto mux = std::dynamic_pointer_cast<MuxFilter>(f);
            if (!mux || mux->fileName.isEmpty())
                continue;
            QFile out(mux->fileName);
            // Like a real sink, which writes through the file it opened: never makes one.
            if (out.open(QIODevice::Append | QIODevice::ExistingOnly))
                out.write(QByteArray(step.appendBytes, 'x'));
        }
    }
    eventCode = step.code;
    // A time-out asks for another notice, which keeps a caller that waits on notices going until
    // the script runs out.
    if (step.code == 0)
        postNotice();
    else
        ended = true;
    // A time-out reports E_ABORT with code 0, as the graph manager does.
    return step.code == 0 ? E_ABORT : S_OK;
}

// Sets up filters as if they had long been there: nothing is logged or connected, and they go to
// the end of the list in the order given.
void Graph::place(std::vector<std::shared_ptr<Filter>> chain)
{
    for (auto& f : chain)
        f->graph = weak_from_this();
    filters.insert(filters.end(), chain.begin(), chain.end());
}

void Graph::link(const std::shared_ptr<Pin>& out, const std::shared_ptr<Pin>& in)
{
    out->peer = in;
    in->peer = out;
}

// Returns the first match from the front, so of two filters with the same name the one added later
// through AddFilter wins.
std::shared_ptr<Filter> Graph::find(const QString& name) const
{
    for (const auto& f : filters)
        if (f->name == name)
            return f;
    return nullptr;
}

QStringList Graph::filterNames() const
{
    QStringList names;
    for (const auto& f : filters)
        names << f->name;
    return names;
}

// Registers the three classes that can be created by default; each call of a factory makes a new
// filter.
ScriptedRuntime::ScriptedRuntime()
{
    setFactory(CLSID_DSoundRender, [] {
        return std::make_shared<Filter>(QString(), std::vector<PinSpec>{{QStringLiteral("Audio Input pin (rendered)"), PINDIR_INPUT}});
    });
    setFactory(CLSID_VorbisEncoder, [] { return std::make_shared<EncoderFilter>(); });
    setFactory(CLSID_OggMux, [] { return std::make_shared<MuxFilter>(); });
}

ScriptedRuntime::~ScriptedRuntime() = default;

HRESULT ScriptedRuntime::CreateGraph(std::shared_ptr<IGraphBuilder>& out)
{
    out.reset();
    if (Failed(graphResult))
        return graphResult;
    // Without a newGraph function every call hands out the same graph.
    out = newGraph ? newGraph() : graph;
    return S_OK;
}

HRESULT ScriptedRuntime::CreateFilter(const ClassId& id, std::shared_ptr<IBaseFilter>& out)
{
    out.reset();
    const auto it = m_factories.find(id.guid);
    if (it == m_factories.end())
        return REGDB_E_CLASSNOTREG;
    auto filter = it->second();
    // Also kept here, so a test can inspect a filter after the code under test has let go of it.
    created.push_back(filter);
    out = std::move(filter);
    return S_OK;
}

void ScriptedRuntime::unregister(const ClassId& id) { m_factories.erase(id.guid); }

// Replaces a factory already set for the same id, so a test can swap a default filter for its own.
void ScriptedRuntime::setFactory(const ClassId& id, std::function<std::shared_ptr<Filter>()> factory)
{
    m_factories[id.guid] = std::move(factory);
}

}  // namespace scripted
