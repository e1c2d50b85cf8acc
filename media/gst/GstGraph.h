#pragma once
// The GStreamer graph: a model of filters, pins and connections (GstFilters.h) that
// RenderFile fills after proving the file decodes, and from which Run builds the real
// pipeline element by element. Nothing here waits: the decode check and completion
// messages reach the GUI thread as queued calls; WaitForCompletion only asks, and a
// notice set by SetNotify tells when to.
#include "media/GraphContract.h"
#include "media/gst/GstFilters.h"
#include "media/gst/GstHandles.h"
#include "media/gst/GstPreroll.h"

#include <QObject>
#include <QElapsedTimer>

#include <atomic>
#include <functional>
#include <vector>

namespace media::gst {

class GstGraph : public IGraphBuilder,
                 public IMediaControl,
                 public IMediaEventEx,
                 public IMediaPosition,
                 public std::enable_shared_from_this<GstGraph> {
public:
    // transcodesRunning counts the transcode pipelines of every graph its maker made that
    // are built and not yet stopped (window thread only); a graph made alone counts alone.
    // Its lines (a stream's errors and warnings, a missing element) go to 'log'.
    explicit GstGraph(DebugLog& log, std::shared_ptr<int> transcodesRunning = {});
    ~GstGraph() override;

    HRESULT AddFilter(const std::shared_ptr<IBaseFilter>& filter, const QString& name) override;
    HRESULT RemoveFilter(const std::shared_ptr<IBaseFilter>& filter) override;
    HRESULT EnumFilters(std::shared_ptr<IEnumFilters>& filters) override;
    HRESULT ConnectDirect(const std::shared_ptr<IPin>& out, const std::shared_ptr<IPin>& in) override;
    void RenderFileAsync(const QString& path, Rendered rendered) override;

    HRESULT Run() override;
    HRESULT Stop() override;
    bool PlaysSilently() const override { return m_silent; }
    HRESULT WaitForCompletion(long& eventCode) override;
    HRESULT AbortResult() override { return m_abortResult; }
    HRESULT SetNotify(std::function<void()> notice) override;
    HRESULT get_Duration(double& seconds) override;
    HRESULT get_CurrentPosition(double& seconds) override;

    // The filters, downstream end of the chain first (ties: the latest added first).
    std::vector<std::shared_ptr<ModelFilter>> DownstreamFirst() const;
    // The running pipeline (null while stopped); for tests and diagnostics.
    GstElement* pipeline() const { return m_pipeline.get(); }

    // A run that makes no progress for this long is ended as failed.
    static constexpr qint64 StallLimitMs = 60000;

private:
    // The graph's model once the decode check has given its verdict.
    HRESULT Verdict(const PrerollResult& probe, const QString& path, const QByteArray& location);
    bool BuildPipeline(QString& why);
    // Opens the file a transcode writes; false (with why and m_abortResult) when it is
    // not a new, empty regular file that can be written.
    bool OpenOutput(const QString& path, QString& why);
    void OnBusMessage(unsigned generation, GstMessage* message);
    void Finish(long code);
    void Fail(HRESULT why);
    void Disconnect(const std::shared_ptr<ModelFilter>& filter);
    void Uncount();  // this graph's transcode pipeline no longer counts as running

    DebugLog& m_log;
    std::vector<std::shared_ptr<ModelFilter>> m_filters;  // in the order they were added
    std::shared_ptr<int> m_transcodesRunning;  // shared with the graphs of the same maker
    std::unique_ptr<QObject> m_receiver;                   // context of the queued calls
    std::shared_ptr<int> m_alive;                          // expires with the graph: later calls are dropped
    PrerollCheck m_check;                                  // the decode check of RenderFileAsync
    FileDescriptor m_output;                               // the transcode's output file
    Pipeline m_pipeline;                                   // declared last: stopped first
    GstElement* m_renderer = nullptr;                      // inside m_pipeline, while playing
    GstElement* m_fileSource = nullptr;                    // inside m_pipeline: reads the source
    GstElement* m_fileSink = nullptr;                      // inside m_pipeline: writes m_output
    GstElement* m_decodedEnd = nullptr;                    // inside m_pipeline: the decoded audio's converter
    HRESULT m_abortResult = S_OK;
    unsigned m_generation = 0;
    bool m_running = false;
    bool m_silent = false;  // the last run plays into a fake sink: no audio device was found
    long m_terminal = 0;
    int m_warnings = 0;
    std::function<void()> m_notice;
    QString m_logPrefix;
    bool m_countedTranscode = false;  // the log prefix of whoever ran the graph, for its stream's lines
    gint64 m_lastPosition = -1;
    QElapsedTimer m_sinceProgress;
};

}  // namespace media::gst
