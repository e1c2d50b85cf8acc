/*
 * Wraps raw GStreamer and GLib pointers, a pipeline and a POSIX file descriptor in move-only
 * owners. Small deleter structs, one for each kind of release call, plug into std::unique_ptr
 * through the aliases. The pipeline and the descriptor get classes of their own because letting go
 * of them takes more than one call: a state change first, or errno kept intact. Both classes mark
 * "nothing held" with a sentinel, null or -1, which moves and resets leave behind, so a resource
 * is released once.
 */
#pragma once
// Owning handles for GStreamer objects: each releases its reference when it goes out of
// scope, so no early return can leak a pipeline, a bus or a message.
#include <gst/gst.h>

#include <cerrno>
#include <memory>
#include <unistd.h>
#include <utility>

namespace media::gst {

struct ObjectUnref {
    void operator()(gpointer object) const
    {
        if (object)
            gst_object_unref(object);
    }
};
// Messages, caps, tag lists and samples are mini objects, not GObjects, so gst_object_unref must
// not be used on them; each has its own unref call.
struct MessageUnref {
    void operator()(GstMessage* message) const
    {
        if (message)
            gst_message_unref(message);
    }
};
struct CapsUnref {
    void operator()(GstCaps* caps) const
    {
        if (caps)
            gst_caps_unref(caps);
    }
};
struct TagListUnref {
    void operator()(GstTagList* tags) const
    {
        if (tags)
            gst_tag_list_unref(tags);
    }
};
struct SampleUnref {
    void operator()(GstSample* sample) const
    {
        if (sample)
            gst_sample_unref(sample);
    }
};
struct GFree {
    void operator()(gpointer p) const { g_free(p); }
};
struct ErrorFree {
    void operator()(GError* e) const
    {
        if (e)
            g_error_free(e);
    }
};

// Takes over a reference the caller already owns and adds none. A borrowed pointer, such as the
// result of gst_element_get_factory, must not be put in one.
template <class T>
using ObjectPtr = std::unique_ptr<T, ObjectUnref>;
using ElementPtr = ObjectPtr<GstElement>;
using BusPtr = ObjectPtr<GstBus>;
using PadPtr = ObjectPtr<GstPad>;
using FactoryPtr = ObjectPtr<GstElementFactory>;
using MessagePtr = std::unique_ptr<GstMessage, MessageUnref>;
using CapsPtr = std::unique_ptr<GstCaps, CapsUnref>;
using TagListPtr = std::unique_ptr<GstTagList, TagListUnref>;
using SamplePtr = std::unique_ptr<GstSample, SampleUnref>;
using CharPtr = std::unique_ptr<gchar, GFree>;
using ErrorPtr = std::unique_ptr<GError, ErrorFree>;

// A pipeline that is set to NULL before its last reference goes, as GStreamer requires.
class Pipeline {
public:
    Pipeline() = default;
    explicit Pipeline(GstElement* pipeline) : m_pipeline(pipeline) {}
    Pipeline(Pipeline&& other) noexcept : m_pipeline(std::exchange(other.m_pipeline, nullptr)) {}
    Pipeline& operator=(Pipeline&& other) noexcept
    {
        if (this != &other) {
            reset();
            m_pipeline = std::exchange(other.m_pipeline, nullptr);
        }
        return *this;
    }
    Pipeline(const Pipeline&) = delete;
    Pipeline& operator=(const Pipeline&) = delete;
    ~Pipeline() { reset(); }

    // Going to NULL waits for the streaming threads to end, so this must not run on one of them. A
    // second call finds null and does nothing.
    void reset()
    {
        if (m_pipeline) {
            gst_element_set_state(m_pipeline, GST_STATE_NULL);
            gst_object_unref(m_pipeline);
            m_pipeline = nullptr;
        }
    }
    GstElement* get() const { return m_pipeline; }
    GstBin* bin() const { return GST_BIN(m_pipeline); }
    explicit operator bool() const { return m_pipeline != nullptr; }

private:
    GstElement* m_pipeline = nullptr;
};

// An open file descriptor, closed when the handle goes (or by close(), which reports
// whether the close succeeded: a late write error shows there).
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    FileDescriptor(FileDescriptor&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept
    {
        // Without this test a self-move would close the descriptor and leave the handle empty.
        if (this != &other) {
            reset();
            m_fd = std::exchange(other.m_fd, -1);
        }
        return *this;
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { reset(); }

    int get() const { return m_fd; }
    explicit operator bool() const { return m_fd >= 0; }
    bool close()
    {
        // Given up before closing, so a failed close is not tried again: with 7 held, m_fd is -1
        // by the time ::close(7) fails, false is returned, and the destructor does nothing. An
        // empty handle reports success.
        const int fd = std::exchange(m_fd, -1);
        return fd < 0 || ::close(fd) == 0;
    }
    void reset()
    {
        if (m_fd >= 0) {
            // Keeps the errno of an earlier failure readable after an early return has destroyed
            // the handle.
            const int saved = errno;
            ::close(std::exchange(m_fd, -1));
            errno = saved;
        }
    }

private:
    int m_fd = -1;
};

}  // namespace media::gst
