// libFuzzer target: any bytes as a hand-over frame (files or a removal request), decoded
// whole and in the pieces a socket may deliver, then its paths taken the way a drop takes
// them; and the same bytes as the answer to a removal request. The two decodes
// must agree, a taken frame must encode back to the same bytes, and no taken path may
// name another file than it says (a NUL, an empty or relative path). The paths are
// looked up inside a tiny fixture folder (with a link cycle and a second link to one
// folder), never in the rest of the file system.
#include "app/HandOverFrame.h"
#include "platform/NativePath.h"
#include "transfer/FolderIntake.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

const QString& fixture()
{
    static QTemporaryDir* dir = [] {
        auto* d = new QTemporaryDir;  // kept for the fuzzer's whole life, in $TMPDIR (fuzz/run.sh)
        const QString root = d->path();
        for (const char* folder : {"/m/a", "/m/b/c", "/shared"})
            QDir().mkpath(root + QLatin1String(folder));
        for (const char* file : {"/m/a/1.mp3", "/m/b/c/2.ogg", "/m/cover.jpg", "/shared/3.mp3"}) {
            QFile f(root + QLatin1String(file));
            check(f.open(QIODevice::WriteOnly));
        }
        check(::symlink("..", QFile::encodeName(root + "/m/b/c/up").constData()) == 0);
        check(::symlink("../shared", QFile::encodeName(root + "/m/one").constData()) == 0);
        check(::symlink("../shared", QFile::encodeName(root + "/m/two").constData()) == 0);
        return d;
    }();
    static const QString path = dir->path();
    return path;
}

// What the decoded paths go through: the bytes the system is given, and the drop intake.
void takePaths(const QStringList& files)
{
    QStringList inFixture;
    for (const QString& path : files) {
        check(handover::PathProblem(path).isEmpty());
        const QByteArray native = NativePath(path);
        check(!native.isEmpty() && native.front() == '/' && !native.contains('\0'));
        check(NativePath(PathFromNative(native)) == native);  // names the same file after a round trip
        // ".." could climb out of the fixture: such paths are only checked above.
        if (!QDir::cleanPath(path).split(QLatin1Char('/')).contains(QStringLiteral("..")))
            inFixture.append(fixture() + path);
    }
    const FolderIntake intake = ExpandDroppedFolders(inFixture, {QStringLiteral("mp3")});
    check(intake.files.size() <= inFixture.size() * 4);  // the fixture holds three usable files
    for (const QStringList* list : {&intake.files, &intake.skipped, &intake.emptyFolders})
        for (const QString& p : *list)
            check(p.startsWith(fixture()) && !p.contains(QChar(u'\0')));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const handover::Decoded whole = handover::Decode(bytes);

    // The server decodes what it has after each read. Before the last piece the bytes are
    // an unfinished frame; if they are anything else already, the whole is no hand-over.
    const qsizetype step = size > 0 ? 1 + data[0] % 64 : 1;
    handover::Decoded last;
    last.status = handover::Status::NeedMore;
    for (qsizetype end = step; end < bytes.size(); end += step) {
        last = handover::Decode(bytes.left(end));
        if (last.status != handover::Status::NeedMore)
            break;
    }
    if (last.status != handover::Status::NeedMore)
        check(whole.status == handover::Status::Invalid);

    switch (whole.status) {
    case handover::Status::Frame:
        if (whole.kind == handover::Kind::Eject) {
            check(whole.files.isEmpty() && handover::encodeEject() == bytes);
            break;
        }
        check(handover::encode(whole.files) == bytes);
        takePaths(whole.files);
        break;
    case handover::Status::Refused:
        check(whole.files.isEmpty() && !whole.why.isEmpty());
        break;
    case handover::Status::NeedMore:
    case handover::Status::Invalid:
        check(whole.files.isEmpty());
        break;
    }

    // The same bytes as a removal request's answer: a whole one encodes back to them.
    const handover::DecodedEjectReply answer = handover::DecodeEjectReply(bytes);
    if (answer.status == handover::Status::Frame && answer.text.toUtf8() == bytes.mid(9))
        check(handover::encodeEjectReply(answer.result, answer.text) == bytes);
    check(answer.status != handover::Status::Refused);

    // And as the answer to a hand-over of files: only the exact replies count.
    const handover::HandOverReply reply = handover::DecodeReply(bytes);
    if (reply != handover::HandOverReply::NeedMore && reply != handover::HandOverReply::Invalid)
        check(bytes.size() == 4 && bytes.startsWith("TW"));
    else if (reply == handover::HandOverReply::NeedMore)
        check(bytes.size() < 4);
    return 0;
}
