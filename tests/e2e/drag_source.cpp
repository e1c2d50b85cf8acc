// A drag source for end-to-end tests: a small window that, when the left button is
// pressed on it, starts a real drag of the files named on its command line (as
// text/uri-list), the way a file manager does. It prints the drop's outcome and exits
// some seconds later.
// Usage: tunewell_drag_source X Y FILE...   (the window's place on the screen)
#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <cstdio>

namespace {
class DragSource : public QWidget {
public:
    explicit DragSource(QList<QUrl> urls) : m_urls(std::move(urls))
    {
        setWindowTitle(QStringLiteral("Tunewell drag source"));
        setFixedSize(160, 80);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        auto* drag = new QDrag(this);  // owned by this window
        auto* data = new QMimeData;    // owned by the drag
        data->setUrls(m_urls);
        drag->setMimeData(data);
        const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, Qt::CopyAction);
        std::printf("drag ended: %s\n", action == Qt::IgnoreAction ? "ignored" : "accepted");
        std::fflush(stdout);
        // The drop's target may still ask for the data after the drag has ended: stay
        // a while to answer it.
        QTimer::singleShot(10000, qApp, &QApplication::quit);
    }

private:
    QList<QUrl> m_urls;
};
}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: tunewell_drag_source X Y FILE-OR-URL...\n");
        return 2;
    }
    QList<QUrl> urls;
    // A web address is dragged as it is (what a browser offers); anything else is a file.
    for (const QString& file : args.mid(3))
        urls.append(file.startsWith(QLatin1String("http")) ? QUrl(file) : QUrl::fromLocalFile(file));
    DragSource source(urls);
    source.move(args[1].toInt(), args[2].toInt());
    source.show();
    return app.exec();
}
