// The GStreamer graph driven through the media contract the way a transcode run drives
// it, on short fixtures made by the tests; outputs are checked by decoding them back.
#include "gst_fixtures.h"
#include "job_runner.h"

#include "core/DebugLog.h"
#include "app/MessageBox.h"
#include "app/VornicForm.h"
#include "media/GraphContract.h"
#include "media/gst/GstGraph.h"
#include "media/gst/GstRuntime.h"
#include "media/SourceRecord.h"
#include "platform/NativePath.h"
#include "support/ScopedTmpfs.h"
#include "support/QtPrinters.h"
#include "support/TestFiles.h"

#include <QDataStream>
#include <QDir>
#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <gst/gst.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <optional>

using namespace media;
using fixtures::Format;
using fixtures::ToneSpec;

namespace {

// What one run of Transcode showed. The defaults are failures, or 0 for no event, so a run that
// ends at the render leaves connect and eventCode visibly unset.
struct Outcome {
    HRESULT render = E_FAIL;
    HRESULT connect = E_FAIL;
    long eventCode = 0;
    HRESULT abort = S_OK;  // the graph's AbortResult after the run
    HRESULT stop = S_OK;   // what the final Stop returned
};

// Makes a filter that belongs to no graph yet. A failure is recorded in the test but does not stop
// it, so callers go on with whatever pointer came back.
std::shared_ptr<IBaseFilter> Filter(const ClassId& id)
{
    DebugLog log;
    std::shared_ptr<IBaseFilter> f;
    EXPECT_EQ(media::gst::GstRuntime(log).CreateFilter(id, f), S_OK);
    return f;
}

// Returns the first pin of the wanted direction, or null when the filter has none; a renderer, for
// instance, has no output.
std::shared_ptr<IPin> FirstPin(const std::shared_ptr<IBaseFilter>& filter, PIN_DIRECTION want)
{
    std::shared_ptr<IEnumPins> pins;
    filter->EnumPins(pins);
    std::shared_ptr<IPin> pin;
    while (pins->Next(pin) == S_OK) {
        PIN_DIRECTION d;
        pin->QueryDirection(d);
        if (d == want)
            return pin;
    }
    return nullptr;
}

// Lists the filters in the order the graph hands them out. The tests depend on that order: after a
// render the renderer is first and the source last.
std::vector<std::shared_ptr<IBaseFilter>> Filters(const std::shared_ptr<IGraphBuilder>& graph)
{
    std::shared_ptr<IEnumFilters> e;
    graph->EnumFilters(e);
    std::vector<std::shared_ptr<IBaseFilter>> all;
    std::shared_ptr<IBaseFilter> f;
    while (e->Next(f) == S_OK)
        all.push_back(f);
    return all;
}

QString Name(const std::shared_ptr<IBaseFilter>& filter)
{
    FILTER_INFO info;
    filter->QueryFilterInfo(info);
    return info.achName;
}

// The graph's render, its verdict waited for in the test's event loop. The verdict never
// comes from inside the call.
HRESULT RenderNow(IGraphBuilder& graph, const QString& path)
{
    // The result is shared with the callback, so a verdict that comes after the wait has given up
    // still finds valid memory.
    auto result = std::make_shared<std::optional<HRESULT>>();
    graph.RenderFileAsync(path, [result](HRESULT hr) { *result = hr; });
    EXPECT_FALSE(result->has_value()) << "answered from inside the call";
    EXPECT_TRUE(testjobs::WaitUntil([&] { return result->has_value(); }, 60000));
    // E_ABORT stands for no verdict within the minute.
    return result->value_or(E_ABORT);
}

// Asks how the stream stands until it has ended, running the event loop between.
void WaitForEnd(IMediaEvent& event, long& code, int timeoutMs = 120000)
{
    // The comma asks first and then tests the answer; a code of 0 means the stream is still
    // running.
    testjobs::WaitUntil([&] { return event.WaitForCompletion(code), code != 0; }, timeoutMs);
}

// Render, cut off the renderer, put encoder and multiplexer in its place, run, wait.
Outcome Transcode(const QString& source, const QString& output, int quality = 10,
                  std::function<void(IMediaControl&)> whileRunning = {})
{
    Outcome o;
    // Declared before the graph, so it is destroyed after it.
    DebugLog log;
    std::shared_ptr<IGraphBuilder> graph;
    EXPECT_EQ(media::gst::GstRuntime(log).CreateGraph(graph), S_OK);
    auto control = mediaQuery<IMediaControl>(graph);
    auto event = mediaQuery<IMediaEvent>(graph);
    control->Stop();
    // Giving the graph a renderer beforehand makes the render use this one.
    graph->AddFilter(Filter(CLSID_DSoundRender), QStringLiteral("Direct Sound Renderer"));
    o.render = RenderNow(*graph, source);
    // Nothing has been told the output's name yet, so a refused source leaves no file behind.
    if (Failed(o.render))
        return o;
    // The renderer is the first filter listed. Its input leads to the decoder's output pin, which
    // has to be kept, as it is what the encoder is joined to once the renderer is gone.
    auto renderer = Filters(graph).front();
    std::shared_ptr<IPin> upstream;
    FirstPin(renderer, PINDIR_INPUT)->ConnectedTo(upstream);
    // A connected pin refuses a second connection, so it must be freed before the encoder can take
    // it.
    upstream->Disconnect();
    graph->RemoveFilter(renderer);
    auto encoder = Filter(CLSID_VorbisEncoder);
    graph->AddFilter(encoder, QStringLiteral("Vorbis Encode Filter"));
    graph->ConnectDirect(upstream, FirstPin(encoder, PINDIR_INPUT));
    auto mux = Filter(CLSID_OggMux);
    graph->AddFilter(mux, QStringLiteral("Ogg Mux Filter"));
    mediaQuery<IEncodeSettings>(encoder)->SetQuality(quality);
    // The record a transfer's plan worked out beforehand, on a worker.
    mediaQuery<IEncodeSettings>(encoder)->SetSourceRecord(media::SourceRecord(NativePath(source)));
    mediaQuery<IFileSinkFilter>(mux)->SetFileName(output);
    o.connect = graph->ConnectDirect(FirstPin(encoder, PINDIR_OUTPUT), FirstPin(mux, PINDIR_INPUT));
    control->Run();
    // Called right after Run, on the same thread, so a test can stop the graph or watch it in
    // mid-stream. The result of Run is not looked at: a run that cannot start shows up as
    // EC_ERRORABORT in the event code.
    if (whileRunning)
        whileRunning(*control);
    // The event code is fetched before Stop, because stopping in mid-stream is itself reported as
    // an event, EC_USERABORT.
    WaitForEnd(*event, o.eventCode);
    o.stop = control->Stop();
    o.abort = event->AbortResult();
    return o;
}

// Any exit code but 0 counts as a refusal, and so does a tool that cannot be started, which
// RunTool reports as -1.
bool OggInfoAccepts(const QString& path) { return fixtures::RunTool("ogginfo", {path}) == 0; }

// A METADATA_BLOCK_PICTURE comment taken apart: the FLAC picture block, in base64.
struct EmbeddedPicture {
    quint32 type = 0;
    QByteArray mime;
    QByteArray data;
};

// Reads the fields in their stored order: type, MIME type with its length, description with its
// length, four numbers, then the picture data with its length. Comments of other names are
// skipped.
std::vector<EmbeddedPicture> Pictures(const QStringList& comments)
{
    const QString key = QStringLiteral("METADATA_BLOCK_PICTURE=");
    std::vector<EmbeddedPicture> found;
    for (const QString& comment : comments) {
        if (!comment.startsWith(key, Qt::CaseInsensitive))
            continue;
        const QByteArray block = QByteArray::fromBase64(comment.mid(key.size()).toLatin1());
        QDataStream in(block);  // big-endian
        EmbeddedPicture picture;
        quint32 length = 0;
        quint32 ignored = 0;
        in >> picture.type >> length;
        // Two 4-byte numbers come first, so the MIME type starts at byte 8; "image/jpeg" fills
        // bytes 8 to 17.
        picture.mime = block.mid(8, length);
        in.skipRawData(int(length));
        in >> length;
        in.skipRawData(int(length));  // the description
        in >> ignored >> ignored >> ignored >> ignored >> length;  // width, height, depth, colours
        // The data closes the block, so it is cut from the end by its length.
        picture.data = block.mid(block.size() - qsizetype(length));
        // A block that ends early or states an impossible length is still counted, but with empty
        // data, so the tests' checks of the picture's size fail on it.
        if (in.status() != QDataStream::Ok || qsizetype(length) > block.size())
            picture.data.clear();
        found.push_back(picture);
    }
    return found;
}

// The comments for a failure message, pictures shortened.
std::string Readable(const QStringList& comments)
{
    QStringList shown;
    for (const QString& c : comments)
        shown << (c.size() > 80 ? c.left(40) + QStringLiteral("...") : c);
    return shown.join(QStringLiteral(" | ")).toStdString();
}

// Gives each test a fresh temporary folder and a started GStreamer. Tone writes a fixture into
// that folder and returns its path; a fixture that cannot be made is recorded as a failure, but
// the test goes on.
class GstGraphTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Some tests call GStreamer directly before any graph or fixture exists, so it is started
        // here; starting it again later does no harm.
        gst_init(nullptr, nullptr);
    }
    QString Path(const QString& name) const { return dir.filePath(name); }
    QString Tone(const QString& name, ToneSpec spec = {})
    {
        const QString path = Path(name);
        EXPECT_TRUE(fixtures::MakeTone(path, spec)) << name.toStdString();
        return path;
    }
    DebugLog debugLog;  // the lines of the graphs a test makes; outlives them
    QTemporaryDir dir;
};

// Walks through the same surgery as Transcode step by step and checks every answer: the model
// after a render, the refused connections, the exchange of the renderer for encoder and
// multiplexer, and finally emptying the graph.
TEST_F(GstGraphTest, RenderModelsSourceDecoderRendererAndAllowsTheSurgery)
{
    const QString wav = Tone(QStringLiteral("a.wav"), {Format::Wav, 0.3});
    std::shared_ptr<IGraphBuilder> graph;
    media::gst::GstRuntime(debugLog).CreateGraph(graph);
    ASSERT_EQ(RenderNow(*graph, wav), S_OK);  // no renderer held: a default one is added

    auto order = Filters(graph);
    // The order is renderer, decoder, source; Transcode counts on the first place.
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(FirstPin(order[0], PINDIR_OUTPUT), nullptr);  // the renderer comes first
    EXPECT_EQ(Name(order[1]), QStringLiteral("wavparse"));  // named after the element picked
    EXPECT_EQ(Name(order[2]), wav);
    FILTER_INFO info;
    order[0]->QueryFilterInfo(info);
    EXPECT_EQ(info.pGraph, graph);
    EXPECT_EQ(RenderNow(*graph, wav), E_UNEXPECTED) << "one source per graph";

    // The decoder's output is connected; refusals come back as negative results.
    auto decoderOut = FirstPin(order[1], PINDIR_OUTPUT);
    // Added while the renderer is still connected, so that the refusals can be tested on real
    // pins.
    auto mux = Filter(CLSID_OggMux);
    graph->AddFilter(mux, QStringLiteral("Ogg Mux Filter"));
    EXPECT_EQ(graph->ConnectDirect(nullptr, FirstPin(mux, PINDIR_INPUT)), E_POINTER);
    EXPECT_EQ(graph->ConnectDirect(decoderOut, FirstPin(order[0], PINDIR_INPUT)), VFW_E_ALREADY_CONNECTED);

    std::shared_ptr<IPin> upstream;
    ASSERT_EQ(FirstPin(order[0], PINDIR_INPUT)->ConnectedTo(upstream), S_OK);
    EXPECT_EQ(upstream, decoderOut);
    // Disconnecting first and removing second is the order Transcode uses. The second removal
    // shows that the filter really left the graph.
    upstream->Disconnect();
    ASSERT_EQ(graph->RemoveFilter(order[0]), S_OK);
    EXPECT_EQ(graph->RemoveFilter(order[0]), VFW_E_NOT_FOUND);
    std::shared_ptr<IPin> none;
    EXPECT_EQ(decoderOut->ConnectedTo(none), VFW_E_NOT_CONNECTED);
    EXPECT_EQ(Name(Filters(graph).front()), QStringLiteral("wavparse"));
    EXPECT_EQ(graph->ConnectDirect(decoderOut, FirstPin(mux, PINDIR_INPUT)), VFW_E_CANNOT_CONNECT)
        << "raw audio cannot go into the multiplexer";

    // The same decoder pin that the multiplexer just refused is accepted by the encoder, so the
    // refused attempt left it free.
    auto encoder = Filter(CLSID_VorbisEncoder);
    graph->AddFilter(encoder, QStringLiteral("Vorbis Encode Filter"));
    EXPECT_EQ(graph->ConnectDirect(decoderOut, FirstPin(encoder, PINDIR_INPUT)), S_OK);
    EXPECT_EQ(graph->ConnectDirect(FirstPin(encoder, PINDIR_OUTPUT), FirstPin(mux, PINDIR_INPUT)), S_OK);
    EXPECT_EQ(Name(Filters(graph).front()), QStringLiteral("Ogg Mux Filter"));

    // Emptying the graph the way the run does ends.
    std::shared_ptr<IEnumFilters> e;
    graph->EnumFilters(e);
    std::shared_ptr<IBaseFilter> f;
    int removed = 0;
    // Each removal changes the list, so the enumeration starts over after it. The limit of 10 ends
    // the loop should a removal have no effect.
    while (e->Next(f) == S_OK && removed < 10) {
        graph->RemoveFilter(f);
        e->Reset();
        ++removed;
    }
    // Source, decoder, multiplexer and encoder; the renderer went earlier.
    EXPECT_EQ(removed, 4);
    EXPECT_TRUE(Filters(graph).empty());
}

// Both ends of the range are accepted and the next value beyond each end is refused.
TEST_F(GstGraphTest, SetQualityAcceptsOnlyTheScrollBarRange)
{
    auto settings = mediaQuery<IEncodeSettings>(Filter(CLSID_VorbisEncoder));
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->SetQuality(-10), S_OK);
    EXPECT_EQ(settings->SetQuality(100), S_OK);
    EXPECT_TRUE(Failed(settings->SetQuality(-11)));
    EXPECT_TRUE(Failed(settings->SetQuality(101)));
    // Asking a filter for a contract it does not offer gives null: only the multiplexer takes a
    // file name.
    EXPECT_FALSE(mediaQuery<IFileSinkFilter>(Filter(CLSID_VorbisEncoder)));
    EXPECT_TRUE(mediaQuery<IFileSinkFilter>(Filter(CLSID_OggMux)));
}

// Up to two channels and 48 kHz stay as they are; more channels are mixed down to
// stereo and higher rates come down to 44.1 or 48 kHz, the duration kept.
TEST_F(GstGraphTest, TranscodesToValidOggInAFormatAPlayerPlays)
{
    // Each case names a source and the format expected of its output. Rates above 48 kHz come down
    // by a whole factor here: 96000 / 2 and 192000 / 4 give 48000, 88200 / 2 gives 44100. The six
    // channels of the 5.1 sources become two.
    struct Case {
        const char* name;
        ToneSpec spec;
        int rate;
        int channels;
    } cases[] = {
        {"stereo.wav", {Format::Wav, 2.0, 44100, 2}, 44100, 2},
        {"mono.wav", {Format::Wav, 1.0, 22050, 1}, 22050, 1},
        {"stereo.mp3", {Format::Mp3, 2.0, 44100, 2}, 44100, 2},
        {"mono.mp3", {Format::Mp3, 1.5, 32000, 1}, 32000, 1},
        {"48k-stereo.flac", {Format::Flac, 1.0, 48000, 2}, 48000, 2},
        {"96k-stereo.flac", {Format::Flac, 1.0, 96000, 2}, 48000, 2},
        {"88k-mono.wav", {Format::Wav, 1.0, 88200, 1}, 44100, 1},
        {"5.1.flac", {Format::Flac, 1.0, 48000, 6}, 48000, 2},
        {"192k-5.1.wav", {Format::Wav, 0.5, 192000, 6}, 48000, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString source = Tone(QString::fromLatin1(c.name), c.spec);
        const QString out = Path(QString::fromLatin1(c.name) + ".ogg");
        // The source's full name stays in the output's name, so stereo.wav and stereo.mp3 do not
        // write to the same file.
        const Outcome o = Transcode(source, out);
        ASSERT_EQ(o.render, S_OK);
        EXPECT_EQ(o.connect, S_OK);
        EXPECT_EQ(o.eventCode, EC_COMPLETE);
        EXPECT_TRUE(OggInfoAccepts(out));
        const auto back = fixtures::Decode(out);
        // An assertion, since rate, channels and duration say nothing about a file that did not
        // decode.
        ASSERT_TRUE(back.ok);
        EXPECT_EQ(back.rate, c.rate);
        EXPECT_EQ(back.channels, c.channels);
        // MP3 adds encoder delay and padding, a few tens of milliseconds.
        EXPECT_NEAR(back.seconds(), c.spec.seconds, 0.08);
    }
}

// Every tag that describes the music arrives, however GStreamer names it; the front cover
// is preferred to an earlier back cover and arrives small, however big the source's is.
TEST_F(GstGraphTest, EveryTagAndASmallFrontCoverReachTheOggFile)
{
    ToneSpec spec{Format::Flac, 0.5};
    spec.title = QStringLiteral("Überschrift \"eins\"");
    spec.artist = QStringLiteral("Die Künstler");
    // The comments expected in the output, letter for letter. The first two come from the title
    // and artist fields of the spec, the others go in as comments.
    const QStringList kept = {
        QStringLiteral("TITLE=") + spec.title,
        QStringLiteral("ARTIST=") + spec.artist,
        QStringLiteral("ARTIST=Gastsängerin"),  // a second value of a tag
        QStringLiteral("ALBUM=Lieder"),
        QStringLiteral("ALBUMARTIST=Various Artists"),
        QStringLiteral("TRACKNUMBER=3"),
        QStringLiteral("TRACKTOTAL=12"),
        QStringLiteral("DISCNUMBER=1"),
        QStringLiteral("DISCTOTAL=2"),
        QStringLiteral("COMPOSER=Clara Schumann"),
        QStringLiteral("DATE=1841"),
        QStringLiteral("GENRE=Romantic"),
        QStringLiteral("COMMENT=second take"),
        QStringLiteral("MUSICBRAINZ_TRACKID=1b1ee5a0-28c8-4a3e-9a4a-1f0a9d6b0c01"),
        QStringLiteral("MUSICBRAINZ_ALBUMID=2c2ff6b1-39d9-4b4f-8b5b-2a1b8e7c1d02"),
        QStringLiteral("MUSICBRAINZ_ARTISTID=3d3007c2-4aea-4c50-9c6c-3b2c9f8d2e03"),
        QStringLiteral("MUSICBRAINZ_ALBUMARTISTID=4e4118d3-5bfb-4d61-8d7d-4c3d0a9e3f04"),
        QStringLiteral("MOOD=calm"),  // no GStreamer name: carried as an extended comment
    };
    // ReplayGain values are numbers to GStreamer: their digits may be written anew.
    const std::map<QString, double> gains = {{QStringLiteral("REPLAYGAIN_TRACK_GAIN"), -6.5},
                                             {QStringLiteral("REPLAYGAIN_TRACK_PEAK"), 0.98},
                                             {QStringLiteral("REPLAYGAIN_ALBUM_GAIN"), -7.25},
                                             {QStringLiteral("REPLAYGAIN_ALBUM_PEAK"), 1.02}};
    // Leaves out title and artist, which the spec already carries in fields of their own;
    // otherwise the source would be given both twice.
    spec.comments = kept.mid(2);
    for (const auto& [name, value] : gains)
        spec.comments << name + '=' + QString::number(value) + QStringLiteral(" dB");
    // Over 12 MB, and within the 16 MB a FLAC metadata block can hold.
    const QByteArray front = fixtures::NoisyJpeg(4000, 3000, 95);
    ASSERT_GT(front.size(), 12 * 1024 * 1024) << "the fixture's cover should be huge";
    // The back cover is put first on purpose: taking simply the first picture would yield the tiny
    // PNG and fail the size check at the end.
    spec.pictures = {{fixtures::TinyPng(), "image/png", 2 /* back cover */}, {front, "image/jpeg", 1 /* front */}};
    const QString source = Tone(QStringLiteral("tagged.flac"), spec);

    const QString out = Path(QStringLiteral("tagged.ogg"));
    ASSERT_EQ(Transcode(source, out).eventCode, EC_COMPLETE);
    EXPECT_TRUE(OggInfoAccepts(out));
    // The front cover alone is over 12 MB in the source, so an output under 200 KB can only hold a
    // reduced one.
    EXPECT_LT(QFileInfo(out).size(), 200 * 1024) << "the cover is not carried whole";
    const QStringList stored = fixtures::VorbisComments(out);
    for (const QString& comment : kept)
        EXPECT_TRUE(stored.contains(comment)) << comment.toStdString() << " not in " << Readable(stored);
    for (const auto& [name, value] : gains) {
        // The pattern is tied to the start of the comment, so a name appearing inside some other
        // value does not count.
        const QStringList found = stored.filter(QRegularExpression('^' + name + '='));
        ASSERT_EQ(found.size(), 1) << name.toStdString() << " in " << Readable(stored);
        // Takes the number out of the text: "REPLAYGAIN_TRACK_GAIN=-6.5 dB" gives "-6.5 dB" and
        // then "-6.5". Comparing numbers allows for digits written in another way.
        EXPECT_NEAR(found[0].section('=', 1).section(' ', 0, 0).toDouble(), value, 1e-6) << found[0].toStdString();
    }
    const auto pictures = Pictures(stored);
    ASSERT_EQ(pictures.size(), 1u) << Readable(stored);
    // The picture block counts roles differently from GStreamer's image type: a front cover is 3
    // here and 1 in the fixture's spec.
    EXPECT_EQ(pictures[0].type, 3u) << "a front cover";
    EXPECT_EQ(pictures[0].mime, QByteArray("image/jpeg"));
    EXPECT_LE(pictures[0].data.size(), 64 * 1024);
    // 4000 x 3000 fitted to a width of 300 gives a height of 3000 * 300 / 4000 = 225.
    EXPECT_EQ(QImage::fromData(pictures[0].data).size(), QSize(300, 225)) << "the front cover, proportions kept";
}

// An MP3's ID3v2 frames arrive too, and with no front cover its first picture does.
TEST_F(GstGraphTest, Id3TagsAndTheFirstPictureReachTheOggFile)
{
    ToneSpec spec{Format::Mp3, 0.5};
    spec.title = QStringLiteral("Titel");
    spec.artist = QStringLiteral("Künstlerin");
    spec.comments = {QStringLiteral("ALBUMARTIST=Die Band"), QStringLiteral("TRACKNUMBER=7"), QStringLiteral("TRACKTOTAL=9"),
                     QStringLiteral("COMPOSER=Fanny Hensel"),
                     QStringLiteral("MUSICBRAINZ_TRACKID=1b1ee5a0-28c8-4a3e-9a4a-1f0a9d6b0c01")};
    // Type 0 states no role, so there is no front cover to prefer and this picture has to be taken
    // as it is.
    spec.pictures = {{fixtures::TinyPng(), "image/png", 0 /* undefined */}};
    const QString source = Tone(QStringLiteral("tagged.mp3"), spec);

    const QString out = Path(QStringLiteral("tagged.ogg"));
    ASSERT_EQ(Transcode(source, out).eventCode, EC_COMPLETE);
    const QStringList stored = fixtures::VorbisComments(out);
    // Title and artist come from the spec's own fields, so they are added to the list of comments
    // to look for.
    for (const QString& comment : spec.comments + QStringList{QStringLiteral("TITLE=Titel"), QStringLiteral("ARTIST=Künstlerin")})
        EXPECT_TRUE(stored.contains(comment)) << comment.toStdString() << " not in " << Readable(stored);
    const auto pictures = Pictures(stored);
    ASSERT_EQ(pictures.size(), 1u) << Readable(stored);
    EXPECT_EQ(pictures[0].type, 3u) << "a picture of no stated role is the cover";
    // A picture that is already small keeps its size and is not blown up to the cover's usual
    // width.
    EXPECT_EQ(QImage::fromData(pictures[0].data).size(), QSize(1, 1));
}

// A source without a picture takes its folder's cover, made small like an embedded one;
// a source's own picture wins over the folder's.
TEST_F(GstGraphTest, AFolderCoverGoesOnlyToSourcesWithoutAPictureOfTheirOwn)
{
    const QString album = Path(QStringLiteral("Album"));
    ASSERT_TRUE(QDir().mkpath(album));
    // Large enough to need reducing: 800 x 600 becomes 300 x 225. Being a single colour, it can be
    // recognised again after the JPEG compression.
    QImage folderCover(800, 600, QImage::Format_RGB32);
    folderCover.fill(Qt::darkGreen);
    // Saved in mixed case, so the search for a cover must not depend on how the name is written.
    ASSERT_TRUE(folderCover.save(album + QStringLiteral("/Folder.PNG")));
    ASSERT_TRUE(fixtures::MakeTone(album + QStringLiteral("/plain.wav"), {Format::Wav, 0.5}));
    ToneSpec own{Format::Flac, 0.5, 44100, 2};
    own.freq = 660;
    // The embedded picture is 1 x 1 and the folder's arrives as 300 x 225, so the size alone tells
    // which of the two was used.
    own.pictures = {{fixtures::TinyPng(), "image/png", 1}};
    ASSERT_TRUE(fixtures::MakeTone(album + QStringLiteral("/own.flac"), own));

    const QString plainOut = Path(QStringLiteral("plain.ogg"));
    ASSERT_EQ(Transcode(album + QStringLiteral("/plain.wav"), plainOut).eventCode, EC_COMPLETE);
    EXPECT_TRUE(OggInfoAccepts(plainOut));
    QStringList stored = fixtures::VorbisComments(plainOut);
    auto pictures = Pictures(stored);
    ASSERT_EQ(pictures.size(), 1u) << Readable(stored);
    EXPECT_EQ(pictures[0].type, 3u) << "a front cover";
    EXPECT_EQ(pictures[0].mime, QByteArray("image/jpeg"));
    const QImage arrived = QImage::fromData(pictures[0].data);
    EXPECT_EQ(arrived.size(), QSize(300, 225)) << "made small, proportions kept";
    // The fill colour has a green value of 128; the lower bound of 80 leaves room for what JPEG
    // changes. The pixel lies near the middle of the picture.
    EXPECT_EQ(QColor(arrived.pixel(150, 110)).green() > 80, true) << "the folder's picture";

    const QString ownOut = Path(QStringLiteral("own.ogg"));
    ASSERT_EQ(Transcode(album + QStringLiteral("/own.flac"), ownOut).eventCode, EC_COMPLETE);
    stored = fixtures::VorbisComments(ownOut);
    pictures = Pictures(stored);
    ASSERT_EQ(pictures.size(), 1u) << Readable(stored);
    EXPECT_EQ(QImage::fromData(pictures[0].data).size(), QSize(1, 1)) << "the source's own picture";
}

// A WAV's keywords have no Vorbis name in GStreamer: they arrive under a name of their
// own. What only describes the source's stream (an MP3's CRC flag, its channel mode,
// codec, bitrate) does not.
TEST_F(GstGraphTest, TagsWithoutAVorbisNameArriveAndStreamDetailsDoNot)
{
    ToneSpec wav{Format::Wav, 0.5};
    wav.title = QStringLiteral("Titel");
    // GStreamer's own tag names, not Vorbis ones; the loop below looks for the names they have in
    // the output.
    wav.gstTags = {QStringLiteral("keywords=rock"), QStringLiteral("copyright=2026 Jemand")};
    const QString source = Tone(QStringLiteral("tagged.wav"), wav);
    const QString out = Path(QStringLiteral("tagged-wav.ogg"));
    ASSERT_EQ(Transcode(source, out).eventCode, EC_COMPLETE);
    const QStringList stored = fixtures::VorbisComments(out);
    for (const char* comment : {"TITLE=Titel", "KEYWORDS=rock", "COPYRIGHT=2026 Jemand"})
        EXPECT_TRUE(stored.contains(QString::fromUtf8(comment))) << comment << " not in " << Readable(stored);

    const QString mp3 = Tone(QStringLiteral("plain.mp3"), {Format::Mp3, 0.5});
    // Makes sure that the source does carry stream details. Without them, their absence from the
    // output would prove nothing.
    ASSERT_TRUE(fixtures::Decode(mp3).hasTag(QStringLiteral("has-crc"))) << "the parser's stream details";
    const QString plain = Path(QStringLiteral("plain.ogg"));
    ASSERT_EQ(Transcode(mp3, plain).eventCode, EC_COMPLETE);
    // Only the record of the source it was made from.
    const QStringList comments = fixtures::VorbisComments(plain);
    // A count of exactly one excludes every stray tag without having to name it.
    ASSERT_EQ(comments.size(), 1) << Readable(comments);
    EXPECT_EQ(comments.first(), QStringLiteral("TUNEWELL_SOURCE=") + media::SourceRecord(NativePath(mp3)));

    // A source that claims a record of its own does not pass it on: the output's is its own.
    ToneSpec claiming{Format::Flac, 0.5};
    // A made-up record in the source, to be replaced by the one worked out from the file itself.
    claiming.comments = {QStringLiteral("TUNEWELL_SOURCE=1:blake2b-256:forged")};
    const QString flac = Tone(QStringLiteral("claiming.flac"), claiming);
    const QString made = Path(QStringLiteral("claiming.ogg"));
    ASSERT_EQ(Transcode(flac, made).eventCode, EC_COMPLETE);
    // Comparing whole lists demands exactly one record: neither the claimed one beside the real
    // one nor a repeated one would pass.
    EXPECT_EQ(fixtures::VorbisComments(made).filter(QStringLiteral("TUNEWELL_SOURCE=")),
              QStringList{QStringLiteral("TUNEWELL_SOURCE=") + media::SourceRecord(NativePath(flac))});
}

// Encodes the same tone at both ends of the quality range. Asking for more than twice the size
// shows that the setting reaches the encoder, which a small difference would not.
TEST_F(GstGraphTest, LowestQualityMakesASmallerFileThanHighest)
{
    const QString source = Tone(QStringLiteral("q.wav"), {Format::Wav, 2.0});
    const QString low = Path(QStringLiteral("low.ogg"));
    const QString high = Path(QStringLiteral("high.ogg"));
    ASSERT_EQ(Transcode(source, low, -10).eventCode, EC_COMPLETE);
    ASSERT_EQ(Transcode(source, high, 100).eventCode, EC_COMPLETE);
    EXPECT_LT(QFileInfo(low).size() * 2, QFileInfo(high).size());
}

// Offers text under an audio name, an empty file, a folder, a pipe, a WAV without samples and a
// missing file. The render has to refuse each of them, and Transcode then returns before any
// output is named.
TEST_F(GstGraphTest, RenderRefusesWhatDoesNotDecodeAndWritesNothing)
{
    const QString text = Path(QStringLiteral("notes.mp3"));
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("These are not the droids you are looking for.\n").repeated(200));
    }
    const QString empty = Path(QStringLiteral("empty.mp3"));
    // Opening for writing is enough to create the file; it is closed again at once, still empty.
    QFile(empty).open(QIODevice::WriteOnly);
    const QString folder = Path(QStringLiteral("folder.mp3"));
    QDir().mkpath(folder);
    const QString fifo = Path(QStringLiteral("pipe.mp3"));
    // Nobody writes to this pipe, so opening it in the ordinary way to read would wait for ever;
    // the refusal has to come without that.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString silent = Path(QStringLiteral("nosamples.wav"));
    {
        // A valid RIFF/WAVE header whose data chunk holds nothing.
        QFile f(silent);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const unsigned char header[44] = {'R', 'I', 'F', 'F', 36, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ',
                                          16, 0, 0, 0, 1, 0, 2, 0, 0x44, 0xAC, 0, 0, 0x10, 0xB1, 2, 0,
                                          4, 0, 16, 0, 'd', 'a', 't', 'a', 0, 0, 0, 0};
        f.write(reinterpret_cast<const char*>(header), sizeof header);
    }
    // Taken after all the sources are in place, so any difference at the end was made by the
    // renders.
    const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    for (const QString& source : {text, empty, folder, fifo, silent, Path(QStringLiteral("missing.mp3"))}) {
        SCOPED_TRACE(source.toStdString());
        const Outcome o = Transcode(source, Path(QStringLiteral("out.ogg")));
        EXPECT_TRUE(Failed(o.render));
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
}

// Both files keep a good start, so the render accepts them and the run must complete with what can
// be decoded, not abort.
TEST_F(GstGraphTest, TruncatedOrDamagedMp3GivesValidOggOfWhatDecodes)
{
    const QString source = Tone(QStringLiteral("whole.mp3"), {Format::Mp3, 3.0});
    QFile in(source);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray whole = in.readAll();
    QByteArray damaged = whole;
    // Overwrites the stretch from a third to half of the file with a repeatable pattern and leaves
    // both ends intact.
    for (int i = damaged.size() / 3; i < damaged.size() / 2; ++i)
        damaged[i] = char((i * 131) & 0xFF);
    struct Case {
        const char* name;
        // The truncated file keeps half of its bytes and 7 more, so about 1.5 of the 3 seconds;
        // the damaged one keeps about 2.5 seconds of intact data. Both lie within the bounds of
        // 1.0 and 3.2 checked below, where the upper one allows for MP3 padding.
        QByteArray bytes;
    } cases[] = {{"truncated.mp3", whole.left(whole.size() / 2 + 7)}, {"damaged.mp3", damaged}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Path(QString::fromLatin1(c.name));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        f.close();
        const QString out = path + ".ogg";
        const Outcome o = Transcode(path, out);
        ASSERT_EQ(o.render, S_OK);
        EXPECT_EQ(o.eventCode, EC_COMPLETE);
        EXPECT_TRUE(OggInfoAccepts(out));
        const auto back = fixtures::Decode(out);
        EXPECT_TRUE(back.ok);
        EXPECT_GT(back.seconds(), 1.0);
        EXPECT_LT(back.seconds(), 3.2);
    }
}

// Names with spaces, quotes, a leading hyphen, non-ASCII letters and the '!' that separates
// elements in a GStreamer pipeline description. Each is used for the source and, with ".ogg"
// added, for the output, so a path that was quoted or parsed anywhere along the way would fail.
TEST_F(GstGraphTest, AwkwardPathsWorkAsSourceAndOutput)
{
    const QString source = Tone(QStringLiteral("src.wav"), {Format::Wav, 0.3});
    for (const char* name : {"with space.wav", "quote's \"double\".wav", "bang!.wav", "-leading.wav",
                             "Ünïcødé ♫ 曲.wav", "a ! b ; rm -rf x.wav"}) {
        SCOPED_TRACE(name);
        const QString awkward = Path(QString::fromUtf8(name));
        ASSERT_TRUE(QFile::copy(source, awkward));
        const QString out = awkward + ".ogg";
        EXPECT_EQ(Transcode(awkward, out).eventCode, EC_COMPLETE);
        EXPECT_TRUE(OggInfoAccepts(out));
    }
}

// Unwritable outputs: the first error ends the stream with EC_ERRORABORT.
TEST_F(GstGraphTest, UnwritableOutputAborts)
{
    const QString source = Tone(QStringLiteral("src.wav"), {Format::Wav, 0.5});
    // None of the parent folders exist, and the run must not create them.
    const QString missing = Path(QStringLiteral("no/such/folder/out.ogg"));
    EXPECT_EQ(Transcode(source, missing).eventCode, EC_ERRORABORT);
    EXPECT_FALSE(QFileInfo::exists(missing));

    // Permission bits do not hold root back, so this half would prove nothing when run as root.
    if (::geteuid() != 0) {
        const QString locked = Path(QStringLiteral("locked"));
        QDir().mkpath(locked);
        ::chmod(QFile::encodeName(locked).constData(), 0555);
        // The folder can be read but not written to. Its write permission is restored afterwards,
        // so that it can be cleaned up like the others.
        EXPECT_EQ(Transcode(source, locked + "/out.ogg").eventCode, EC_ERRORABORT);
        EXPECT_FALSE(QFileInfo::exists(locked + "/out.ogg"));
        ::chmod(QFile::encodeName(locked).constData(), 0755);
    }
}

// Mounted file systems: a read-only one and a full one (needs root and mount rights).
TEST_F(GstGraphTest, ReadOnlyAndFullPlayerAbort)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting a tmpfs needs root";
    const QString ro = Path(QStringLiteral("ro"));
    const QString full = Path(QStringLiteral("full"));
    const ScopedTmpfs roMount(ro, "size=1m", true);
    if (!roMount.mounted())
        GTEST_SKIP() << "mounting is not allowed here";
    const ScopedTmpfs fullMount(full, "size=1m");
    // The second mount may fail on its own; the read-only half is still worth running then.
    const bool fullMounted = fullMount.mounted();

    // Thirty seconds of white noise at quality 100 have to outgrow the 1 MB file system, which
    // takes more than about 280 kbit/s. A sine would compress too well for that.
    ToneSpec noise{Format::Wav, 30.0};
    noise.noise = true;
    const QString source = Tone(QStringLiteral("noise.wav"), noise);
    const Outcome readOnly = Transcode(source, ro + "/out.ogg");
    EXPECT_EQ(readOnly.eventCode, EC_ERRORABORT);
    // The two causes have to stay distinguishable: a write fault here, a full medium below.
    EXPECT_EQ(readOnly.abort, STG_E_WRITEFAULT);
    EXPECT_FALSE(QFileInfo::exists(ro + "/out.ogg"));
    if (fullMounted) {
        const Outcome tooBig = Transcode(source, full + "/out.ogg", 100);
        EXPECT_EQ(tooBig.eventCode, EC_ERRORABORT);
        EXPECT_EQ(tooBig.abort, STG_E_MEDIUMFULL);
    }
}

// Tries a link to a file with data and an existing file with data as outputs. Both must abort with
// a write fault and leave the contents alone, while an empty file is accepted.
TEST_F(GstGraphTest, OutputIsNeverWrittenThroughALinkOrOverAFileWithData)
{
    const QString source = Tone(QStringLiteral("src.wav"), {Format::Wav, 0.5});
    const QString target = Path(QStringLiteral("elsewhere.txt"));
    WriteFile(target, "precious");
    const QString link = Path(QStringLiteral("link.ogg"));
    ASSERT_TRUE(QFile::link(target, link));
    const QString song = Path(QStringLiteral("song.ogg"));
    WriteFile(song, "a song of the user's");
    for (const QString& output : {link, song}) {
        SCOPED_TRACE(output.toStdString());
        const Outcome o = Transcode(source, output);
        EXPECT_EQ(o.eventCode, EC_ERRORABORT);
        EXPECT_EQ(o.abort, STG_E_WRITEFAULT);
    }
    // Read by its own path, so a write that had gone through the link would show here.
    EXPECT_EQ(ReadFile(target), QByteArray("precious"));
    EXPECT_EQ(ReadFile(song), QByteArray("a song of the user's"));
    // An empty file made for the run beforehand is what it writes into.
    const QString made = Path(QStringLiteral("made.ogg"));
    WriteFile(made, {});
    const Outcome o = Transcode(source, made);
    EXPECT_EQ(o.eventCode, EC_COMPLETE);
    // After a complete run neither the final Stop nor the abort result has an error to report.
    EXPECT_EQ(o.stop, S_OK);
    EXPECT_EQ(o.abort, S_OK);
    EXPECT_TRUE(OggInfoAccepts(made));
}

// Thirty seconds of audio make sure that the Stop given right after Run comes before the end. The
// code is read once straight after that Stop and again by Transcode.
TEST_F(GstGraphTest, StopBeforeTheEndIsAUserAbortAndStaysOne)
{
    const QString source = Tone(QStringLiteral("long.wav"), {Format::Wav, 30.0});
    long afterStop = 0;
    const Outcome o = Transcode(source, Path(QStringLiteral("stopped.ogg")), 10, [&](IMediaControl& control) {
        control.Stop();
        // The same object offers both contracts, so the control can be cast across to the event; a
        // reference cast would throw if it did not.
        auto& event = dynamic_cast<IMediaEvent&>(control);
        event.WaitForCompletion(afterStop);
    });
    EXPECT_EQ(afterStop, EC_USERABORT);
    // Transcode asks again after the callback has returned, so this shows that the code was not
    // replaced in the meantime.
    EXPECT_EQ(o.eventCode, EC_USERABORT);
}

// The end of the stream comes as a notice from the event loop; asking never waits.
TEST_F(GstGraphTest, TheEndOfTheStreamIsNoticedFromTheEventLoop)
{
    const QString source = Tone(QStringLiteral("long.wav"), {Format::Wav, 20.0});
    long code = 0;
    int notices = 0;
    long codeAtNotice = 0;
    Transcode(source, Path(QStringLiteral("out.ogg")), 10, [&](IMediaControl& control) {
        auto& event = dynamic_cast<IMediaEventEx&>(control);
        // The notice reads the code itself, which shows that the result is already in place when
        // the notice arrives.
        event.SetNotify([&] {
            ++notices;
            event.WaitForCompletion(codeAtNotice);
        });
        event.WaitForCompletion(code);
        EXPECT_EQ(code, 0) << "still running";
        // The notice is delivered by the event loop, so that loop has to run while waiting.
        EXPECT_TRUE(testjobs::WaitUntil([&] { return notices > 0; }, 120000));
        // The callback refers to local variables, so it must be taken off the graph before they go
        // out of scope.
        event.SetNotify(nullptr);
    });
    EXPECT_EQ(codeAtNotice, EC_COMPLETE);
}

// A graph that never ran, or could not start, must answer with a final code. Anyone waiting for a
// code other than 0 would otherwise wait until the timeout.
TEST_F(GstGraphTest, WaitWithoutARunEndsAtOnce)
{
    std::shared_ptr<IGraphBuilder> graph;
    media::gst::GstRuntime(debugLog).CreateGraph(graph);
    long code = 0;
    EXPECT_TRUE(Failed(mediaQuery<IMediaEvent>(graph)->WaitForCompletion(code)));
    EXPECT_EQ(code, EC_ERRORABORT);
    // A graph whose decoded audio goes nowhere cannot start, and says so at once.
    const QString wav = Tone(QStringLiteral("a.wav"), {Format::Wav, 0.3});
    ASSERT_EQ(RenderNow(*graph, wav), S_OK);
    // The first filter is the renderer; without it the decoder's output has no receiver.
    graph->RemoveFilter(Filters(graph).front());
    EXPECT_TRUE(Failed(mediaQuery<IMediaControl>(graph)->Run()));
    mediaQuery<IMediaEvent>(graph)->WaitForCompletion(code);
    EXPECT_EQ(code, EC_ERRORABORT);
}

// Runs the graph as a player, with the renderer left in place and no encoder. The end of the
// stream has to be reported here as it is in a transcode.
TEST_F(GstGraphTest, PlaysThroughTheConfiguredSink)
{
    const QString source = Tone(QStringLiteral("play.wav"), {Format::Wav, 0.3});
    std::shared_ptr<IGraphBuilder> graph;
    media::gst::GstRuntime(debugLog).CreateGraph(graph);
    graph->AddFilter(Filter(CLSID_DSoundRender), QStringLiteral("Direct Sound Renderer"));
    ASSERT_EQ(RenderNow(*graph, source), S_OK);
    ASSERT_EQ(mediaQuery<IMediaControl>(graph)->Run(), S_OK);  // fakesink sync=true in tests
    long code = 0;
    WaitForEnd(*mediaQuery<IMediaEvent>(graph), code, 10000);
    EXPECT_EQ(code, EC_COMPLETE);
}

// Takes vorbisenc out of the registry for a moment.
TEST_F(GstGraphTest, MissingElementsFailCreationAndNameThePlugin)
{
    GstRegistry* registry = gst_registry_get();
    // The lookup returns a reference of its own, which keeps the feature alive while it is out of
    // the registry.
    GstPluginFeature* feature = gst_registry_lookup_feature(registry, "vorbisenc");
    ASSERT_NE(feature, nullptr);
    gst_registry_remove_feature(registry, feature);
    std::shared_ptr<IBaseFilter> filter;
    const HRESULT hr = media::gst::GstRuntime(debugLog).CreateFilter(CLSID_VorbisEncoder, filter);
    // The registry is shared by the whole process, so the element goes back before anything is
    // checked; a failed check then cannot take it from the tests that follow.
    gst_registry_add_feature(registry, feature);  // takes the reference back
    EXPECT_EQ(hr, REGDB_E_CLASSNOTREG);
    EXPECT_FALSE(filter);
    EXPECT_TRUE(debugLog.lines().contains(
        QStringLiteral("GStreamer element vorbisenc is missing: install the plugin vorbis (gstreamer1.0-plugins-base)")))
        << debugLog.lines().join('\n').toStdString();
    // Shows that the element is back and that the earlier failure was not remembered.
    EXPECT_EQ(media::gst::GstRuntime(debugLog).CreateFilter(CLSID_VorbisEncoder, filter), S_OK);
}

// With no audio device, autoaudiosink quietly plays into a fake sink: the graph says so,
// so that the user can be told; a sink of the user's own choice is taken as heard.
TEST_F(GstGraphTest, SilentAudioFallbackIsReported)
{
    GstElement* probe = gst_element_factory_make("autoaudiosink", nullptr);
    ASSERT_NE(probe, nullptr);
    // autoaudiosink chooses its real sink on the way to READY, so only now is there a child to
    // look at.
    gst_element_set_state(probe, GST_STATE_READY);
    GstIterator* it = gst_bin_iterate_elements(GST_BIN(probe));
    GValue item = G_VALUE_INIT;
    bool fake = false;
    if (gst_iterator_next(it, &item) == GST_ITERATOR_OK) {
        GstElementFactory* f = gst_element_get_factory(GST_ELEMENT(g_value_get_object(&item)));
        // The factory's name tells what kind of element was chosen, whatever name the element
        // itself was given.
        fake = f && g_str_equal(GST_OBJECT_NAME(f), "fakesink");
        g_value_unset(&item);
    }
    gst_iterator_free(it);
    // An element has to be back in NULL before its last reference is dropped.
    gst_element_set_state(probe, GST_STATE_NULL);
    gst_object_unref(probe);
    if (!fake)
        GTEST_SKIP() << "this machine has an audio device";

    const QByteArray saved = qgetenv("TUNEWELL_AUDIO_SINK");
    // Without the variable the graph falls back to its automatic choice, the case to be tested.
    qunsetenv("TUNEWELL_AUDIO_SINK");
    const QString source = Tone(QStringLiteral("play.wav"), {Format::Wav, 0.2});
    std::shared_ptr<IGraphBuilder> graph;
    media::gst::GstRuntime(debugLog).CreateGraph(graph);
    ASSERT_EQ(RenderNow(*graph, source), S_OK);
    const auto control = mediaQuery<IMediaControl>(graph);
    EXPECT_FALSE(control->PlaysSilently()) << "nothing runs yet";
    control->Run();
    EXPECT_TRUE(control->PlaysSilently());
    control->Stop();
    // From here on the configured sink applies again, for the second graph and for later tests.
    qputenv("TUNEWELL_AUDIO_SINK", saved);
    std::shared_ptr<IGraphBuilder> chosen;
    media::gst::GstRuntime(debugLog).CreateGraph(chosen);
    ASSERT_EQ(RenderNow(*chosen, source), S_OK);
    const auto chosenControl = mediaQuery<IMediaControl>(chosen);
    chosenControl->Run();
    EXPECT_FALSE(chosenControl->PlaysSilently());
    chosenControl->Stop();
}

}  // namespace

TEST_F(GstGraphTest, AHugeValidFileIsCheckedWithoutReadingItThrough)
{
    // Two hours of 32-bit float stereo at 48 kHz: 2.54 GB, sparse, so it costs no disk.
    // Checked as a file to pull from, the parser first walked all of it, past the check's
    // limit, and the file was called undecodable.
    const QString wav = Path(QStringLiteral("two hours.wav"));
    {
        const quint32 rate = 48000, channels = 2, bytesPerFrame = channels * 4;
        // 7200 s * 48000 * 8 bytes = 2764800000. The product is formed in 64 bits; it still fits
        // the header's unsigned 32-bit field, so the minimum below leaves it whole.
        const quint64 dataBytes = quint64(2) * 3600 * rate * bytesPerFrame;
        QByteArray header;
        QDataStream out(&header, QIODevice::WriteOnly);
        out.setByteOrder(QDataStream::LittleEndian);
        out.writeRawData("RIFF", 4);
        out << quint32(0xFFFFFFFFu);
        out.writeRawData("WAVEfmt ", 8);
        // Format 3 is IEEE float. The header follows with channels, rate, bytes per second (48000
        // * 8 = 384000), bytes per frame and bits per sample, in the order a WAV stores them.
        out << quint32(16) << quint16(3) << quint16(channels) << rate << quint32(rate * bytesPerFrame)
            << quint16(bytesPerFrame) << quint16(32);
        out.writeRawData("data", 4);
        out << quint32(std::min<quint64>(dataBytes, 0xFFFFFFFFu));
        QFile f(wav);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(header), header.size());
        // Growing the file writes no data; the added part reads as zeros, which are silent
        // samples.
        ASSERT_TRUE(f.resize(qint64(header.size() + dataBytes)));
    }
    std::shared_ptr<IGraphBuilder> graph;
    media::gst::GstRuntime(debugLog).CreateGraph(graph);
    // Past the check's limit the answer would be a read failure.
    EXPECT_EQ(RenderNow(*graph, wav), S_OK);
}

// A file that holds only video is told apart from a damaged one by the streams its
// elements found, whatever the order in which the streaming threads report them: eight
// checks at once, three times over, keep the machine busy the way a batch does.
TEST_F(GstGraphTest, AVideoOnlyFileIsNotAudioEvenUnderLoad)
{
    const QString film = Path(QStringLiteral("film.ogg"));
    // The arguments reach the tool without a shell, so "!" needs no quoting. A failure means that
    // the tool or the Theora plugin is not there, and the test is skipped.
    if (fixtures::RunTool(QStringLiteral("gst-launch-1.0"),
                          {"-q", "videotestsrc", "num-buffers=10", "!", "theoraenc", "!", "oggmux", "!", "filesink",
                           "location=" + film})
        != 0)
        GTEST_SKIP() << "cannot make a Theora fixture";
    for (int round = 0; round < 3; ++round) {
        std::vector<std::shared_ptr<IGraphBuilder>> graphs(8);
        // Shared with the callbacks, as in RenderNow. It has no lock, which relies on the verdicts
        // being delivered by this thread's event loop.
        auto results = std::make_shared<std::vector<HRESULT>>();
        for (auto& graph : graphs) {
            media::gst::GstRuntime(debugLog).CreateGraph(graph);
            // All eight checks are started before the event loop runs, so they are under way
            // together.
            graph->RenderFileAsync(film, [results](HRESULT hr) { results->push_back(hr); });
        }
        ASSERT_TRUE(testjobs::WaitUntil([&] { return results->size() == graphs.size(); }, 60000));
        // Every verdict has to be the same refusal; a single check that saw its streams too late
        // would differ. The codes are compared as hexadecimal text so that a failure message is
        // readable.
        for (const HRESULT hr : *results)
            EXPECT_EQ(HResultHex(hr), HResultHex(VFW_E_CANNOT_RENDER)) << "round " << round;
    }
}
