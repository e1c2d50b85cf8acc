#include "media/DecodableTypes.h"

#include "media/gst/GstElements.h"
#include "media/gst/GstHandles.h"

namespace {

using namespace media::gst;

struct FeatureListFree {
    void operator()(GList* list) const { gst_plugin_feature_list_free(list); }
};
using FeatureList = std::unique_ptr<GList, FeatureListFree>;

// Extensions of audio files, the only ones a folder is searched for. Which of them are
// taken depends on the plugins installed: a type finder must claim the extension and a
// decoder, demuxer or parser must accept what it finds.
const char* const AudioExtensions[] = {
    "mp3", "mp2", "mpga", "flac", "wav", "wma", "m4a", "m4b", "aac", "opus", "oga", "ogg", "spx",
    "ape", "wv", "mpc", "mp+", "aif", "aiff", "aifc", "au", "snd", "ac3", "dts", "mka", "amr",
    "tta", "caf", "w64", "voc", "ra",
};

bool knownAudioExtension(const QString& extension)
{
    for (const char* e : AudioExtensions) {
        if (extension == QLatin1String(e))
            return true;
    }
    return false;
}

QSet<QString> fromRegistry()
{
    EnsureGstInit();
    QSet<QString> found;
    const FeatureList decoders(gst_element_factory_list_get_elements(
        GST_ELEMENT_FACTORY_TYPE_DECODER | GST_ELEMENT_FACTORY_TYPE_DEMUXER | GST_ELEMENT_FACTORY_TYPE_PARSER,
        GST_RANK_MARGINAL));
    const FeatureList finders(gst_type_find_factory_get_list());
    for (GList* l = finders.get(); l; l = l->next) {
        auto* finder = GST_TYPE_FIND_FACTORY(l->data);
        const gchar* const* extensions = gst_type_find_factory_get_extensions(finder);
        GstCaps* caps = gst_type_find_factory_get_caps(finder);  // not a new reference
        if (!extensions || !caps)
            continue;
        QStringList wanted;
        for (const gchar* const* e = extensions; *e; ++e) {
            const QString extension = QString::fromUtf8(*e).toLower();
            if (knownAudioExtension(extension) && !found.contains(extension))
                wanted.append(extension);
        }
        if (wanted.isEmpty())
            continue;
        const FeatureList accepting(gst_element_factory_list_filter(decoders.get(), caps, GST_PAD_SINK, FALSE));
        if (accepting)
            found.unite(QSet<QString>(wanted.begin(), wanted.end()));
    }
    // Opus in Ogg is found by the Ogg type finder, which does not claim ".opus". Whether
    // its decoder is there is a question about the machine, not a missing piece of a job:
    // asked without a log line.
    if (found.contains(QStringLiteral("oga")) && FactoryPtr(gst_element_factory_find("opusdec")))
        found.insert(QStringLiteral("opus"));
    found.insert(QStringLiteral("ogg"));  // copied as it is, whatever is installed
    return found;
}

}  // namespace

const QSet<QString>& DecodableAudioExtensions()
{
    static const QSet<QString> extensions = fromRegistry();
    return extensions;
}
