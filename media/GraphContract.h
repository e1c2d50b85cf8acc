#pragma once
// Abstract interfaces for building and running a filter graph, kept to what DSUtils and
// the transcode run actually call. Production code gets a GStreamer-backed graph; tests
// plug in a scripted fake so the graph logic can be checked without real media.
//
// Reference counting is done by std::shared_ptr: holding a pointer is holding a
// reference, and assigning or resetting it releases one. "QueryInterface" is
// mediaQuery<T>(), a checked cast to another interface of the same object.
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

namespace media {

using HRESULT = std::int32_t;

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
constexpr HRESULT E_UNEXPECTED = static_cast<HRESULT>(0x8000FFFFu);
constexpr HRESULT E_ABORT = static_cast<HRESULT>(0x80004004u);
constexpr HRESULT REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154u);
constexpr HRESULT VFW_E_NOT_CONNECTED = static_cast<HRESULT>(0x80040209u);
constexpr HRESULT VFW_E_ALREADY_CONNECTED = static_cast<HRESULT>(0x80040204u);
constexpr HRESULT VFW_E_CANNOT_CONNECT = static_cast<HRESULT>(0x80040217u);
constexpr HRESULT VFW_E_CANNOT_RENDER = static_cast<HRESULT>(0x80040218u);
constexpr HRESULT VFW_E_NOT_FOUND = static_cast<HRESULT>(0x80040216u);
constexpr HRESULT VFW_E_UNSUPPORTED_STREAM = static_cast<HRESULT>(0x80040265u);
// Storage failures, as the platform reports them for files.
constexpr HRESULT STG_E_ACCESSDENIED = static_cast<HRESULT>(0x80030005u);  // the source may not be read
constexpr HRESULT STG_E_WRITEFAULT = static_cast<HRESULT>(0x8003001Du);    // the output could not be written
constexpr HRESULT STG_E_READFAULT = static_cast<HRESULT>(0x8003001Eu);     // the source could not be read
constexpr HRESULT STG_E_MEDIUMFULL = static_cast<HRESULT>(0x80030070u);    // the output's disk is full

inline bool Failed(HRESULT hr) { return hr < 0; }
// Formats the code as unsigned, "%08X" style (e.g. "80004005").
QString HResultHex(HRESULT hr);

enum PIN_DIRECTION { PINDIR_INPUT = 0, PINDIR_OUTPUT = 1 };

// Event codes of a completion wait.
constexpr long EC_COMPLETE = 1;
constexpr long EC_USERABORT = 2;
constexpr long EC_ERRORABORT = 3;

// Class ids: the textual GUIDs of the classes the program creates.
struct ClassId {
    const char* guid;
    friend bool operator==(const ClassId& a, const ClassId& b);
};
extern const ClassId CLSID_FilterGraph;
extern const ClassId CLSID_DSoundRender;
extern const ClassId CLSID_VorbisEncoder;  // {5C94FE86-B93B-467F-BFC3-BD6C91416F9B}
extern const ClassId CLSID_OggMux;         // {1F3EFFE4-0E70-47C7-9C48-05EB99E20011}

class IUnknown {
public:
    virtual ~IUnknown() = default;
};

// QueryInterface: another interface of the same object, or null (E_NOINTERFACE).
template <class T, class U>
std::shared_ptr<T> mediaQuery(const std::shared_ptr<U>& object)
{
    return std::dynamic_pointer_cast<T>(object);
}

class IPin;
class IBaseFilter;
class IFilterGraph;

class IPin : public virtual IUnknown {
public:
    virtual HRESULT QueryDirection(PIN_DIRECTION& direction) = 0;
    // The peer pin; null plus VFW_E_NOT_CONNECTED for an unconnected pin.
    virtual HRESULT ConnectedTo(std::shared_ptr<IPin>& other) = 0;
    virtual HRESULT Disconnect() = 0;
};

class IEnumPins : public virtual IUnknown {
public:
    // Yields one pin per call with S_OK; anything else means the enumeration is over.
    virtual HRESULT Next(std::shared_ptr<IPin>& pin) = 0;
};

class IEnumFilters : public virtual IUnknown {
public:
    virtual HRESULT Next(std::shared_ptr<IBaseFilter>& filter) = 0;
    virtual HRESULT Reset() = 0;
};

struct FILTER_INFO {
    QString achName;                      // at most 128 UTF-16 units, may hold a NUL
    std::shared_ptr<IFilterGraph> pGraph;  // the graph holding the filter, or null
};

class IBaseFilter : public virtual IUnknown {
public:
    virtual HRESULT EnumPins(std::shared_ptr<IEnumPins>& pins) = 0;
    virtual HRESULT QueryFilterInfo(FILTER_INFO& info) = 0;
};

class IFilterGraph : public virtual IUnknown {
public:
    virtual HRESULT AddFilter(const std::shared_ptr<IBaseFilter>& filter, const QString& name) = 0;
    virtual HRESULT RemoveFilter(const std::shared_ptr<IBaseFilter>& filter) = 0;
    // Order matters to callers: the sink end comes first, then whatever feeds it, and so on.
    virtual HRESULT EnumFilters(std::shared_ptr<IEnumFilters>& filters) = 0;
    // No media type is passed in: the graph negotiates one. Null pins fail (negative result).
    virtual HRESULT ConnectDirect(const std::shared_ptr<IPin>& out, const std::shared_ptr<IPin>& in) = 0;
};

class IGraphBuilder : public IFilterGraph {
public:
    using Rendered = std::function<void(HRESULT)>;
    // Builds source + decoder for 'path' and hooks them up to the graph's renderer,
    // adding a default renderer if there is none yet. Never waits: proving that the file
    // decodes runs beside the event loop, and 'rendered' gets the result once, from the
    // event loop, never from inside this call (and never once the graph has gone).
    // Results: S_OK; VFW_E_NOT_FOUND (no such file), STG_E_ACCESSDENIED / STG_E_READFAULT
    // (unreadable), E_ABORT (a Stop came during the check), some other negative code when
    // the content is not decodable audio. A call that throws has started nothing.
    virtual void RenderFileAsync(const QString& path, Rendered rendered) = 0;
};

class IMediaControl : public virtual IUnknown {
public:
    virtual HRESULT Run() = 0;
    // Finalises the output: on success the file is flushed and closed and may be renamed.
    // On failure the reason is available from IMediaEvent::AbortResult.
    virtual HRESULT Stop() = 0;
    // After a Run that plays: true when no audio device takes the sound, so it plays into
    // nothing and cannot be heard.
    virtual bool PlaysSilently() const { return false; }
};

class IMediaEvent : public virtual IUnknown {
public:
    // Asks how the stream stands, without waiting: eventCode is 0 while it still runs,
    // otherwise the non-zero EC_* code telling how it ended.
    virtual HRESULT WaitForCompletion(long& eventCode) = 0;
    // Why the stream of the last run aborted or could not start or finish: STG_E_MEDIUMFULL
    // (the output's disk is full), STG_E_WRITEFAULT (the output could not be created or
    // written otherwise), STG_E_READFAULT (the source could not be read), another
    // negative code for anything else; S_OK while nothing has gone wrong.
    virtual HRESULT AbortResult() = 0;
};

// Where a running stream stands, in seconds of the source.
class IMediaPosition : public virtual IUnknown {
public:
    // How long the source plays; a negative result while that is not known.
    virtual HRESULT get_Duration(double& seconds) = 0;
    // How much of the source has gone through the decoder; a negative result while
    // nothing runs or the position is not known.
    virtual HRESULT get_CurrentPosition(double& seconds) = 0;
};

// Completion without a wait: the notice is called from the window thread's event loop
// (never from inside a call to the graph) whenever WaitForCompletion has something
// new to say, at the latest when the stream completes or aborts. With this a caller
// follows several streams at once and polls each only when told or on its own timer.
class IMediaEventEx : public IMediaEvent {
public:
    virtual HRESULT SetNotify(std::function<void()> notice) = 0;
};

class IFileSinkFilter : public virtual IUnknown {
public:
    virtual HRESULT SetFileName(const QString& path) = 0;
};

class IEncodeSettings : public virtual IUnknown {
public:
    // The quality slider's raw position, -10..100 (shown to the user divided by ten).
    virtual HRESULT SetQuality(std::int32_t quality) = 0;
    // The identity record of the source (media::SourceRecord) the output is to carry as
    // a comment; empty for none.
    virtual HRESULT SetSourceRecord(const QString& record) = 0;
};

// CoCreateInstance: makes graphs and filters by class id.
class IMediaRuntime {
public:
    virtual ~IMediaRuntime() = default;
    virtual HRESULT CreateGraph(std::shared_ptr<IGraphBuilder>& graph) = 0;
    virtual HRESULT CreateFilter(const ClassId& id, std::shared_ptr<IBaseFilter>& filter) = 0;
};

}  // namespace media
